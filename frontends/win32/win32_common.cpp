#include "frontends/win32/win32_common.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>

namespace kestrane::win32 {

std::wstring ToWide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

void EnableAgain(std::vector<HWND>& windows) {
  for (HWND window : windows) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  windows.clear();
}

std::wstring WithCrLf(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
    out += text[i];
  }
  return out;
}

std::wstring WithoutCr(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (c != L'\r') out += c;
  }
  return out;
}

namespace {

int& LayoutDpi() {
  static int dpi = [] {
    // GetDpiForSystem where the system has it (Windows 10 1607 and later); the device context's
    // logical DPI otherwise.
    using GetDpiForSystemFn = UINT(WINAPI*)();
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
      auto proc = reinterpret_cast<GetDpiForSystemFn>(
          reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem")));
      if (proc != nullptr) {
        const UINT value = proc();
        if (value > 0) return static_cast<int>(value);
      }
    }
    HDC screen = GetDC(nullptr);
    const int value = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
  }();
  return dpi;
}

}  // namespace

int ScreenDpi() {
  return LayoutDpi();
}

void SetScreenDpi(int dpi) {
  if (dpi > 0) LayoutDpi() = dpi;
}

int TwipsToPixels(double twips) {
  return static_cast<int>(std::lround(twips * ScreenDpi() / 1440.0));
}

double PixelsToTwips(double pixels) {
  return pixels * 1440.0 / ScreenDpi();
}

COLORREF ToColorRef(Color color) {
  // Blue-green-red values are COLORREFs already; system colours are GetSysColor indexes.
  if ((color & 0x80000000u) == 0) return static_cast<COLORREF>(color & 0xFFFFFFu);
  const int index = static_cast<int>(color & 0xFFu);
  const COLORREF system = GetSysColor(index);
  // The design sets its fields and panels apart from the window on the scroll bars' grey. A
  // flat scheme that gives the scroll bars the windows' own white would merge them with what
  // lies around: they keep the grey of the standard scheme there.
  if (index == COLOR_SCROLLBAR && system == GetSysColor(COLOR_WINDOW)) return RGB(200, 200, 200);
  return system;
}

HBRUSH BrushOf(COLORREF color) {
  static std::map<COLORREF, HBRUSH> brushes;
  const auto it = brushes.find(color);
  if (it != brushes.end()) return it->second;
  HBRUSH brush = CreateSolidBrush(color);
  brushes.emplace(color, brush);
  return brush;
}

namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool Installed(const wchar_t* face) {
  bool found = false;
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The design's face, else its TrueType successor, which Windows has where the bitmap face is
// gone; else a narrow face of the same kind (as a system without either may have), so that
// captions fit the places designed for them; the system's dialog face last.
const std::wstring& DesignFace() {
  static const std::wstring face = []() -> std::wstring {
    for (const wchar_t* candidate :
         {L"MS Sans Serif", L"Microsoft Sans Serif", L"Nimbus Sans Narrow",
          L"Liberation Sans Narrow", L"Arial Narrow", L"DejaVu Sans Condensed"}) {
      if (Installed(candidate)) return candidate;
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) &&
        metrics.lfMessageFont.lfFaceName[0] != L'\0') {
      return std::wstring(metrics.lfMessageFont.lfFaceName);
    }
    return std::wstring(L"MS Shell Dlg");
  }();
  return face;
}

// The width (lfWidth) that condenses a face wider than the design's to its width: captions of
// the kind the windows show take about 0.39 of the pixel size per character in the design
// face. 0 keeps the face's own width (the design face itself, or one as narrow).
LONG CondensedWidth(const std::wstring& face, LONG height) {
  if (face == L"MS Sans Serif" || face == L"Microsoft Sans Serif") return 0;
  static constexpr double kDesignMeanWidth = 0.39;
  static constexpr wchar_t kSample[] = L"Voltage (U) (Phase to Phase) 1,234.5 A - 0.0032 sq.in";
  LOGFONTW probe{};
  probe.lfHeight = height;
  probe.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(probe.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&probe);
  if (font == nullptr) return 0;
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  SIZE extent{};
  const int length = static_cast<int>(std::size(kSample)) - 1;
  const bool measured = GetTextMetricsW(screen, &metrics) != 0 &&
                        GetTextExtentPoint32W(screen, kSample, length, &extent) != 0;
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  if (!measured || extent.cx <= 0 || metrics.tmAveCharWidth <= 0) return 0;
  const double pixels = static_cast<double>(-height);
  const double mean = static_cast<double>(extent.cx) / length;
  if (mean <= kDesignMeanWidth * pixels) return 0;
  return std::max<LONG>(1, std::lround(metrics.tmAveCharWidth * kDesignMeanWidth * pixels / mean));
}

}  // namespace

HFONT DesignFont(float pointSize, bool bold) {
  static std::map<std::tuple<int, bool, int>, HFONT> fonts;
  const int quarterPoints = static_cast<int>(std::lround(pointSize * 4));
  const auto key = std::make_tuple(quarterPoints, bold, ScreenDpi());
  const auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  LOGFONTW font{};
  font.lfHeight = -static_cast<LONG>(std::lround(pointSize * ScreenDpi() / 72.0));
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  // The design face is a bitmap face, drawn in whole pixels. A scalable face smoothed at the
  // small sizes of the windows reads pale (its strokes are thinner than a pixel): below
  // kSmoothFrom pixels it is drawn unsmoothed, in the full colour of its text.
  constexpr LONG kSmoothFrom = 20;
  font.lfQuality = -font.lfHeight < kSmoothFrom ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
  const std::wstring& face = DesignFace();
  wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  font.lfWidth = CondensedWidth(face, font.lfHeight);
  HFONT handle = CreateFontIndirectW(&font);
  fonts.emplace(key, handle);
  return handle;
}

}  // namespace kestrane::win32
