// The Windows calculator: the Win32 ports, the calculator's windows and their binding to Win32
// windows and controls.
#include "frontends/editors/win32/win32_editor.h"
#include "frontends/win32/form_binding.h"
#include "frontends/win32/win32_common.h"
#include "frontends/win32/win32_ports.h"
#include "platform/disk_files.h"
#include "window/calc_state.h"
#include "window/kestrane_app.h"
// After windows.h (win32_common.h).
#include <commctrl.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof classes;
  classes.dwICC = ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES;
  InitCommonControlsEx(&classes);

  kestrane::win32::Win32Dialogs dialogs;
  kestrane::win32::Win32System system;
  kestrane::win32::Win32Files files;
  kestrane::win32::Win32Editor editor;
  kestrane::Platform platform{dialogs, system, files, editor};

  kestrane::KestraneApp calculator(platform);
  kestrane::win32::FormBinding binding(calculator.model());
  dialogs.SetBeforeModal([&binding] { binding.Sync(); });
  binding.SetOnMainClosed([] { PostQuitMessage(0); });
  binding.PaceTicks([&calculator] { return kestrane::StateFingerprint(calculator.state()); });
  binding.Start();

  calculator.Start();
  binding.Sync();
  if (!calculator.Running()) return 0;
  // The first tick before the window's first paint: it opens on the results, not on the
  // placeholders of the design.
  binding.TimerTick();

  binding.RunMessages();
  return 0;
}
