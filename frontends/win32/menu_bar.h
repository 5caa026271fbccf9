// The menu bar of a form from its controls of kind menu: a menu of the bar for each item
// without a container, the items of a menu in design order, "-" a separator. Win32 menus have
// no hidden items: the bar is built anew, of the visible items, whenever an item changes.
#pragma once

#include <memory>
#include <vector>

#include "frontends/win32/controls.h"

namespace kestrane::win32 {

// The command identifier of a menu item: its index in the form's design plus this base.
inline constexpr int kMenuIdBase = 20000;

// The bar of the visible menu items with their captions, shortcuts, check marks and
// usability; null when the form has none.
HMENU BuildMenuBar(const std::vector<std::unique_ptr<BoundControl>>& controls);

// The usable menu item whose shortcut ("Ctrl+S", "F5", "Ctrl+Shift+N") is that key with those
// modifiers; null when none.
Control* MenuItemOfShortcut(const std::vector<std::unique_ptr<BoundControl>>& controls,
                            WPARAM virtualKey, bool control, bool shift, bool alt);

}  // namespace kestrane::win32
