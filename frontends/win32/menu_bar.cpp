#include "frontends/win32/menu_bar.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace kestrane::win32 {
namespace {

bool IsMenu(const BoundControl& b) {
  return b.control->kind() == ControlKind::Menu;
}

struct Shortcut {
  WPARAM key = 0;
  bool control = false;
  bool shift = false;
  bool alt = false;
};

// "Ctrl+Shift+S", "F5", "Del": the modifiers, then one key.
Shortcut ParseShortcut(std::string_view text) {
  Shortcut shortcut;
  while (!text.empty()) {
    const std::size_t plus = text.find('+', 1);
    const std::string_view part = text.substr(0, plus);
    text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
    if (part == "Ctrl") {
      shortcut.control = true;
    } else if (part == "Shift") {
      shortcut.shift = true;
    } else if (part == "Alt") {
      shortcut.alt = true;
    } else if (part.size() == 1 &&
               ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= '0' && part[0] <= '9'))) {
      shortcut.key = static_cast<WPARAM>(part[0]);
    } else if (part.size() >= 2 && part.size() <= 3 && part[0] == 'F') {
      int number = 0;
      for (char digit : part.substr(1)) {
        number = digit >= '0' && digit <= '9' ? number * 10 + (digit - '0') : -1000;
      }
      if (number >= 1 && number <= 24) shortcut.key = static_cast<WPARAM>(VK_F1 + number - 1);
    } else if (part == "Del" || part == "Delete") {
      shortcut.key = VK_DELETE;
    } else if (part == "Ins" || part == "Insert") {
      shortcut.key = VK_INSERT;
    }
  }
  return shortcut;
}

}  // namespace

HMENU BuildMenuBar(const std::vector<std::unique_ptr<BoundControl>>& controls) {
  bool any = false;
  for (const auto& b : controls) any = any || IsMenu(*b);
  if (!any) return nullptr;
  HMENU bar = CreateMenu();
  std::unordered_map<const BoundControl*, HMENU> menus;
  for (const auto& b : controls) {
    if (!IsMenu(*b) || !b->ShownWithContainers()) continue;
    const Control& c = *b->control;
    HMENU parent = bar;
    if (b->container != nullptr) {
      const auto it = menus.find(b->container);
      if (it == menus.end()) continue;  // its menu is hidden
      parent = it->second;
    }
    UINT flags = c.enabled() ? MF_ENABLED : MF_GRAYED;
    if (b->holds || b->container == nullptr) {
      HMENU menu = CreatePopupMenu();
      menus[b.get()] = menu;
      AppendMenuW(parent, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(menu),
                  ToWide(c.caption()).c_str());
      continue;
    }
    if (c.caption() == "-") {
      AppendMenuW(parent, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::wstring text = ToWide(c.caption());
    if (!c.design().shortcut.empty()) text += L"\t" + ToWide(c.design().shortcut);
    if (c.value()) flags |= MF_CHECKED;
    AppendMenuW(parent, flags | MF_STRING, static_cast<UINT_PTR>(kMenuIdBase + b->index),
                text.c_str());
  }
  return bar;
}

Control* MenuItemOfShortcut(const std::vector<std::unique_ptr<BoundControl>>& controls,
                            WPARAM virtualKey, bool control, bool shift, bool alt) {
  for (const auto& b : controls) {
    if (!IsMenu(*b) || b->control->design().shortcut.empty()) continue;
    const Shortcut shortcut = ParseShortcut(b->control->design().shortcut);
    if (shortcut.key == virtualKey && shortcut.control == control && shortcut.shift == shift &&
        shortcut.alt == alt && b->control->Usable()) {
      return b->control;
    }
  }
  return nullptr;
}

}  // namespace kestrane::win32
