// The bare window of the Windows benchmark: one top-level window with one label, of the client
// size given (the calculator's), that marks its first paint as the calculator does
// (KESTRANE_TRACE=1, frontends/win32/trace.h). Nothing else: no clock, no menu.
// Usage: bench_bare_window.exe WIDTH HEIGHT   (client size in pixels)
#include <cstdlib>

#include "frontends/win32/trace.h"

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      if (kestrane::win32::trace::Enabled()) kestrane::win32::trace::WindowPainted("Bare");
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const int width = __argc > 2 ? std::atoi(__argv[1]) : 579;
  const int height = __argc > 2 ? std::atoi(__argv[2]) : 329;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"KestraneBareWindow";
  RegisterClassExW(&windowClass);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT outer{0, 0, width, height};
  AdjustWindowRect(&outer, style, FALSE);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Bare window", style, CW_USEDEFAULT,
                                CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                nullptr, nullptr, instance, nullptr);
  HWND label = CreateWindowExW(0, L"STATIC", L"Voltage drop (Vd)", WS_CHILD | WS_VISIBLE, 8, 8, 200,
                               16, window, nullptr, instance, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  ShowWindow(window, SW_SHOWNORMAL);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
