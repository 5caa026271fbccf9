// kestrane-script: runs the calculator from a plain-text script without any window system and
// prints what a user would see.
#pragma once

#include <functional>
#include <iosfwd>

#include "platform/ports.h"

namespace kestrane::script {

// Exit statuses of a run.
inline constexpr int kAllHeld = 0;           // every expect held
inline constexpr int kExpectFailed = 1;      // at least one expect failed
inline constexpr int kScriptError = 2;       // the script is wrong; it stopped at that line
inline constexpr int kCalculatorFailed = 3;  // the program itself failed; it stopped there

// Runs the script read from `in` against a fresh calculator in fresh temporary folders, which
// are removed before it returns. Dumps, failed expects, script errors and failures of the
// calculator go to `out`; a run that cannot be set up at all, or a failure outside any line, is
// reported on `err`. Returns the exit status.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);

// The platform that the calculator is given, made from the driver's own stand-ins (which it
// must reach for everything it does not change, as the dump reads them). Lets a test put a
// failing stand-in in between to see how a fault of the program is reported.
using PlatformWrapper = std::function<Platform(const Platform& standIns)>;
int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              const PlatformWrapper& wrapper);

}  // namespace kestrane::script
