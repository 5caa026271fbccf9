// What the two halves of the Win32 binding share: the view of a form's window,
// the window classes, the clock and a few helpers. Included by form_binding.cpp (windows and
// the mirror) and form_events.cpp (what the windows report) only.
#pragma once

#include <climits>
#include <memory>
#include <vector>

#include "frontends/win32/form_binding.h"

namespace kestrane::win32 {

// The window of a form while it has one (the view of the binding loop).
struct FormBinding::FormWindow final : FormView {
  FormWindow(FormBinding& b, BoundForm& f) : binding(b), bound(f) {}
  FormBinding& binding;
  BoundForm& bound;
  HWND hwnd = nullptr;
  POINT placed{INT_MIN, INT_MIN};     // the position last given to the window, pixels
  POINT requested{INT_MIN, INT_MIN};  // the model's position it was given for
  SIZE client{};                      // the client area at the last ShowForm
  int scrolled = 0;  // pixels the client area is scrolled down: a window taller than its screen
};

inline FormBinding::FormWindow* FormBinding::ViewOf(const BoundForm& form) {
  return static_cast<FormWindow*>(form.view.get());
}

namespace binding {

inline constexpr wchar_t kFormClass[] = L"KestraneForm";
inline constexpr wchar_t kClockClass[] = L"KestraneClock";
inline constexpr UINT_PTR kClockTimer = 1;
inline constexpr UINT kClockMs = 50;
// Posted to the clock's window: mirror everything once the focus has settled.
inline constexpr UINT kSyncMessage = WM_APP + 1;

}  // namespace binding
}  // namespace kestrane::win32
