/*
 * Prints timing marks to standard error while an environment variable turns them on. The two paint
 * functions remember in static tables what they have already seen, so repeated paints stay silent,
 * and they hand whatever is new to Mark, which stamps it with the time and writes the line.
 */
#include "frontends/qt/trace.h"

#include <QLabel>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace kestrane::trace {

bool Enabled() {
  // Unset, empty and exactly "0" mean off; any other value, even "false", means on. The static is
  // initialised once, so later changes to the environment have no effect.
  static const bool enabled = [] {
    const char* value = std::getenv("KESTRANE_TRACE");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
  }();
  return enabled;
}

void Mark(const char* what, const QString& name, const QString& text) {
  if (!Enabled()) return;
  // The steady clock is CLOCK_MONOTONIC, the clock that a launcher reads before it starts us.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  // A null text also drops the space before it.
  std::fprintf(stderr, "kestrane-trace %lld %s %s%s%s\n", ns, what, qUtf8Printable(name),
               text.isNull() ? "" : " ", qUtf8Printable(text));
}

void WindowPainted(const QWidget& window) {
  static std::unordered_set<const QWidget*> painted;
  if (!painted.insert(&window).second) return;
  Mark("paint", window.objectName());
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->objectName().isEmpty()) continue;
    // Mapping to the window gives nested widgets window coordinates instead of ones relative to
    // their parent.
    const QRect r(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    Mark("place", widget->objectName(),
         QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
  }
}

void LabelPainted(const QLabel& label) {
  static std::unordered_map<const QLabel*, QString> shown;
  // Inserts only for a label not seen before, so a first paint is marked even when its text is
  // empty.
  auto [it, added] = shown.try_emplace(&label, label.text());
  if (!added) {
    if (it->second == label.text()) return;
    it->second = label.text();
  }
  Mark("label", label.objectName(), label.text());
}

}  // namespace kestrane::trace
