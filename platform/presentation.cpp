/*
 * Answers questions of presentation from the form model alone, keeping no state.
 */
#include "platform/presentation.h"

#include "engine/utf8.h"

namespace kestrane {
AccessibleText AccessibleOf(const Control& control) {
  const ControlKind kind = control.kind();
  // The caption of these kinds is ignored even when set, so the name falls through to the frame's
  // caption.
  const bool valued = kind == ControlKind::TextBox || kind == ControlKind::ComboBox ||
                      kind == ControlKind::DropDownList;
  const std::string own = valued ? std::string() : Trimmed(control.caption());
  // Without a container the group is empty, and a control with no caption then gets an empty name.
  const std::string group =
      control.container() != nullptr ? Trimmed(control.container()->caption()) : std::string();
  if (own.empty()) return AccessibleText{group, {}};
  return AccessibleText{own, group};
}

bool DockedToBottom(const Control& control) {
  return control.kind() == ControlKind::StatusPanel;
}

bool IsMainForm(const Form& form) {
  const auto& forms = form.model().forms();
  return !forms.empty() && forms.front().get() == &form;
}

}  // namespace kestrane
