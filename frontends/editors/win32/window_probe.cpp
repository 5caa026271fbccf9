#include "frontends/editors/win32/window_probe.h"

#include <future>
#include <thread>

#include "frontends/editors/win32/win32_windows.h"

namespace kestrane::win32 {

std::optional<std::string> EditorDocument(std::string_view title) {
  const std::optional<std::wstring> wide = Wide(title);
  if (!wide) return std::nullopt;
  HWND window = FindTitledWindow(*wide);
  HWND edit = window != nullptr ? EditControlOf(window) : nullptr;
  if (edit == nullptr) return std::nullopt;
  const std::optional<std::wstring> text = ReadControlText(edit);
  if (!text) return std::nullopt;
  return Utf8(WithLineFeeds(*text));
}

bool SelectBeforeEnd(std::string_view title, std::size_t back, std::size_t length) {
  const std::optional<std::wstring> wide = Wide(title);
  if (!wide) return false;
  HWND window = FindTitledWindow(*wide);
  HWND edit = window != nullptr ? EditControlOf(window) : nullptr;
  if (edit == nullptr) return false;
  const std::optional<std::wstring> text = ReadControlText(edit);
  if (!text || back > text->size() || length > back) return false;
  const std::size_t start = text->size() - back;
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(edit, EM_SETSEL, start, start + length, SMTO_ABORTIFHUNG,
                             kAnswerTimeoutMs, &result) != 0;
}

bool WindowExists(std::string_view title) {
  const std::optional<std::wstring> wide = Wide(title);
  return wide && FindTitledWindow(*wide) != nullptr;
}

std::string ForegroundTitle() {
  HWND window = GetForegroundWindow();
  return window != nullptr ? Utf8(TitleOf(window)) : std::string();
}

namespace {

// A visible dialog box owned by `window` with a No button: its question whether to save.
HWND SaveQuestionOf(HWND window) {
  struct Search {
    HWND owner;
    HWND found;
  } search{window, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (IsWindowVisible(hwnd) && GetWindow(hwnd, GW_OWNER) == s->owner &&
            GetDlgItem(hwnd, IDNO) != nullptr) {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

bool CloseEditorWindow(std::string_view title, int timeoutMs) {
  const std::optional<std::wstring> wide = Wide(title);
  if (!wide) return false;
  HWND window = FindTitledWindow(*wide);
  if (window == nullptr) return false;
  DWORD_PTR result = 0;
  if (HWND edit = EditControlOf(window)) {
    SendMessageTimeoutW(edit, EM_SETMODIFY, FALSE, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result);
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
  const DWORD begin = GetTickCount();
  while (IsWindow(window)) {
    if (GetTickCount() - begin > static_cast<DWORD>(timeoutMs)) return false;
    // Should the editor ask whether to save after all (a key that arrived after the mark),
    // the answer is No.
    if (HWND question = SaveQuestionOf(window)) {
      PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(question, IDNO)));
    }
    Sleep(10);
  }
  return true;
}

namespace {

constexpr wchar_t kWindowClass[] = L"KestraneTitledWindow";

LRESULT CALLBACK TitledWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

struct TitledWindow::Thread {
  std::thread thread;
};

TitledWindow::TitledWindow(std::string_view caption) {
  const std::optional<std::wstring> title = Wide(caption);
  if (!title) return;
  std::promise<HWND> created;
  std::future<HWND> window = created.get_future();
  thread_ = new Thread;
  thread_->thread = std::thread([&created, text = *title] {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = TitledWindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);  // fails harmlessly when registered before
    HWND hwnd = CreateWindowExW(0, kWindowClass, text.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                40, 480, 320, nullptr, nullptr, instance, nullptr);
    created.set_value(hwnd);
    if (hwnd == nullptr) return;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  });
  window_ = window.get();
}

TitledWindow::~TitledWindow() {
  if (thread_ == nullptr) return;
  if (window_ != nullptr) PostMessageW(static_cast<HWND>(window_), WM_CLOSE, 0, 0);
  thread_->thread.join();
  delete thread_;
}

bool TitledWindow::IsForeground() const {
  return window_ != nullptr && GetForegroundWindow() == static_cast<HWND>(window_);
}

}  // namespace kestrane::win32
