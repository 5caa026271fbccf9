#include "frontends/win32/controls.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

#include "frontends/win32/artwork.h"
#include "platform/presentation.h"
#include "platform/utf16.h"

namespace kestrane::win32 {
namespace {

// How many entries a dropped list shows before it scrolls.
constexpr int kVisibleEntries = 12;

// The place of the control in the form's client area (platform/binding_loop.h).
RECT PlaceOf(const BoundControl& b, SIZE client, int scrolled) {
  const PixelRect r = PlaceInForm(b, client.cx, client.cy, scrolled, &TwipsToPixels);
  return RECT{r.left, r.top, r.right, r.bottom};
}

void SetTextIfDifferent(HWND hwnd, const std::wstring& text) {
  if (TitleOf(hwnd) != text) SetWindowTextW(hwnd, text.c_str());
}

// The background of a control that has none of its own: that of its nearest container that
// has one, else the button face of the window.
COLORREF InheritedBackground(const BoundControl& b) {
  for (const BoundControl* at = &b; at != nullptr; at = at->container) {
    const Color back = at->control->design().backColor;
    if (back != colors::kButtonFace) return ToColorRef(back);
  }
  return GetSysColor(COLOR_BTNFACE);
}

// Fields keep the system's field colour where the design has its default (button face).
COLORREF FieldBackground(const Control& c) {
  const Color back = c.design().backColor;
  return back != colors::kButtonFace ? ToColorRef(back) : GetSysColor(COLOR_WINDOW);
}

// Under the visual styles of common controls 6 a group box draws a themed edge over its
// parent's background and leaves its inside unpainted, and options and check boxes draw on
// the parent's colour; without the theme they paint in the design's colours (WM_CTLCOLORBTN).
// A class list that names no class (" ") leaves such a window without theme data.
void KeepClassicLook(HWND hwnd) {
  SetWindowTheme(hwnd, L" ", L" ");
}

// The control of that type, created with the arguments of its kind; null when the system
// refuses the window.
template <class Kind, class... KindArgs>
std::unique_ptr<Wnd> Make(BoundControl& bound, ControlHost& host, const CreateArgs& args,
                          const KindArgs&... kindArgs) {
  auto control = std::make_unique<Kind>(bound, host);
  if (!control->Create(args, kindArgs...)) return nullptr;
  return control;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Every kind

bool Wnd::Create(const CreateArgs& args, const wchar_t* className, DWORD style, DWORD exStyle) {
  hwnd = CreateWindowExW(exStyle, className, L"", style | WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                         args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                         GetModuleHandleW(nullptr), nullptr);
  if (hwnd == nullptr) return false;
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
  return true;
}

RECT Wnd::Rect(SIZE client, int scrolled) {
  return PlaceOf(bound, client, scrolled);
}

void Wnd::Place(SIZE client, int scrolled) {
  const RECT rect = Rect(client, scrolled);
  if (EqualRect(&rect, &placed_)) return;
  placed_ = rect;
  SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Wnd::Show(SIZE client, int scrolled) {
  Place(client, scrolled);
  ShowContent();
  const bool enabled = bound.EnabledWithContainers();
  if ((IsWindowEnabled(hwnd) != FALSE) != enabled) EnableWindow(hwnd, enabled);
  const bool shown = bound.ShownWithContainers();
  const bool visible = (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible != shown) ShowWindow(hwnd, shown ? SW_SHOWNA : SW_HIDE);
  // A new colour or highlight repaints it.
  if (!painted_ || color_ != control.color() || highlight_ != control.highlight()) {
    color_ = control.color();
    highlight_ = control.highlight();
    if (painted_) InvalidateRect(hwnd, nullptr, TRUE);
    painted_ = true;
  }
}

COLORREF Wnd::Background() const {
  return InheritedBackground(bound);
}

HBRUSH Wnd::Colors(HDC dc) const {
  const COLORREF back = Background();
  SetTextColor(dc,
               IsWindowEnabled(hwnd) ? ToColorRef(control.color()) : GetSysColor(COLOR_GRAYTEXT));
  SetBkColor(dc, back);
  return BrushOf(back);
}

void Wnd::ShowSelection() {
  // The model's selection, unless the EDIT shows that very range already (its anchor may then
  // be at either end, as the user made it).
  const Control& c = control;
  if (c.design().multiLine) return;  // lines to read: the user's own selection stands
  const std::wstring text = WithoutCr(TitleOf(edit));
  const int start = ToUnitIndex(std::wstring_view(text), c.selStart());
  const int end = ToUnitIndex(std::wstring_view(text), c.selStart() + c.selLength());
  DWORD shownStart = 0, shownEnd = 0;
  const bool list = c.kind() == ControlKind::ComboBox;
  if (list) {
    const auto range = static_cast<DWORD>(SendMessageW(hwnd, CB_GETEDITSEL, 0, 0));
    shownStart = LOWORD(range);
    shownEnd = HIWORD(range);
  } else {
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&shownStart),
                 reinterpret_cast<LPARAM>(&shownEnd));
  }
  if (static_cast<int>(shownStart) == start && static_cast<int>(shownEnd) == end) return;
  if (list) {
    SendMessageW(hwnd, CB_SETEDITSEL, 0, MAKELPARAM(start, end));
  } else {
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  }
}

void Wnd::TextEdited() {
  if (host.syncing() || edit == nullptr) return;
  // The whole new text with the caret.
  const std::wstring text = WithoutCr(TitleOf(edit));
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const int caret = ToModelIndex(std::wstring_view(text), static_cast<int>(end));
  const std::string utf8 = Utf8(text);
  if (utf8 == control.text()) return;
  Tell([&utf8, caret](FormModel& model, Control& c) { model.UserEditText(c, utf8, caret); });
}

void Wnd::SelectionMaybeChanged() {
  if (host.syncing() || edit == nullptr || control.design().multiLine) return;
  if (GetFocus() != edit) return;
  const std::wstring text = TitleOf(edit);
  if (Utf8(text) != control.text()) return;  // an edit is on its way
  DWORD from = 0, to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  const int start = ToModelIndex(std::wstring_view(text), static_cast<int>(from));
  const int length = ToModelIndex(std::wstring_view(text), static_cast<int>(to)) - start;
  if (control.selStart() == start && control.selLength() == length) return;
  Tell([start, length](FormModel& model, Control& c) { model.UserSelect(c, start, length); });
}

bool Wnd::EditCommand(UINT message, LRESULT& result) {
  if (message != WM_CUT && message != WM_PASTE && message != WM_CLEAR && message != WM_UNDO &&
      message != EM_UNDO) {
    return false;
  }
  if (host.syncing() || control.design().readOnly) return false;
  result = 0;
  if (message == WM_CLEAR && control.selLength() == 0) return true;  // nothing selected
  KeyAction action;
  action.route = KeyRoute::Edit;
  action.edit = message == WM_CUT     ? EditAction::Cut
                : message == WM_PASTE ? EditAction::Paste
                : message == WM_CLEAR ? EditAction::Delete
                                      : EditAction::Undo;
  Clipboard& clipboard = host.clipboard();
  Tell([&clipboard, action](FormModel& model, Control& c) {
    ApplyKey(model, c, action, &clipboard);
  });
  result = message == EM_UNDO ? TRUE : 0;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Labels and the status line

bool LabelCtrl::Create(const CreateArgs& args, bool statusLine) {
  // A label's caption longer than the label runs on below; "&" is a character of the text.
  return Wnd::Create(args, L"STATIC",
                     statusLine
                         ? SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY | SS_SUNKEN | SS_CENTERIMAGE
                         : SS_LEFT | SS_NOPREFIX | SS_NOTIFY);
}

void LabelCtrl::ShowContent() {
  SetTextIfDifferent(hwnd, ToWide(control.caption()));
}

int LabelCtrl::TextHeight(int width) {
  // The height that the caption takes in its font, wrapped at `width` pixels as the STATIC
  // control wraps it: whole lines, each with its descent.
  const std::wstring caption = ToWide(control.caption());
  const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  if (caption == measured_ && width == measuredWidth_ && font == measuredFont_) {
    return textHeight_;
  }
  measured_ = caption;
  measuredWidth_ = width;
  measuredFont_ = font;
  textHeight_ = 0;
  if (caption.empty() || width <= 0) return 0;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font);
  RECT needed{0, 0, width, 0};
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &needed,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  textHeight_ = needed.bottom;
  return textHeight_;
}

RECT LabelCtrl::Rect(SIZE client, int scrolled) {
  RECT rect = Wnd::Rect(client, scrolled);
  if (control.kind() != ControlKind::Label) return rect;
  // A face taller than the design's may need more than the design's height for the lines of
  // a caption: the label is as tall as its lines, down to the edge of the frame or panel that
  // holds it, so that no descender is cut off.
  const int needed = rect.top + TextHeight(rect.right - rect.left);
  int limit = needed;
  if (const BoundControl* container = bound.container) {
    const RECT box = PlaceOf(*container, client, scrolled);
    const int edge = container->control->kind() == ControlKind::Frame ? 2 : 0;
    limit = std::min(limit, static_cast<int>(box.bottom) - edge);
  }
  rect.bottom = std::max(rect.bottom, static_cast<LONG>(limit));
  return rect;
}

// ---------------------------------------------------------------------------------------------
// Pictures, panels and lines

bool PictureCtrl::Create(const CreateArgs& args) {
  return Wnd::Create(args, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY);
}

bool PictureCtrl::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message != WM_PAINT || !HasPicture(control.form().name(), control.name())) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, Colors(dc));
  DrawPicture(dc, control.form().name(), control.name(), SIZE{client.right, client.bottom});
  EndPaint(hwnd, &paint);
  result = 0;
  return true;
}

bool PlainCtrl::Create(const CreateArgs& args) {
  const bool line = control.kind() == ControlKind::Line;
  return Wnd::Create(args, L"STATIC", line ? SS_LEFT : SS_LEFT | SS_NOPREFIX | SS_NOTIFY);
}

COLORREF PlainCtrl::Background() const {
  return control.kind() == ControlKind::Line ? ToColorRef(control.color()) : Wnd::Background();
}

// ---------------------------------------------------------------------------------------------
// Text boxes

bool EditCtrl::Create(const CreateArgs& args, const Args& e) {
  const DWORD style =
      e.multiLine ? ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL
                  : static_cast<DWORD>(ES_AUTOHSCROLL | (e.alignRight ? ES_RIGHT : ES_LEFT));
  if (!Wnd::Create(args, L"EDIT", style | WS_TABSTOP | (e.readOnly ? ES_READONLY : 0),
                   WS_EX_CLIENTEDGE)) {
    return false;
  }
  edit = hwnd;
  // The model keeps the longest text; pastes are cut to it by the model, not the control.
  SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
  return true;
}

void EditCtrl::ShowContent() {
  std::wstring text = ToWide(control.text());
  if (control.design().multiLine) text = WithCrLf(text);
  SetTextIfDifferent(hwnd, text);
  ShowSelection();
}

void EditCtrl::OnCommand(int code) {
  if (code == EN_CHANGE) TextEdited();
}

bool EditCtrl::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  return EditCommand(message, result);
}

COLORREF EditCtrl::Background() const {
  return FieldBackground(control);
}

// ---------------------------------------------------------------------------------------------
// Frames

bool GroupBoxCtrl::Create(const CreateArgs& args) {
  if (!Wnd::Create(args, L"BUTTON", BS_GROUPBOX)) return false;
  KeepClassicLook(hwnd);
  return true;
}

void GroupBoxCtrl::ShowContent() {
  SetTextIfDifferent(hwnd, ToWide(control.caption()));
}

bool GroupBoxCtrl::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_NCHITTEST:
      // A group box lets the mouse through to the window beneath; a frame takes its clicks.
      result = HTCLIENT;
      return true;
    case WM_PAINT:
      Paint();
      result = 0;
      return true;
    default:
      return false;
  }
}

void GroupBoxCtrl::Paint() {
  // Its face in its colour, its etched edge, and its title in a gap of the edge that leaves
  // the title's strokes clear of it.
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, Colors(dc));
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The edge runs through the middle of the title's line, as a group box draws it.
  RECT edge = client;
  edge.top += metrics.tmHeight / 2 - 1;
  DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  const std::wstring title = TitleOf(hwnd);
  if (!title.empty()) {
    const int dpi = ScreenDpi();
    RECT text{MulDiv(8, dpi, 96), 0, client.right, metrics.tmHeight};
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The gap: the title's extent and a margin either side, for the strokes of a narrowed face
    // reach the ends of their advance.
    const int margin = std::max(3, MulDiv(3, dpi, 96));
    RECT gap{text.left - margin, edge.top, std::min(text.right + margin, client.right - margin),
             edge.top + 2};
    FillRect(dc, &gap, BrushOf(GetBkColor(dc)));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text,
              DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &paint);
}

// ---------------------------------------------------------------------------------------------
// Option buttons, check boxes and push buttons

bool ButtonCtrl::Create(const CreateArgs& args, ControlKind kind) {
  const DWORD style = kind == ControlKind::OptionButton ? BS_RADIOBUTTON
                      : kind == ControlKind::CheckBox   ? BS_CHECKBOX
                                                        : BS_PUSHBUTTON;
  if (!Wnd::Create(args, L"BUTTON", style | WS_TABSTOP)) return false;
  if (kind != ControlKind::PushButton) KeepClassicLook(hwnd);
  return true;
}

void ButtonCtrl::ShowContent() {
  SetTextIfDifferent(hwnd, ToWide(control.caption()));
  if (control.kind() == ControlKind::PushButton) return;
  const WPARAM check = control.value() ? BST_CHECKED : BST_UNCHECKED;
  if (static_cast<WPARAM>(SendMessageW(hwnd, BM_GETCHECK, 0, 0)) != check) {
    SendMessageW(hwnd, BM_SETCHECK, check, 0);
  }
}

void ButtonCtrl::OnCommand(int code) {
  // The mouse's click on a push button; options and check boxes are clicked by the model.
  if (control.kind() != ControlKind::PushButton || code != BN_CLICKED) return;
  Tell([](FormModel& model, Control& c) { model.UserClick(c); });
}

COLORREF ButtonCtrl::Background() const {
  // The focus highlight: the option stands out against its group.
  if (control.kind() != ControlKind::PushButton && control.highlight()) {
    return GetSysColor(COLOR_3DHILIGHT);
  }
  return Wnd::Background();
}

// ---------------------------------------------------------------------------------------------
// Lists

bool ComboCtrl::Create(const CreateArgs& args, bool editable) {
  const DWORD style = editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST;
  if (!Wnd::Create(args, L"COMBOBOX", style | WS_VSCROLL | WS_TABSTOP)) return false;
  if (editable) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(hwnd, &info)) edit = info.hwndItem;
  }
  return true;
}

RECT ComboCtrl::Rect(SIZE client, int scrolled) {
  RECT rect = Wnd::Rect(client, scrolled);
  // The field keeps the design's height; the window's height includes the dropped list.
  const int field = rect.bottom - rect.top;
  const int entry = std::max(8, static_cast<int>(SendMessageW(hwnd, CB_GETITEMHEIGHT, 0, 0)));
  if (field > 8 && SendMessageW(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0) != field - 6) {
    SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field - 6);
  }
  rect.bottom += entry * kVisibleEntries + 2;
  return rect;
}

void ComboCtrl::ShowContent() {
  if (items_ != control.items()) {
    SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : control.items()) {
      const std::wstring entry = ToWide(item);
      SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    items_ = control.items();
  }
  if (SendMessageW(hwnd, CB_GETCURSEL, 0, 0) != control.listIndex()) {
    SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(control.listIndex()), 0);
  }
  if (edit != nullptr) {
    SetTextIfDifferent(edit, ToWide(control.text()));
    ShowSelection();
  }
}

void ComboCtrl::OnCommand(int code) {
  if (code == CBN_SELCHANGE) {
    const int index = static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
    if (index < 0) return;
    Tell([index](FormModel& model, Control& c) { model.UserChoose(c, index); });
  } else if (code == CBN_EDITCHANGE) {
    TextEdited();
  }
}

bool ComboCtrl::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
  return edit != nullptr && EditCommand(message, result);
}

bool ComboCtrl::KeepsKeys() const {
  return SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

COLORREF ComboCtrl::Background() const {
  return FieldBackground(control);
}

// ---------------------------------------------------------------------------------------------
// Spin buttons

bool UpDownCtrl::Create(const CreateArgs& args) {
  if (!Wnd::Create(args, UPDOWN_CLASSW, 0)) return false;
  // The arrows report steps (UDN_DELTAPOS), which are refused: the position stays in the
  // middle of the range, and both arrows always step.
  SendMessageW(hwnd, UDM_SETRANGE32, 0, 100);
  SendMessageW(hwnd, UDM_SETPOS32, 0, 50);
  return true;
}

bool UpDownCtrl::OnNotify(const NMHDR& header, LRESULT& result) {
  if (header.code != UDN_DELTAPOS) return false;
  if (!host.syncing()) {
    const bool up = reinterpret_cast<const NMUPDOWN&>(header).iDelta > 0;
    Tell([up](FormModel& model, Control& c) { model.UserSpin(c, up); });
  }
  result = 1;  // the position stays where it is: every step is the model's
  return true;
}

std::unique_ptr<Wnd> CreateControl(BoundControl& bound, ControlHost& host, const CreateArgs& args) {
  const ControlDesign& d = bound.control->design();
  switch (d.kind) {
    case ControlKind::Label:
    case ControlKind::StatusPanel:
      return Make<LabelCtrl>(bound, host, args, d.kind == ControlKind::StatusPanel);
    case ControlKind::Picture:
      return Make<PictureCtrl>(bound, host, args);
    case ControlKind::Panel:
    case ControlKind::Line:
      return Make<PlainCtrl>(bound, host, args);
    case ControlKind::TextBox:
      return Make<EditCtrl>(bound, host, args,
                            EditCtrl::Args{d.multiLine, d.readOnly, d.alignRight});
    case ControlKind::Frame:
      return Make<GroupBoxCtrl>(bound, host, args);
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
    case ControlKind::PushButton:
      return Make<ButtonCtrl>(bound, host, args, d.kind);
    case ControlKind::ComboBox:
    case ControlKind::DropDownList:
      return Make<ComboCtrl>(bound, host, args, d.kind == ControlKind::ComboBox);
    case ControlKind::SpinButton:
      return Make<UpDownCtrl>(bound, host, args);
    case ControlKind::Timer:
    case ControlKind::Menu:
      break;
  }
  return nullptr;
}

}  // namespace kestrane::win32
