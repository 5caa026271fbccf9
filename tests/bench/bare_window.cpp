// The yardsticks of the desktop benchmark (desktop_bench.sh): a bare Qt window of a given client
// size, with an idle 50 ms clock when built with KESTRANE_BARE_CLOCK, or none; built with
// KESTRANE_BARE_LABEL it shows one line of text (the start-up of fonts and text that any window
// with a caption pays). With KESTRANE_TRACE set it marks its first paint on the standard error
// as the calculator does ("kestrane-trace <monotonic ns> paint Bare").
// Usage: kestrane_bare_window [WIDTH HEIGHT]
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class BareWindow final : public QWidget {
 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!painted_ && std::getenv("KESTRANE_TRACE") != nullptr) {
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      std::fprintf(stderr, "kestrane-trace %lld paint Bare\n",
                   static_cast<long long>(
                       std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    }
    painted_ = true;
    QWidget::paintEvent(event);
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int width = argc > 2 ? std::atoi(argv[1]) : 583;
  const int height = argc > 2 ? std::atoi(argv[2]) : 344;
  BareWindow window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.setFixedSize(width, height);
#ifdef KESTRANE_BARE_LABEL
  QLabel label(QStringLiteral("Voltage drop 0.54 V"), &window);
  label.move(8, 8);
#endif
  window.show();
#ifdef KESTRANE_BARE_CLOCK
  QTimer clock;
  clock.setInterval(50);
  QObject::connect(&clock, &QTimer::timeout, [] {});
  clock.start();
#endif
  return QApplication::exec();
}
