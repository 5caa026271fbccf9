// The browser program: the calculator's windows in the page, its ports the browser's.
#include "frontends/web/shipped_config.h"
#include "frontends/web/web_binding.h"
#include "frontends/web/web_ports.h"
#include "window/calc_state.h"
#include "window/kestrane_app.h"

int main() {
  using namespace kestrane;
  web::BrowserPage page;
  web::WebClipboard clipboard;
  web::WebDialogs dialogs;
  web::WebSystem system(clipboard);
  web::WebFiles files{std::string(web::kShippedConfig)};
  web::WebEditor editor;
  page.SetOther([&editor](const web::PageEvent& event) { return editor.OnPageEvent(event); });
  Platform platform{dialogs, system, files, editor};

  KestraneApp calculator(platform);
  web::WebBinding binding(calculator.model(), page, clipboard);
  dialogs.SetBinding(binding);
  const bool manual = web::BrowserPage::ManualClock();
  if (!manual) binding.PaceTicks([&calculator] { return StateFingerprint(calculator.state()); });
  binding.Start();
  calculator.Start();
  // The first tick before the window is first mirrored: it opens on the results, its elements
  // made and laid out once with them.
  if (!manual && calculator.Running()) binding.TimerTick();
  binding.Sync();
  if (!files.storageUsable() && calculator.Running()) {
    dialogs.MessageBox(
        "This browser does not let the page keep the settings (a private window, or its "
        "storage is full).\nThe calculator runs on the settings it ships with; changes to "
        "them are not kept.",
        kMsgExclamation, "Kestrane");
  }
  binding.Pump([&binding, &calculator] { return binding.mainClosed() || !calculator.Running(); });
  binding.Sync();
  web::BrowserPage::Ended();
  return 0;
}
