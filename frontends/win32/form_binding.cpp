#include "frontends/win32/form_binding.h"

#include "frontends/win32/trace.h"

// After windows.h (form_binding.h).
#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "frontends/win32/bound_form.h"
#include "frontends/win32/menu_bar.h"
#include "platform/presentation.h"

namespace kestrane::win32 {

using namespace binding;

// ---------------------------------------------------------------------------------------------

FormBinding::FormBinding(FormModel& model) : model_(model), loop_(model, *this) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof formClass;
  formClass.style = CS_DBLCLKS;
  formClass.lpfnWndProc = FormProc;
  formClass.hInstance = instance;
  formClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  if (formClass.hIcon == nullptr) formClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.lpszClassName = kFormClass;
  RegisterClassExW(&formClass);  // fails harmlessly when a binding before this one made it

  WNDCLASSEXW clockClass{};
  clockClass.cbSize = sizeof clockClass;
  clockClass.lpfnWndProc = ClockProc;
  clockClass.hInstance = instance;
  clockClass.lpszClassName = kClockClass;
  RegisterClassExW(&clockClass);
  clock_ =
      CreateWindowExW(0, kClockClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  SetWindowLongPtrW(clock_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

FormBinding::~FormBinding() {
  loop_.StopClock();
  if (model_.modalRunner() == this) model_.SetModalRunner(nullptr);
  for (const auto& bound : loop_.forms()) loop_.Drop(*bound);
  if (clock_ != nullptr) {
    SetWindowLongPtrW(clock_, GWLP_USERDATA, 0);
    DestroyWindow(clock_);
  }
}

void FormBinding::Start() {
  model_.SetModalRunner(this);
  loop_.Start();
}

bool FormBinding::RunClock(bool run) {
  if (clock_ == nullptr) return false;
  if (!run) {
    KillTimer(clock_, kClockTimer);
    if (trace::Enabled()) trace::Mark("clock", "rest");
    return false;
  }
  const bool running = SetTimer(clock_, kClockTimer, kClockMs, nullptr) != 0;
  if (trace::Enabled()) trace::Mark("clock", "run");
  return running;
}

FormBinding::FormWindow* FormBinding::FormOfWindow(HWND hwnd) const {
  if (hwnd == nullptr) return nullptr;
  for (const auto& bound : loop_.forms()) {
    FormWindow* view = ViewOf(*bound);
    if (view != nullptr && view->hwnd == hwnd) return view;
  }
  return nullptr;
}

Wnd* FormBinding::ControlOfWindow(HWND hwnd) const {
  // A control's window is a child of its form's window; the text part of a list is a child of
  // the list.
  for (HWND at = hwnd; at != nullptr; at = GetParent(at)) {
    FormWindow* form = FormOfWindow(GetParent(at));
    if (form == nullptr) continue;
    const auto& controls = form->bound.controls;
    const int index = GetDlgCtrlID(at) - kControlIdBase;
    if (index < 0 || index >= static_cast<int>(controls.size())) return nullptr;
    Wnd* b = WindowOf(*controls[static_cast<std::size_t>(index)]);
    return b != nullptr && b->hwnd == at ? b : nullptr;
  }
  return nullptr;
}

HWND FormBinding::Window(std::string_view formName) const {
  const BoundForm* bound = loop_.FormNamed(formName);
  const FormWindow* view = bound != nullptr ? ViewOf(*bound) : nullptr;
  return view != nullptr ? view->hwnd : nullptr;
}

HWND FormBinding::ControlWindow(const Control& control) const {
  const BoundControl* b = loop_.ControlOf(control);
  const Wnd* view = b != nullptr ? WindowOf(*b) : nullptr;
  return view != nullptr ? view->hwnd : nullptr;
}

// ---------------------------------------------------------------------------------------------
// ---------------------------------------------------------------------------------------------
// Creating and destroying windows

void FormBinding::MakeWindow(BoundForm& bound) {
  const Form& form = *bound.form;
  const FormDesign& design = form.design();
  const bool isMain = IsMainForm(form);

  // A fixed size: no sizing border and no maximise box.
  DWORD style = WS_OVERLAPPED | WS_CAPTION;
  if (design.closeBox || design.minimizeBox) style |= WS_SYSMENU;
  if (design.minimizeBox) style |= WS_MINIMIZEBOX;
  const DWORD exStyle = isMain ? WS_EX_APPWINDOW : WS_EX_DLGMODALFRAME;
  // Companion windows belong to the calculator window; a modal one stands over the window it
  // was opened from, which the system activates again when it closes.
  const FormWindow* mainView = ViewOf(*loop_.forms().front());
  HWND owner = isMain || mainView == nullptr ? nullptr : mainView->hwnd;
  if (!isMain && (bound.modal || design.modalDialog)) {
    HWND active = GetActiveWindow();
    if (FormOfWindow(active) != nullptr) owner = active;
  }

  // Sized from its design's client area once it is made (SizeFormWindow).
  HMENU menu = BuildMenuBar(bound.controls);
  auto view = std::make_unique<FormWindow>(*this, bound);
  HWND hwnd = CreateWindowExW(exStyle, kFormClass, ToWide(form.caption()).c_str(), style,
                              TwipsToPixels(form.left()), TwipsToPixels(form.top()), 0, 0, owner,
                              menu, GetModuleHandleW(nullptr), view.get());
  if (hwnd == nullptr) {
    if (menu != nullptr) DestroyMenu(menu);
    return;
  }
  FormWindow& shown = *view;
  bound.view = std::move(view);
  shown.hwnd = hwnd;
  SizeFormWindow(shown);

  for (auto& b : bound.controls) {
    const ControlDesign& d = b->control->design();
    b->view = CreateControl(
        *b, *this, CreateArgs{hwnd, kControlIdBase + b->index, DesignFont(d.fontSize, d.bold)});
    Wnd* w = WindowOf(*b);
    if (w == nullptr) continue;
    // The subclass holds the bound control, which lives as long as the binding, not its view,
    // which goes with the form's window (ControlProc).
    const auto id = reinterpret_cast<UINT_PTR>(this);
    const auto data = reinterpret_cast<DWORD_PTR>(b.get());
    SetWindowSubclass(w->hwnd, ControlProc, id, data);
    if (w->edit != nullptr && w->edit != w->hwnd) SetWindowSubclass(w->edit, ControlProc, id, data);
  }
  // Containers lie beneath what they hold: the innermost first to the bottom, then the ones
  // that hold them.
  std::vector<std::pair<int, HWND>> containers;
  for (auto& b : bound.controls) {
    const Wnd* w = WindowOf(*b);
    if (w == nullptr || !b->holds) continue;
    containers.emplace_back(b->depth, w->hwnd);
  }
  std::stable_sort(containers.begin(), containers.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& container : containers) {
    SetWindowPos(container.second, HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void FormBinding::SizeFormWindow(FormWindow& view) {
  HWND hwnd = view.hwnd;
  const FormDesign& design = view.bound.form->design();
  const SIZE client{TwipsToPixels(design.clientWidth), TwipsToPixels(design.clientHeight)};
  RECT outer{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                     GetMenu(hwnd) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
  SIZE size{outer.right - outer.left, outer.bottom - outer.top};
  RECT frame;
  GetWindowRect(hwnd, &frame);
  if (frame.right - frame.left != size.cx || frame.bottom - frame.top != size.cy) {
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // A menu bar may take more than one line: the client area gets the design's size.
  RECT shown;
  GetClientRect(hwnd, &shown);
  if (shown.right != client.cx || shown.bottom != client.cy) {
    size.cx += client.cx - shown.right;
    size.cy += client.cy - shown.bottom;
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // A window never opens taller than the work area of its screen: there it keeps the design's
  // width and scrolls its client area, so that every control (every button) can be reached.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
  const int room = monitor.rcWork.bottom - monitor.rcWork.top;
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
  const bool scrolls = size.cy > room && room > 0;
  if (scrolls) {
    size.cx += GetSystemMetrics(SM_CXVSCROLL);
    size.cy = room;
  }
  if (scrolls != ((style & WS_VSCROLL) != 0)) {
    SetWindowLongPtrW(hwnd, GWL_STYLE, scrolls ? style | WS_VSCROLL : style & ~WS_VSCROLL);
  }
  if (scrolls) {
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    GetClientRect(hwnd, &shown);
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE;
    bar.nMax = client.cy - 1;
    bar.nPage = static_cast<UINT>(std::max<LONG>(1, shown.bottom));
    SetScrollInfo(hwnd, SB_VERT, &bar, TRUE);
  }
  ScrollFormWindow(view, scrolls ? view.scrolled : 0);
}

void FormBinding::ScrollFormWindow(FormWindow& view, int to) {
  HWND hwnd = view.hwnd;
  RECT shown;
  GetClientRect(hwnd, &shown);
  const int most = std::max(
      0, TwipsToPixels(view.bound.form->design().clientHeight) - static_cast<int>(shown.bottom));
  to = (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0 ? std::clamp(to, 0, most) : 0;
  if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0) SetScrollPos(hwnd, SB_VERT, to, TRUE);
  if (to == view.scrolled) return;
  view.scrolled = to;
  for (auto& b : view.bound.controls) {
    if (Wnd* w = WindowOf(*b)) w->Place(SIZE{shown.right, shown.bottom}, view.scrolled);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

void FormBinding::PlaceFormWindow(FormWindow& view, POINT position) {
  // Within the work area of the screen it is on: the design's place, moved in where the
  // window would reach past the area's edge.
  HWND hwnd = view.hwnd;
  RECT outer;
  GetWindowRect(hwnd, &outer);
  const RECT at{position.x, position.y, position.x + (outer.right - outer.left),
                position.y + (outer.bottom - outer.top)};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&at, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const LONG x = std::max(work.left, std::min(at.left, work.right - (at.right - at.left)));
  const LONG y = std::max(work.top, std::min(at.top, work.bottom - (at.bottom - at.top)));
  // Moved in: the form keeps its own place (no move of the user's, WM_MOVE).
  if (x != position.x || y != position.y) view.placed = POINT{x, y};
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormBinding::OnDpiChanged(HWND hwnd, int dpi, const RECT& suggested) {
  if (dpi > 0 && dpi != ScreenDpi()) {
    SetScreenDpi(dpi);
    // Every window anew at the new dots per inch: its size, its controls' places and fonts.
    for (const auto& bound : loop_.forms()) {
      FormWindow* view = ViewOf(*bound);
      if (view == nullptr) continue;
      SizeFormWindow(*view);
      RECT client;
      GetClientRect(view->hwnd, &client);
      for (auto& b : bound->controls) {
        Wnd* w = WindowOf(*b);
        if (w == nullptr) continue;
        const ControlDesign& design = b->control->design();
        SendMessageW(w->hwnd, WM_SETFONT,
                     reinterpret_cast<WPARAM>(DesignFont(design.fontSize, design.bold)), FALSE);
        w->Show(SIZE{client.right, client.bottom}, view->scrolled);
      }
      view->placed = view->requested = POINT{INT_MIN, INT_MIN};
      InvalidateRect(view->hwnd, nullptr, TRUE);
    }
    loop_.SyncAll();
  }
  // Where the system puts the window on its new screen, within its work area.
  if (FormWindow* view = FormOfWindow(hwnd)) {
    PlaceFormWindow(*view, POINT{suggested.left, suggested.top});
  } else {
    SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void FormBinding::DropWindow(BoundForm& bound) {
  FormWindow& view = *ViewOf(bound);
  HWND hwnd = view.hwnd;
  // The windows a modal loop disabled take input again before its window goes, so that the
  // system activates the window it was opened from.
  for (ModalLoop& loop : modalLoops_) {
    if (loop.form == &bound) EnableAgain(loop.disabled);
  }
  // Windows that it owns stay: the calculator window owns them from now on.
  const FormWindow* mainView = ViewOf(*loop_.forms().front());
  HWND main = mainView != nullptr ? mainView->hwnd : nullptr;
  for (const auto& other : loop_.forms()) {
    const FormWindow* otherView = ViewOf(*other);
    if (otherView == nullptr || other.get() == &bound) continue;
    if (GetWindow(otherView->hwnd, GW_OWNER) == hwnd) {
      SetWindowLongPtrW(otherView->hwnd, GWLP_HWNDPARENT,
                        reinterpret_cast<LONG_PTR>(main == hwnd ? nullptr : main));
    }
  }
  clicks_.Forget(&view);
  for (auto& b : bound.controls) clicks_.Forget(WindowOf(*b));
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  const bool wasSyncing = loop_.syncing();
  loop_.SetSyncing(true);  // what the controls report while they go is no user's doing
  DestroyWindow(hwnd);
  loop_.SetSyncing(wasSyncing);
}

// ---------------------------------------------------------------------------------------------
// Showing the model

void FormBinding::ShowForm(BoundForm& bound, bool printedChanged) {
  const Form& form = *bound.form;
  FormWindow& view = *ViewOf(bound);
  HWND hwnd = view.hwnd;
  const std::wstring caption = ToWide(form.caption());
  if (TitleOf(hwnd) != caption) SetWindowTextW(hwnd, caption.c_str());
  const POINT position{TwipsToPixels(form.left()), TwipsToPixels(form.top())};
  if (position.x != view.requested.x || position.y != view.requested.y) {
    view.requested = view.placed = position;
    PlaceFormWindow(view, position);
  }
  if (printedChanged) InvalidateRect(hwnd, nullptr, TRUE);
  RECT client;
  GetClientRect(hwnd, &client);
  view.client = SIZE{client.right, client.bottom};
}

void FormBinding::ShowControl(BoundForm& form, BoundControl& control) {
  const FormWindow& view = *ViewOf(form);
  WindowOf(control)->Show(view.client, view.scrolled);
}

void FormBinding::ShowMenu(BoundForm& bound, bool created, bool /*full*/) {
  // Win32 menus have no hidden items: the bar is built anew when an item changed.
  if (created) return;
  const bool changed = std::any_of(bound.controls.begin(), bound.controls.end(), [](const auto& b) {
    return b->changed && b->control->kind() == ControlKind::Menu;
  });
  if (!changed) return;
  HWND hwnd = ViewOf(bound)->hwnd;
  HMENU old = GetMenu(hwnd);
  SetMenu(hwnd, BuildMenuBar(bound.controls));
  if (old != nullptr) DestroyMenu(old);
  DrawMenuBar(hwnd);
}

void FormBinding::ShowVisible(BoundForm& bound, bool visible) {
  HWND hwnd = ViewOf(bound)->hwnd;
  if (visible && !IsWindowVisible(hwnd)) {
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
  } else if (!visible && IsWindowVisible(hwnd)) {
    ShowWindow(hwnd, SW_HIDE);
  }
}

void FormBinding::BringToFront(BoundForm& bound) {
  HWND hwnd = ViewOf(bound)->hwnd;
  if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
  SetForegroundWindow(hwnd);
  BringWindowToTop(hwnd);
}

bool FormBinding::ShowFocus(BoundForm& form, BoundControl& control) {
  HWND window = ViewOf(form)->hwnd;
  HWND target = WindowOf(control)->hwnd;
  if (!IsWindowVisible(window)) return false;  // later
  if (!IsWindowVisible(target) || !IsWindowEnabled(target)) return true;
  // The focus moves between the program's own windows; a window of another program in front
  // (the editor the report is typed into) keeps the foreground, and the window takes the
  // model's focus when it is activated again (WM_ACTIVATE).
  DWORD foregroundProcess = 0;
  GetWindowThreadProcessId(GetForegroundWindow(), &foregroundProcess);
  if (foregroundProcess != GetCurrentProcessId()) return true;
  if (IsWindowEnabled(window) && GetActiveWindow() != window) SetForegroundWindow(window);
  HWND now = GetFocus();
  if (now != target && !IsChild(target, now)) SetFocus(target);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Modal forms

void FormBinding::RunModal(Form& form) {
  BoundForm* bound = loop_.FormOf(form);
  if (bound == nullptr || !loop_.OpenModal(form)) return;
  // The program's other windows take no input while the form is open.
  ModalLoop loop{bound, {}};
  for (const auto& other : loop_.forms()) {
    const FormWindow* view = ViewOf(*other);
    if (other.get() == bound || view == nullptr || !IsWindowEnabled(view->hwnd)) continue;
    EnableWindow(view->hwnd, FALSE);
    loop.disabled.push_back(view->hwnd);
  }
  modalLoops_.push_back(std::move(loop));

  bool quit = false;
  const int id = loop_.mirror().AddModalLoop(form, [&quit] { quit = true; });
  MSG message;
  while (!quit) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program ends: the outer loop sees the quit message too.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    Deliver(message);
  }
  loop_.mirror().RemoveModalLoop(id);
  for (auto it = modalLoops_.rbegin(); it != modalLoops_.rend(); ++it) {
    if (it->form != bound) continue;
    EnableAgain(it->disabled);
    modalLoops_.erase(std::next(it).base());
    break;
  }
}

void FormBinding::Deliver(const MSG& message) {
  if (PreTranslate(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void FormBinding::RunMessages() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Deliver(message);
}

bool FormBinding::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  if (syncing()) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  FormWindow* form = FormOfWindow(root);
  if (form == nullptr || !IsWindowEnabled(root)) return false;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  Control* item = MenuItemOfShortcut(form->bound.controls, message.wParam, control, shift, alt);
  if (item == nullptr) return false;
  Forward([this, item] { model_.UserClick(*item); });
  return true;
}

void FormBinding::PaintPrinted(FormWindow& form, HWND hwnd) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  const Form& f = *form.bound.form;
  if (f.loaded() && !f.printed().empty()) {
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = nullptr;
    int y = 0;
    for (const PrintedLine& line : f.printed()) {
      HGDIOBJ previous = SelectObject(dc, DesignFont(line.size, line.bold));
      if (old == nullptr) old = previous;
      SetTextColor(dc, ToColorRef(line.color));
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      // The line height of the design face: about 1.2 times its pixel size.
      const int pixels = static_cast<int>(std::lround(line.size * ScreenDpi() / 72.0));
      const int height = std::min(static_cast<int>(metrics.tmHeight),
                                  static_cast<int>(std::lround(pixels * 1.22)));
      const std::wstring text = ToWide(line.text);
      TextOutW(dc, 0, y, text.c_str(), static_cast<int>(text.size()));
      y += height;
    }
    if (old != nullptr) SelectObject(dc, old);
  }
  EndPaint(hwnd, &paint);
}

}  // namespace kestrane::win32
