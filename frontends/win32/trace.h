// Timing marks of the Windows program, for measuring it from outside (tests/win32/bench). With
// KESTRANE_TRACE=1 in the environment each mark is one line on the standard error, as the Linux
// program writes them:
//
//     kestrane-trace <performance counter, ns> <what> <name> [<text>]
//
//     paint  Dizav      the first paint of a window (once per window)
//     key    V          a key press has reached the binding of a control
//     label  VDL 0.54   a label is painted with a text other than the one it last showed
//     clock  rest | run the tick clock stops after a tick that changed nothing, or restarts
//
// Off by default: then every mark costs the test of one flag read at start-up.
#pragma once

#include <string_view>

#include "frontends/win32/win32_common.h"

namespace kestrane::win32::trace {

bool Enabled();
// The performance counter in nanoseconds: the clock of the marks.
long long Now();
void Mark(std::string_view what, std::string_view name, std::string_view text = {});
// The paint of a window (marked once) or of a label (marked when its text changed); call only
// when Enabled().
void WindowPainted(std::string_view name);
void LabelPainted(HWND label, std::string_view name);

}  // namespace kestrane::win32::trace
