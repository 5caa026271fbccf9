// What the Windows front end shares between its files: the system headers, texts in UTF-16,
// twips in pixels at the screen's DPI, colours and the design faces.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Macros of windows.h with the names of operations of the ports and the model.
#undef MessageBox
#undef CreateWindow

#include <string>
#include <string_view>
#include <vector>

#include "frontends/editors/win32/win32_windows.h"
#include "platform/form_model.h"

namespace kestrane::win32 {

// UTF-8 to UTF-16 (an invalid byte becomes U+FFFD); back with Utf8 (win32_windows.h).
std::wstring ToWide(std::string_view utf8);
// The windows that a modal box or form disabled take input again (those still there).
void EnableAgain(std::vector<HWND>& windows);
// Line breaks "\n" as the system's "\r\n", and back.
std::wstring WithCrLf(std::wstring_view text);
std::wstring WithoutCr(std::wstring_view text);

// The dots per inch the windows are laid out at: those of the screen the program starts on (96
// when unknown), until a window is moved onto a screen of other dots per inch (WM_DPICHANGED).
int ScreenDpi();
void SetScreenDpi(int dpi);
// Twips (1/1440 inch) to pixels at that DPI, and back.
int TwipsToPixels(double twips);
double PixelsToTwips(double pixels);

// A colour of the model (blue-green-red, or a system colour from 0x80000000 up) as a COLORREF.
COLORREF ToColorRef(Color color);
// A solid brush of that colour, kept for the life of the program.
HBRUSH BrushOf(COLORREF color);

// The face of the design at a size and weight: "MS Sans Serif" where the system has it, else
// the face of the system's dialogs. Kept for the life of the program.
HFONT DesignFont(float pointSize, bool bold);

}  // namespace kestrane::win32
