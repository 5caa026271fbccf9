// Timing marks of the desktop program, for measuring it from outside (tests/bench). With
// KESTRANE_TRACE=1 in the environment each mark is one line on the standard error:
//
//     kestrane-trace <monotonic clock, ns> <what> <name> [<text>]
//
//     paint  Dizav          the first paint of a window (once per window), followed by
//     place  V 8 22 132 21  the place of each named widget in its window (x y width height)
//     key    V              a key press has reached the binding of a control
//     label  VDL 0.54       a label is painted with a text other than the one it last showed
//     clock  rest | run     the tick clock stops after a tick that changed nothing, or restarts
//
// Off by default: then every mark costs the test of one flag read at start-up.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace kestrane::trace {

bool Enabled();
void Mark(const char* what, const QString& name, const QString& text = QString());
// The paint of a window or of a label, marked as above; call only when Enabled().
void WindowPainted(const QWidget& window);
void LabelPainted(const QLabel& label);

}  // namespace kestrane::trace
