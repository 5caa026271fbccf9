#include "frontends/editors/win32/win32_editor.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "frontends/editors/win32/win32_windows.h"
#include "report/keystrokes.h"

namespace kestrane::win32 {
namespace {

// How long the editor may take to show the effect of the keys. Wine's Notepad takes about 10 ms
// a key; a loaded machine may take several times that.
constexpr DWORD kSettleBaseMs = 5000;
constexpr DWORD kSettlePerStrokeMs = 50;
constexpr DWORD kPollMs = 10;

// How long a window may take to become the foreground window once asked: the first request,
// then the second one made with the foreground's input joined. A loaded machine (and wine)
// takes well over a second for what an idle one does in a few milliseconds.
constexpr ULONGLONG kForegroundFirstMs = 2000;
constexpr ULONGLONG kForegroundSecondMs = 8000;
// A window manager may still deliver the focus of an earlier activation after the new one
// showed: the foreground must hold this long before the window counts as brought to the front.
constexpr ULONGLONG kForegroundSteadyMs = 300;
constexpr int kForegroundAttempts = 3;

INPUT KeyEvent(WORD vk, WORD scan, DWORD flags) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = scan;
  in.ki.dwFlags = flags;
  return in;
}

void PressVirtualKey(std::vector<INPUT>& out, WORD vk, bool down) {
  DWORD flags = down ? 0 : KEYEVENTF_KEYUP;
  switch (vk) {
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DELETE:
    case VK_INSERT:
    case VK_PRIOR:
    case VK_NEXT:
      flags |= KEYEVENTF_EXTENDEDKEY;  // the keys of the navigation block
      break;
    default:
      break;
  }
  out.push_back(KeyEvent(vk, static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), flags));
}

void TapVirtualKey(std::vector<INPUT>& out, WORD vk) {
  PressVirtualKey(out, vk, true);
  PressVirtualKey(out, vk, false);
}

// The character itself, whatever the keyboard layout: one UTF-16 unit after the other.
void TypeCharacter(std::vector<INPUT>& out, char32_t c) {
  WORD units[2];
  int n = 1;
  if (c >= 0x10000) {
    units[0] = static_cast<WORD>(0xD800 + ((c - 0x10000) >> 10));
    units[1] = static_cast<WORD>(0xDC00 + ((c - 0x10000) & 0x3FF));
    n = 2;
  } else {
    units[0] = static_cast<WORD>(c);
  }
  for (int i = 0; i < n; ++i) {
    out.push_back(KeyEvent(0, units[i], KEYEVENTF_UNICODE));
    out.push_back(KeyEvent(0, units[i], KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
  }
}

WORD VirtualKeyOf(keys::Key key) {
  switch (key) {
    case keys::Key::Enter:
      return VK_RETURN;
    case keys::Key::Backspace:
      return VK_BACK;
    case keys::Key::Delete:
      return VK_DELETE;
    case keys::Key::Tab:
      return VK_TAB;
    case keys::Key::Home:
      return VK_HOME;
    case keys::Key::End:
      return VK_END;
    case keys::Key::Left:
      return VK_LEFT;
    case keys::Key::Right:
      return VK_RIGHT;
    case keys::Key::Up:
      return VK_UP;
    case keys::Key::Down:
      return VK_DOWN;
    case keys::Key::Character:
      break;
  }
  return 0;
}

// The input events of one stroke: the held modifiers go down first and come up last. A
// character with Ctrl or Alt is pressed as the key that types it (a shortcut), when the keyboard
// layout has one.
void AppendStroke(std::vector<INPUT>& out, const keys::Stroke& s) {
  WORD vk = VirtualKeyOf(s.key);
  bool shift = s.shift;
  if (s.key == keys::Key::Character && (s.ctrl || s.alt) && s.character < 0x10000) {
    const SHORT scan = VkKeyScanW(static_cast<WCHAR>(s.character));
    if (scan != -1) {
      vk = LOBYTE(scan);
      shift = shift || (HIBYTE(scan) & 1) != 0;
    }
  }
  const bool typed = vk == 0;
  std::vector<WORD> held;
  if (s.ctrl) held.push_back(VK_CONTROL);
  if (s.alt) held.push_back(VK_MENU);
  if (shift) held.push_back(VK_SHIFT);
  for (WORD m : held) PressVirtualKey(out, m, true);
  if (typed) {
    TypeCharacter(out, s.character);
  } else {
    TapVirtualKey(out, vk);
  }
  for (auto m = held.rbegin(); m != held.rend(); ++m) PressVirtualKey(out, *m, false);
}

bool TextChanging(const keys::Stroke& s) {
  if (s.ctrl || s.alt) return false;
  switch (s.key) {
    case keys::Key::Character:
    case keys::Key::Enter:
    case keys::Key::Tab:
    case keys::Key::Backspace:
    case keys::Key::Delete:
      return true;
    default:
      return false;
  }
}

// Where a position in the control's text (UTF-16 units, CR LF line breaks) lies in the document
// model (characters, one per line break).
std::size_t ModelPosition(std::wstring_view text, std::size_t position) {
  std::size_t model = 0;
  for (std::size_t i = 0; i < text.size() && i < position; ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;  // one break
    if (c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF) {
      continue;  // the second half of a pair
    }
    ++model;
  }
  return model;
}

// The document model of an edit control's text, its caret where the control has it. A
// selection is replaced by the first key when that key changes the text: the model removes it
// then and reports that the key was spent on it when it deletes.
keys::Document ModelOf(std::wstring_view text, DWORD selStart, DWORD selEnd,
                       const std::vector<keys::Stroke>& strokes, std::size_t& firstStroke) {
  keys::Document document;
  std::vector<keys::Stroke> typing;
  const std::wstring flat = WithLineFeeds(text);
  for (std::size_t i = 0; i < flat.size(); ++i) {
    keys::Stroke s;
    const wchar_t c = flat[i];
    if (c == L'\n') {
      s.key = keys::Key::Enter;
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < flat.size() && flat[i + 1] >= 0xDC00 &&
               flat[i + 1] <= 0xDFFF) {
      s.character = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                    (static_cast<char32_t>(flat[i + 1]) - 0xDC00);
      ++i;
    } else {
      s.character = c;
    }
    typing.push_back(s);
  }
  document.Apply(typing);

  const std::size_t start = ModelPosition(text, std::min(selStart, selEnd));
  const std::size_t end = ModelPosition(text, std::max(selStart, selEnd));
  document.Apply(keys::Stroke{keys::Key::Home, 0, true});
  const keys::Stroke right{keys::Key::Right};
  for (std::size_t i = 0; i < end; ++i) document.Apply(right);
  firstStroke = 0;
  if (start != end && !strokes.empty() && TextChanging(strokes.front())) {
    const keys::Stroke backspace{keys::Key::Backspace};
    for (std::size_t i = start; i < end; ++i) document.Apply(backspace);
    const keys::Key first = strokes.front().key;
    if (first == keys::Key::Backspace || first == keys::Key::Delete) firstStroke = 1;
  }
  return document;
}

std::optional<std::pair<DWORD, DWORD>> SelectionOf(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                           reinterpret_cast<LPARAM>(&end), SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                           &result)) {
    return std::nullopt;
  }
  return std::pair{start, end};
}

// Whether the window is the foreground now and stays so for a moment.
bool HoldsForeground(HWND window) {
  const ULONGLONG until = GetTickCount64() + kForegroundSteadyMs;
  while (GetForegroundWindow() == window) {
    if (GetTickCount64() >= until) return true;
    Sleep(kPollMs);
  }
  return false;
}

bool BringToFront(HWND window) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  for (int attempt = 0; attempt < kForegroundAttempts; ++attempt) {
    if (HoldsForeground(window)) return true;
    if (attempt == 0) {
      SetForegroundWindow(window);
    } else {
      // Windows lets only the foreground's own input thread hand the foreground on: join the
      // input of that thread while asking again.
      const DWORD self = GetCurrentThreadId();
      HWND foreground = GetForegroundWindow();
      const DWORD other = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
      const bool attached = other != 0 && other != self && AttachThreadInput(self, other, TRUE);
      BringWindowToTop(window);
      SetForegroundWindow(window);
      if (attached) AttachThreadInput(self, other, FALSE);
    }
    const ULONGLONG deadline =
        GetTickCount64() + (attempt == 0 ? kForegroundFirstMs : kForegroundSecondMs);
    while (GetForegroundWindow() != window && GetTickCount64() < deadline) Sleep(kPollMs);
  }
  return HoldsForeground(window);
}

}  // namespace

Win32Editor::~Win32Editor() {
  for (void* process : processes_) CloseHandle(process);
}

bool Win32Editor::Start(std::string_view command) {
  const std::optional<std::wstring> wide = Wide(command);
  if (!wide || wide->empty()) return false;
  std::wstring line = *wide;  // CreateProcessW may write into its command line
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNOACTIVATE;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started)) {
    return false;
  }
  CloseHandle(started.hThread);
  processes_.push_back(started.hProcess);
  return true;
}

bool Win32Editor::Activate(std::string_view title) {
  const std::optional<std::wstring> wide = Wide(title);
  if (!wide) return false;
  HWND window = FindTitledWindow(*wide);
  if (window == nullptr || !BringToFront(window)) return false;
  activated_ = window;
  return true;
}

bool Win32Editor::Send(std::string_view keys) {
  const std::optional<std::vector<keys::Stroke>> strokes = keys::Parse(keys);
  if (!strokes) return false;
  HWND window = GetForegroundWindow();
  if (window == nullptr || window == GetDesktopWindow() || window == GetShellWindow()) {
    return false;  // no window to take the keys
  }
  if (window != static_cast<HWND>(activated_)) return false;  // not the window activated
  HWND edit = EditControlOf(window);

  // The text and caret that the keys will make, from those the control has now.
  std::wstring expected;
  std::size_t expectedCaret = 0;
  std::size_t first = 0;
  if (edit != nullptr) {
    const std::optional<std::wstring> before = ReadControlText(edit);
    const auto selection = SelectionOf(edit);
    if (!before || !selection) return false;
    keys::Document model = ModelOf(*before, selection->first, selection->second, *strokes, first);
    for (std::size_t i = first; i < strokes->size(); ++i) model.Apply((*strokes)[i]);
    const std::optional<std::wstring> text = Wide(model.Text());
    if (!text) return false;
    expected = WithLineFeeds(*text);
    expectedCaret = model.caret();
  }

  std::vector<INPUT> events;
  for (const keys::Stroke& s : *strokes) AppendStroke(events, s);
  if (!events.empty()) {
    const UINT sent = SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
    if (sent != events.size()) return false;
  }

  if (edit == nullptr) {
    // Nothing to read back: settle for the window answering a message.
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                               &result) != 0;
  }
  const DWORD limit = kSettleBaseMs + kSettlePerStrokeMs * static_cast<DWORD>(strokes->size());
  const DWORD begin = GetTickCount();
  for (;;) {
    const std::optional<std::wstring> now = ReadControlText(edit);
    const auto selection = SelectionOf(edit);
    if (!now || !selection) return false;  // the editor is gone
    // Keys that only move the caret show in the selection.
    if (WithLineFeeds(*now) == expected && ModelPosition(*now, selection->first) == expectedCaret &&
        ModelPosition(*now, selection->second) == expectedCaret) {
      return true;
    }
    if (GetTickCount() - begin > limit) return false;
    Sleep(kPollMs);
  }
}

void Win32Editor::PauseBeforeRetry() {
  Sleep(100);
}

void Win32Editor::EndStartedPrograms() {
  for (void* process : processes_) {
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, 5000);
    }
    CloseHandle(process);
  }
  processes_.clear();
}

}  // namespace kestrane::win32
