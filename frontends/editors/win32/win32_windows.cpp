#include "frontends/editors/win32/win32_windows.h"

#include <cwctype>
#include <vector>

namespace kestrane::win32 {

std::optional<std::wstring> Wide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), n);
  return out;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring TitleOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
  const int n = GetWindowTextW(window, title.data(), length + 1);
  title.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return title;
}

namespace {

struct TitleSearch {
  std::wstring_view title;
  HWND exact = nullptr;
  HWND prefix = nullptr;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<TitleSearch*>(param);
  if (!IsWindowVisible(window)) return TRUE;
  const std::wstring title = TitleOf(window);
  if (title == search.title) {
    search.exact = window;
    return FALSE;
  }
  if (search.prefix == nullptr && title.starts_with(search.title)) search.prefix = window;
  return TRUE;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  const int n = GetClassNameW(window, name, 64);
  std::wstring out(name, n > 0 ? static_cast<std::size_t>(n) : 0);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

BOOL CALLBACK MatchEdit(HWND window, LPARAM param) {
  auto& found = *reinterpret_cast<std::vector<HWND>*>(param);
  const std::wstring name = ClassOf(window);
  if (name == L"edit" || name.starts_with(L"richedit")) found.push_back(window);
  return TRUE;
}

// A message to a window of another process, given up after kAnswerTimeoutMs.
std::optional<LRESULT> Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                           &result)) {
    return std::nullopt;
  }
  return static_cast<LRESULT>(result);
}

std::optional<std::size_t> ControlTextLength(HWND control) {
  const std::optional<LRESULT> length = Ask(control, WM_GETTEXTLENGTH, 0, 0);
  if (!length || *length < 0) return std::nullopt;
  return static_cast<std::size_t>(*length);
}

}  // namespace

HWND FindTitledWindow(std::wstring_view title) {
  const std::wstring exact(title);
  HWND window = FindWindowW(nullptr, exact.c_str());
  if (window != nullptr && IsWindowVisible(window)) return window;
  // Hidden windows are passed over: a window that is still being set up cannot take the keys.
  TitleSearch search{title};
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.exact != nullptr ? search.exact : search.prefix;
}

HWND EditControlOf(HWND window) {
  std::vector<HWND> found;
  EnumChildWindows(window, MatchEdit, reinterpret_cast<LPARAM>(&found));
  for (HWND child : found) {
    if (ClassOf(child) == L"edit") return child;
  }
  return found.empty() ? nullptr : found.front();
}

std::optional<std::wstring> ReadControlText(HWND control) {
  // The text may grow between the two questions: ask again with room for it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<std::size_t> length = ControlTextLength(control);
    if (!length) return std::nullopt;
    std::wstring text(*length + 64, L'\0');
    const std::optional<LRESULT> copied =
        Ask(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (!copied || *copied < 0) return std::nullopt;
    const auto n = static_cast<std::size_t>(*copied);
    if (n + 1 < text.size()) {
      text.resize(n);
      return text;
    }
  }
  return std::nullopt;
}

std::wstring WithLineFeeds(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r') {
      out.push_back(L'\n');
      if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace kestrane::win32
