// The desktop calculator: the Qt ports, the calculator's windows and their binding to widgets.
#include <QApplication>
#include <QStyleFactory>

#include "frontends/qt/form_binding.h"
#include "frontends/qt/qt_ports.h"
#include "platform/disk_files.h"
#include "window/kestrane_app.h"

#if KESTRANE_HAVE_X11
#include "frontends/editors/x11/x11_editor.h"
#endif

namespace {

#if KESTRANE_HAVE_X11
using DesktopEditor = kestrane::x11::X11Editor;
#else
// Where no desktop editor is built in, pasting reports that the editor cannot be started.
class UnavailableEditor final : public kestrane::Editor {
 public:
  bool Start(std::string_view) override { return false; }
  bool Activate(std::string_view) override { return false; }
  bool Send(std::string_view) override { return false; }
};
using DesktopEditor = UnavailableEditor;
#endif

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrane"));
  // The classic 3-D look: frame captions sit in the frame's border, as the layout expects.
  if (QStyleFactory::keys().contains(QStringLiteral("Windows"), Qt::CaseInsensitive)) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  }
  QApplication::setQuitOnLastWindowClosed(false);

  kestrane::QtDialogs dialogs;
  kestrane::QtSystem system;
  kestrane::DiskFiles files;
  DesktopEditor editor;
  kestrane::Platform platform{dialogs, system, files, editor};

  kestrane::KestraneApp calculator(platform);
  kestrane::FormBinding binding(calculator.model());
  dialogs.SetBeforeModal([&binding] { binding.Sync(); });
  binding.SetOnMainClosed([] { QCoreApplication::quit(); });
#ifndef KESTRANE_PLAIN_TICKS  // the benchmark's comparison build keeps the plain 50 ms clock
  binding.PaceTicks([&calculator] { return kestrane::StateFingerprint(calculator.state()); });
#endif
  binding.Start();

  calculator.Start();
  binding.Sync();
  if (!calculator.Running()) return 0;
  // The first tick before the window's first paint: it opens on the results, not on the
  // placeholders of the design.
  binding.TimerTick();
  return QApplication::exec();
}
