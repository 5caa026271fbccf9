#include "frontends/win32/win32_ports.h"

#include "frontends/win32/input_prompt.h"
#include "frontends/win32/win32_common.h"
// After windows.h (win32_common.h).
#include <commdlg.h>
#include <shlobj.h>

#include <cstring>
#include <utility>
#include <vector>

namespace kestrane::win32 {
namespace {

// A function of a system library that the program needs late or never (the save dialog of
// comdlg32, the shell's folders of shell32): the library is mapped at its first use, not at the
// start. shell32 alone brings a dozen libraries more (ole32, combase, rpcrt4, shlwapi,
// winspool, ...) that the windows of the calculator never use.
template <typename Function>
Function LateBound(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A folder of the shell (CSIDL_...), empty when there is none.
std::wstring ShellFolder(int folder) {
  using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
  static const auto getFolderPath = LateBound<GetFolderPath>(L"shell32.dll", "SHGetFolderPathW");
  wchar_t path[MAX_PATH] = {};
  if (getFolderPath == nullptr ||
      FAILED(getFolderPath(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path))) {
    return {};
  }
  return path;
}

// The value of an environment variable, empty when it is unset.
std::wstring Environment(const wchar_t* name) {
  std::wstring value;
  const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
  if (length > 1) {
    value.resize(length);
    value.resize(GetEnvironmentVariableW(name, value.data(), length));
  }
  return value;
}

// A box without a title of its own carries the program's name.
std::wstring TitleOrProgramName(std::string_view title) {
  return title.empty() ? std::wstring(L"Kestrane") : ToWide(title);
}

// The box stands over the active window of the program; without one, over its main window.
HWND Owner() {
  if (HWND active = GetActiveWindow()) return active;
  return nullptr;
}

// While a box is open the program's other windows take no input, as under a modal form: the
// box disables its owner itself, this the other top-level windows of the thread.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(HWND owner) : owner_(owner) {
    EnumThreadWindows(GetCurrentThreadId(), Disable, reinterpret_cast<LPARAM>(this));
  }
  ~OtherWindowsDisabled() { EnableAgain(disabled_); }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK Disable(HWND window, LPARAM data) {
    auto* self = reinterpret_cast<OtherWindowsDisabled*>(data);
    if (window != self->owner_ && IsWindowVisible(window) && IsWindowEnabled(window) &&
        GetParent(window) == nullptr) {
      EnableWindow(window, FALSE);
      self->disabled_.push_back(window);
    }
    return TRUE;
  }

  HWND owner_;
  std::vector<HWND> disabled_;
};

// The full path of a folder or file, in lower case, with a final backslash for a folder.
std::wstring Normalized(const std::wstring& path, bool folder) {
  std::vector<wchar_t> full(32768);
  const DWORD length =
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  std::wstring result =
      length > 0 && length < full.size() ? std::wstring(full.data(), length) : path;
  for (wchar_t& c : result) {
    if (c == L'/') c = L'\\';
  }
  CharLowerBuffW(result.data(), static_cast<DWORD>(result.size()));
  if (folder && (result.empty() || result.back() != L'\\')) result += L'\\';
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dialogs

void Win32Dialogs::PrepareModal() {
  if (beforeModal_) beforeModal_();
}

void Win32Dialogs::MessageBox(std::string_view text, int style, std::string_view title) {
  PrepareModal();
  // The icon numbers of the port are those of the system's message box.
  const UINT icon = static_cast<UINT>(style) & 0x70u;
  HWND owner = Owner();
  const OtherWindowsDisabled others(owner);
  MessageBoxW(owner, WithCrLf(ToWide(text)).c_str(), TitleOrProgramName(title).c_str(),
              MB_OK | icon | MB_SETFOREGROUND);
}

std::string Win32Dialogs::InputBox(std::string_view message, std::string_view title,
                                   std::string_view defaultAnswer) {
  PrepareModal();
  HWND owner = Owner();
  const OtherWindowsDisabled others(owner);
  const std::optional<std::wstring> answer =
      RunInputPrompt(owner, TitleOrProgramName(title), ToWide(message), ToWide(defaultAnswer));
  return answer ? Utf8(*answer) : std::string();
}

void Win32Dialogs::Beep() {
  MessageBeep(MB_OK);
}

std::optional<std::string> Win32Dialogs::SaveFileName(std::string_view title,
                                                      std::string_view suggestedName) {
  PrepareModal();
  std::vector<wchar_t> file(MAX_PATH * 4, L'\0');
  const std::wstring suggested = ToWide(suggestedName);
  wcsncpy(file.data(), suggested.c_str(), file.size() - 1);
  const std::wstring caption = TitleOrProgramName(title);
  static const wchar_t kFilter[] = L"Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Owner();
  const OtherWindowsDisabled others(dialog.hwndOwner);
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = caption.c_str();
  dialog.lpstrDefExt = L"txt";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
  using GetSaveFileName = BOOL(WINAPI*)(OPENFILENAMEW*);
  static const auto getSaveFileName =
      LateBound<GetSaveFileName>(L"comdlg32.dll", "GetSaveFileNameW");
  if (getSaveFileName == nullptr || !getSaveFileName(&dialog)) return std::nullopt;
  return Utf8(file.data());
}

// ---------------------------------------------------------------------------------------------
// System

std::string Win32System::ShortDate() {
  wchar_t date[128] = {};
  if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128) == 0) {
    return {};
  }
  return Utf8(date);
}

ScreenSize Win32System::Screen() {
  return ScreenSize{PixelsToTwips(GetSystemMetrics(SM_CXSCREEN)),
                    PixelsToTwips(GetSystemMetrics(SM_CYSCREEN))};
}

std::string Win32System::ProgramDir() {
  std::vector<wchar_t> path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return ".";
    if (length < path.size()) {
      std::wstring file(path.data(), length);
      const std::size_t slash = file.find_last_of(L"\\/");
      return Utf8(slash == std::wstring::npos ? std::wstring(L".") : file.substr(0, slash));
    }
    path.resize(path.size() * 2);  // a long path: try again with room for it
  }
}

std::string Win32System::UserConfigDir() {
  // %APPDATA%\Kestrane; the shell's roaming application data folder when the variable is unset.
  std::wstring base = Environment(L"APPDATA");
  if (base.empty()) base = ShellFolder(CSIDL_APPDATA);
  if (!base.empty() && (base.back() == L'\\' || base.back() == L'/')) base.pop_back();
  return Utf8(base + L"\\Kestrane");
}

void Win32System::SetClipboard(std::string_view text) {
  Win32Clipboard().SetText(text);
}

std::string Win32Clipboard::Text() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* data = static_cast<const wchar_t*>(GlobalLock(memory))) {
      // A text of the clipboard ends at its first null, within the memory it was given.
      const std::size_t most = GlobalSize(memory) / sizeof(wchar_t);
      std::size_t length = 0;
      while (length < most && data[length] != L'\0') ++length;
      text = Utf8(std::wstring(data, length));
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return text;
}

void Win32Clipboard::SetText(std::string_view text) {
  const std::wstring wide = WithCrLf(ToWide(text));
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* data = GlobalLock(memory)) {
      std::memcpy(data, wide.c_str(), bytes);
      GlobalUnlock(memory);
      if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

bool UnderProgramFiles(const std::string& path) {
  const std::wstring target = Normalized(ToWide(path), true);
  // The system names both folders in its environment; the shell is asked where it does not.
  for (const auto& [variable, folder] : {std::pair{L"ProgramFiles", CSIDL_PROGRAM_FILES},
                                         std::pair{L"ProgramFiles(x86)", CSIDL_PROGRAM_FILESX86}}) {
    std::wstring base = Environment(variable);
    if (base.empty()) base = ShellFolder(folder);
    if (base.empty()) continue;
    const std::wstring prefix = Normalized(base, true);
    if (prefix.size() > 1 && target.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

bool Win32Files::WriteReplacing(const std::string& path, std::string_view bytes) {
  if (UnderProgramFiles(path)) return false;
  return disk_.WriteReplacing(path, bytes);
}

bool Win32Files::DirWritable(const std::string& dir) {
  return !UnderProgramFiles(dir) && disk_.DirWritable(dir);
}

}  // namespace kestrane::win32
