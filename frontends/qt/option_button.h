// The widget of an option button. The form model keeps one option of a group selected, so the
// widget changes nothing by itself: a click is reported to the model, which selects the option,
// and the mirror checks it. Screen readers hear it as a radio button, with its checked state,
// named by its caption and described by its frame, which is its parent.
#pragma once

#include <QRadioButton>

namespace kestrane {

class OptionButton final : public QRadioButton {
  Q_OBJECT

 public:
  explicit OptionButton(QWidget* parent = nullptr);

 protected:
  // A click (the mouse, the space bar, a screen reader's press) leaves the checked state to the
  // model.
  void nextCheckState() override {}
};

// Installs, once, the accessible interface of option buttons. Runs before the first option
// button is asked for its accessible interface (the interfaces are cached per widget).
void InstallOptionButtonAccessibility();

}  // namespace kestrane
