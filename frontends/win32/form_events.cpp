// What the windows of the Win32 binding report, turned into events of the form model: the
// window procedures of the forms, of the controls (subclassed) and of the clock; keys through
// the input policy, clicks, edits, selections, spins, list choices, pointer moves, the focus
// and the close box.
#include "frontends/win32/bound_form.h"
#include "frontends/win32/keys.h"
#include "frontends/win32/menu_bar.h"
#include "frontends/win32/trace.h"
// After windows.h (bound_form.h).
#include <commctrl.h>

#include <cmath>

#include "platform/utf16.h"

namespace kestrane::win32 {

using namespace binding;

namespace {

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  const POINT point = PointOf(lParam);
  return PtInRect(&client, point) != FALSE;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Window procedures

LRESULT CALLBACK FormBinding::FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* view = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return view->binding.OnFormMessage(*view, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormBinding::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR data) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, ControlProc, id);
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  auto* binding = reinterpret_cast<FormBinding*>(id);
  const auto& bound = *reinterpret_cast<const BoundControl*>(data);
  Wnd* b = LiveWindow(bound, hwnd);
  if (b == nullptr) return DefSubclassProc(hwnd, message, wParam, lParam);
  if (!trace::Enabled()) return binding->OnControlMessage(*b, hwnd, message, wParam, lParam);
  const Control& c = *bound.control;
  if (message == WM_KEYDOWN) trace::Mark("key", c.name());
  const LRESULT result = binding->OnControlMessage(*b, hwnd, message, wParam, lParam);
  // A static control draws a new text at once, inside WM_SETTEXT, not at the next WM_PAINT.
  if ((message == WM_PAINT || message == WM_SETTEXT) && c.kind() == ControlKind::Label &&
      IsWindowVisible(hwnd)) {
    trace::LabelPainted(hwnd, c.name());
  }
  return result;
}

Wnd* FormBinding::LiveWindow(const BoundControl& bound, HWND hwnd) {
  Wnd* b = WindowOf(bound);
  return b != nullptr && (b->hwnd == hwnd || b->edit == hwnd) ? b : nullptr;
}

LRESULT FormBinding::SystemHandles(const BoundControl& bound, HWND hwnd, UINT message,
                                   WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
  // A notification the system sent meanwhile (a push button's click) may have run a handler
  // of the model that closed the form: its window and the control's view are gone then.
  if (Wnd* b = LiveWindow(bound, hwnd)) b->SelectionMaybeChanged();
  return result;
}

LRESULT CALLBACK FormBinding::ClockProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* binding = reinterpret_cast<FormBinding*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (binding != nullptr) {
    if (message == WM_TIMER && wParam == kClockTimer) {
      binding->TimerTick();
      return 0;
    }
    if (message == kSyncMessage) {
      binding->loop_.SyncAll();
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT FormBinding::OnFormMessage(FormWindow& form, HWND hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  Form& f = *form.bound.form;
  switch (message) {
    case WM_COMMAND:
      OnCommand(form, wParam, lParam);
      return 0;
    case WM_NOTIFY: {
      // Reflected to the control that sent it.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      LRESULT result = 0;
      Wnd* b = ControlOfWindow(header->hwndFrom);
      if (b != nullptr && b->OnNotify(*header, result)) return result;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      const Wnd* b = ControlOfWindow(reinterpret_cast<HWND>(lParam));
      if (b == nullptr) break;
      return reinterpret_cast<LRESULT>(b->Colors(reinterpret_cast<HDC>(wParam)));
    }
    case WM_PAINT:
      PaintPrinted(form, hwnd);
      if (trace::Enabled()) trace::WindowPainted(f.name());
      return 0;
    case WM_CLOSE:
      // The model decides whether and how the window closes.
      if (!syncing()) Forward([this, &f] { model_.UserClose(f); });
      return 0;
    case WM_MOUSEMOVE:
      if (!syncing()) Forward([this, &f] { model_.UserHoverForm(f); }, false);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      clicks_.Press(&form);
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() == hwnd) ReleaseCapture();
      if (clicks_.Release(&form, InsideClient(hwnd, lParam)) && !syncing()) {
        Forward([this, &f] { model_.UserClickForm(f); });
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (OnKeyDown(nullptr, &form, wParam, lParam)) return 0;
      break;
    case WM_CHAR:
      if (OnChar(nullptr, &form, hwnd, wParam, lParam)) return 0;
      break;
    case WM_KEYUP:
      if (takenVirtualKey_ != 0 && takenVirtualKey_ == wParam) {
        takenVirtualKey_ = 0;
        return 0;
      }
      break;
    case WM_DPICHANGED:
      OnDpiChanged(hwnd, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_VSCROLL: {
      // A window taller than its screen scrolls (SizeFormWindow).
      SCROLLINFO bar{};
      bar.cbSize = sizeof bar;
      bar.fMask = SIF_ALL;
      GetScrollInfo(hwnd, SB_VERT, &bar);
      const int line = TwipsToPixels(240);
      const int page = static_cast<int>(bar.nPage);
      const int at = form.scrolled;
      const int how = LOWORD(wParam);
      ScrollFormWindow(form, how == SB_LINEUP                                  ? at - line
                             : how == SB_LINEDOWN                              ? at + line
                             : how == SB_PAGEUP                                ? at - page
                             : how == SB_PAGEDOWN                              ? at + page
                             : how == SB_THUMBTRACK || how == SB_THUMBPOSITION ? bar.nTrackPos
                             : how == SB_TOP                                   ? 0
                             : how == SB_BOTTOM                                ? bar.nMax
                                                                               : at);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0) {
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        ScrollFormWindow(form, form.scrolled - notches * 3 * TwipsToPixels(240));
        return 0;
      }
      break;
    case WM_MOVE:
      if (!syncing() && IsWindowVisible(hwnd) && !IsIconic(hwnd)) {
        // The user moved the window: the form's position follows.
        RECT outer;
        GetWindowRect(hwnd, &outer);
        if (outer.left != form.placed.x || outer.top != form.placed.y) {
          form.placed = form.requested = POINT{outer.left, outer.top};
          f.Move(static_cast<int>(std::lround(PixelsToTwips(outer.left))),
                 static_cast<int>(std::lround(PixelsToTwips(outer.top))));
          loop_.mirror().Mirrored(f);
        }
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        // The window takes the focus back to the model's control in it.
        const Control* focus = model_.focus();
        if (focus != nullptr && &focus->form() == &f) {
          HWND target = ControlWindow(*focus);
          if (target != nullptr && IsWindowVisible(target) && IsWindowEnabled(target)) {
            SetFocus(target);
            return 0;
          }
        }
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void FormBinding::OnCommand(FormWindow& form, WPARAM wParam, LPARAM lParam) {
  if (syncing()) return;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (lParam == 0) {
    // An item of the menu bar.
    const int index = id - kMenuIdBase;
    const auto& controls = form.bound.controls;
    if (code != 0 || index < 0 || index >= static_cast<int>(controls.size())) return;
    Control& c = *controls[static_cast<std::size_t>(index)]->control;
    Forward([this, &c] { model_.UserClick(c); });
    return;
  }
  // Reflected to the control that sent it.
  if (Wnd* b = ControlOfWindow(reinterpret_cast<HWND>(lParam))) b->OnCommand(code);
}

LRESULT FormBinding::OnControlMessage(Wnd& b, HWND hwnd, UINT message, WPARAM wParam,
                                      LPARAM lParam) {
  LRESULT handled = 0;
  if (b.OnMessage(message, wParam, lParam, handled)) return handled;
  Control& c = b.control;
  const bool clickable = ClickableByMouse(c.kind());
  switch (message) {
    case WM_KEYDOWN:
      if (OnKeyDown(&b, nullptr, wParam, lParam)) return 0;
      return SystemHandles(b.bound, hwnd, message, wParam, lParam);
    case WM_CHAR:
      if (OnChar(&b, nullptr, hwnd, wParam, lParam)) return 0;
      break;
    case WM_KEYUP:
      if (takenVirtualKey_ != 0 && takenVirtualKey_ == wParam) {
        takenVirtualKey_ = 0;  // a button clicks on the release of the space bar
        return 0;
      }
      return SystemHandles(b.bound, hwnd, message, wParam, lParam);
    case WM_SETFOCUS: {
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      if (!syncing()) {
        // The system's focus is on this control now: the mirror compares the model's focus
        // with it, and moves it on when a handler put the model's focus elsewhere.
        loop_.FocusShown(&c);
        if (c.CanFocus() && model_.focus() != &c) {
          model_.UserFocus(c);
          loop_.mirror().WantFull();
          PostMessageW(clock_, kSyncMessage, 0, 0);
        }
      }
      return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (clickable) {
        // The model clicks it when the button is released over it.
        clicks_.Press(&b);
        SetCapture(hwnd);
        return 0;
      }
      return SystemHandles(b.bound, hwnd, message, wParam, lParam);
    case WM_LBUTTONUP:
      if (clickable) {
        if (GetCapture() == hwnd) ReleaseCapture();
        if (clicks_.Release(&b, InsideClient(hwnd, lParam)) && !syncing()) {
          Forward([this, &c] { model_.UserClick(c); });
        }
        return 0;
      }
      return SystemHandles(b.bound, hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE: {
      const LRESULT result = (wParam & MK_LBUTTON) != 0
                                 ? SystemHandles(b.bound, hwnd, message, wParam, lParam)
                                 : DefSubclassProc(hwnd, message, wParam, lParam);
      if (!syncing()) Forward([this, &c] { model_.UserHover(c); }, false);
      return result;
    }
    case WM_SETCURSOR:
      if (c.design().helpPointer && LOWORD(lParam) == HTCLIENT) {
        // The pointer over it is an arrow with a question mark.
        SetCursor(LoadCursorW(nullptr, IDC_HELP));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Keys, edits and selections

bool FormBinding::OnKeyDown(Wnd* b, FormWindow* form, WPARAM wParam, LPARAM lParam) {
  takenKey_.reset();
  takenVirtualKey_ = 0;
  highSurrogate_ = 0;
  if (syncing()) return false;
  // An open list has the keys for itself.
  if (b != nullptr && b->KeepsKeys()) return false;
  const Keystroke key = KeystrokeOfKeyDown(wParam, lParam);
  const KeyAction action = b != nullptr ? KeyOnControl(b->control, key) : KeyOnForm(key);
  if (action.route == KeyRoute::System) return false;
  takenKey_ = key;
  takenVirtualKey_ = wParam;
  if (action.route != KeyRoute::Swallow) ApplyKeyAction(b, form, action);
  return true;
}

void FormBinding::ApplyKeyAction(Wnd* b, FormWindow* form, const KeyAction& action) {
  if (b != nullptr) {
    Control& c = b->control;
    Forward([this, &c, action] { ApplyKey(model_, c, action, &clipboard_); });
  } else if (form != nullptr) {
    Form& f = *form->bound.form;
    Forward([this, &f, action] { ApplyKey(model_, f, action); });
  }
}

bool FormBinding::OnChar(Wnd* b, FormWindow* form, HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const auto code = static_cast<wchar_t>(wParam);
  if (takenKey_ && CharOfKeyDown(*takenKey_, code)) {
    takenKey_.reset();  // the model had the key already
    return true;
  }
  if (syncing()) return false;
  if (b != nullptr && b->KeepsKeys()) return false;
  if (IsHighSurrogate(code)) {
    highSurrogate_ = code;  // the character comes whole with the next message
    return true;
  }
  char32_t character = code;
  const wchar_t high = highSurrogate_;
  highSurrogate_ = 0;
  if (high != 0 && IsLowSurrogate(code)) character = FromSurrogates(high, code);
  Keystroke key;
  if (!KeystrokeOfChar(character, lParam, key)) return false;  // editing keys: the system's
  const KeyAction action = b != nullptr ? KeyOnControl(b->control, key) : KeyOnForm(key);
  if (action.route == KeyRoute::System) {
    if (high != 0 && b != nullptr) DefSubclassProc(hwnd, WM_CHAR, high, lParam);
    return false;
  }
  if (action.route != KeyRoute::Swallow) ApplyKeyAction(b, form, action);
  return true;
}

}  // namespace kestrane::win32
