#include "frontends/qt/option_button.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kestrane {
namespace {

// What a screen reader reads of an option button. Qt's own interface reports a checkable button
// that is not exclusive by itself as a check box, and its toggle action would change the checked
// state behind the model's back; this one reports a radio button and presses it as a click
// does.
class OptionButtonAccessible final : public QAccessibleWidget {
 public:
  explicit OptionButtonAccessible(OptionButton* option)
      : QAccessibleWidget(option, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    QString text;
    if (t == QAccessible::Name) {
      text = widget()->accessibleName();
      if (text.isEmpty()) text = option()->text().remove(QLatin1Char('&'));
    }
    return text.isEmpty() ? QAccessibleWidget::text(t) : text;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = option()->isChecked();
    state.pressed = option()->isDown();
    return state;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << pressAction();
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == pressAction()) {
      if (widget()->isEnabled()) option()->click();  // reported to the model as a click
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  OptionButton* option() const { return static_cast<OptionButton*>(widget()); }
};

QAccessibleInterface* OptionButtonInterface(const QString& className, QObject* object) {
  if (className != QLatin1String(OptionButton::staticMetaObject.className())) return nullptr;
  auto* option = qobject_cast<OptionButton*>(object);
  return option != nullptr ? new OptionButtonAccessible(option) : nullptr;
}

}  // namespace

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
  setAutoExclusive(false);  // the model keeps one option of a group selected
}

void InstallOptionButtonAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&OptionButtonInterface);
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace kestrane
