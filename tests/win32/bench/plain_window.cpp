// The floor of the Windows benchmark: the calculator's window with its own controls and nothing
// behind them. The form model of the windows' design, bound to Win32 windows by the Windows
// program's own binding: the same kinds of control at the same places with the design's
// captions, the same font, the same menu bar and, by kestrane.rc, the same manifest and icon.
// No calculator: no configuration read, no handlers, no clock, no ports. It marks its first
// paint as the calculator does (KESTRANE_TRACE=1, frontends/win32/trace.h).
// Usage: bench_plain_window.exe
#include "frontends/win32/form_binding.h"
#include "platform/form_model.h"
#include "window/forms.h"
// After windows.h (form_binding.h).
#include <commctrl.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof classes;
  classes.dwICC = ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES;
  InitCommonControlsEx(&classes);

  kestrane::FormModel model(kestrane::KestraneForms());
  kestrane::win32::FormBinding binding(model);
  binding.SetOnMainClosed([] { PostQuitMessage(0); });
  binding.Start();
  binding.StopClock();
  model["Dizav"].Show();
  binding.Sync();

  binding.RunMessages();
  return 0;
}
