// kestrane-script: runs the calculator from a plain-text script without any window system and
// prints what a user would see.
#pragma once

#include <iosfwd>

namespace kestrane::script {

// Exit statuses of a run.
inline constexpr int kAllHeld = 0;       // every expect held
inline constexpr int kExpectFailed = 1;  // at least one expect failed
inline constexpr int kScriptError = 2;   // the script is wrong; it stopped at that line

// Runs the script read from `in` against a fresh calculator in fresh temporary folders, which
// are removed before it returns. Dumps, failed expects and script errors go to `out`; a run
// that cannot be set up at all is reported on `err`. Returns the exit status.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kestrane::script
