/*
 * Checks a live window against the form model by querying its child controls through Win32 and
 * writing one line per mismatch. ShownDifferences pairs the two sides by position, since a
 * control's dialog id is kControlIdBase plus its index in the form. ModelText acts as the gate: a
 * control for which it gives nothing is not compared at all.
 */
#include "tests/win32/shown_model.h"

#include <optional>
#include <string_view>

#include "frontends/win32/controls.h"

namespace kestrane::win32 {

namespace {

// What a control's window shows: the text of a text box, the caption of the captioned kinds.
std::optional<std::string> ModelText(const Control& c) {
  switch (c.kind()) {
    case ControlKind::TextBox:
      // No text for a multi-line box, which also exempts it from the visibility and enabled
      // checks.
      return c.design().multiLine ? std::nullopt : std::optional<std::string>(c.text());
    case ControlKind::Label:
    case ControlKind::StatusPanel:
    case ControlKind::Frame:
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
    case ControlKind::PushButton:
      return c.caption();
    case ControlKind::DropDownList:
    case ControlKind::ComboBox:
      return c.text();
    default:
      return std::nullopt;
  }
}

// One hidden container anywhere up the chain makes the control count as hidden.
bool ShownWithContainers(const Control& c) {
  for (const Control* at = &c; at != nullptr; at = at->container()) {
    if (!at->visible()) return false;
  }
  return true;
}

bool HasEnabledState(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
    case ControlKind::PushButton:
    case ControlKind::DropDownList:
    case ControlKind::ComboBox:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string ShownTextOf(HWND hwnd) {
  const std::optional<std::wstring> text = ReadControlText(hwnd);
  return text ? Utf8(WithLineFeeds(*text)) : std::string("(no answer)");
}

std::vector<std::string> ShownDifferences(HWND window, const Form& form) {
  std::vector<std::string> differences;
  int index = 0;
  for (const auto& control : form.controls()) {
    const Control& c = *control;
    // Counted before any skip, so a control that is not compared still uses up its id: the third
    // control is always kControlIdBase + 2.
    const int id = kControlIdBase + index++;
    const std::optional<std::string> expected = ModelText(c);
    if (!expected) continue;
    const std::string name(c.name());
    HWND hwnd = GetDlgItem(window, id);
    if (hwnd == nullptr) {
      differences.push_back(name + ": no window");
      continue;
    }
    const std::string shown = ShownTextOf(hwnd);
    if (shown != *expected) {
      differences.push_back(name + ": shows \"" + shown + "\", the model \"" + *expected + "\"");
    }
    // The window's own style bit, not IsWindowVisible, which would report every control hidden
    // while the parent window is. GetDlgItem finds direct children only, so a control inside a
    // hidden frame must have its own bit cleared to match.
    const bool visible = (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (visible != ShownWithContainers(c)) {
      differences.push_back(
          name + (visible ? ": shown, hidden in the model" : ": hidden, shown in the model"));
    }
    if (HasEnabledState(c.kind()) && (IsWindowEnabled(hwnd) != FALSE) != c.enabled()) {
      differences.push_back(name + (c.enabled() ? ": disabled, enabled in the model"
                                                : ": enabled, disabled in the model"));
    }
    if (c.kind() == ControlKind::OptionButton || c.kind() == ControlKind::CheckBox) {
      // An indeterminate box counts as not checked.
      const bool checked = SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
      if (checked != c.value()) {
        differences.push_back(name + (checked ? ": checked, not in the model"
                                              : ": not checked, checked in the model"));
      }
    }
    if (c.kind() == ControlKind::DropDownList || c.kind() == ControlKind::ComboBox) {
      const auto count = static_cast<std::size_t>(SendMessageW(hwnd, CB_GETCOUNT, 0, 0));
      // CB_GETCURSEL gives CB_ERR (-1) when nothing is chosen, which agrees only with a listIndex
      // of -1.
      const auto chosen = static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
      if (count != c.items().size() || chosen != c.listIndex()) {
        differences.push_back(name + ": " + std::to_string(count) + " entries, entry " +
                              std::to_string(chosen) + " chosen; the model " +
                              std::to_string(c.items().size()) + ", entry " +
                              std::to_string(c.listIndex()));
      }
    }
  }
  return differences;
}

}  // namespace kestrane::win32
