// Helpers over the Win32 window API shared by the editor port and the window probe: UTF-8 and
// UTF-16 texts, finding a window by its title, and reading an edit control of another process.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// A macro of windows.h with the name of an operation of the Dialogs port.
#undef MessageBox

#include <optional>
#include <string>
#include <string_view>

namespace kestrane::win32 {

// UTF-8 to UTF-16; nothing when the text is not UTF-8.
std::optional<std::wstring> Wide(std::string_view utf8);
// UTF-16 to UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string Utf8(std::wstring_view wide);

// The title of a window, read without sending it a message (a hung window cannot stall a
// search).
std::wstring TitleOf(HWND window);

// The visible top-level window titled exactly `title`, else the first visible top-level window
// whose title begins with it (in the order from top to bottom); nullptr when there is none.
HWND FindTitledWindow(std::wstring_view title);

// The edit control in which the window's document is typed (a child of class "Edit", or a rich
// edit control); nullptr when it has none.
HWND EditControlOf(HWND window);

// The text of an edit control, which may belong to another process; nothing when the control
// does not answer.
std::optional<std::wstring> ReadControlText(HWND control);

// Line breaks as "\n": CR LF, a lone CR and a lone LF each become one LF.
std::wstring WithLineFeeds(std::wstring_view text);

// How long to wait for another process's window to answer a message, in milliseconds.
inline constexpr UINT kAnswerTimeoutMs = 2000;

}  // namespace kestrane::win32
