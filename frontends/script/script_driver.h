// kestrane-script: runs the calculator from a plain-text script without any window system and
// prints what a user would see.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "frontends/script/json.h"
#include "frontends/script/script_line.h"
#include "platform/ports.h"

namespace kestrane {
class Form;
class FormModel;
class KestraneApp;
}  // namespace kestrane

namespace kestrane::script {

class ScriptDialogs;
class ScriptEditor;

// Exit statuses of a run.
inline constexpr int kAllHeld = 0;           // every expect held
inline constexpr int kExpectFailed = 1;      // at least one expect failed
inline constexpr int kScriptError = 2;       // the script is wrong; it stopped at that line
inline constexpr int kCalculatorFailed = 3;  // the program itself failed; it stopped there

// The value of an `expect` line: a quoted text, a number, true, false or null; nothing for
// any other word.
std::optional<Json> ExpectedValue(const Word& word);

// Whether a timer of a loaded window runs. A tick while none runs does nothing, and then no
// handler can start one: the ticks left of a `tick` change nothing either.
bool AnyTimerRuns(const FormModel& model);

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

// What the source of a run's lines sees before it gives the next line: the program as the
// lines so far left it.
struct RunView {
  const KestraneApp* app = nullptr;  // null until the program starts
  // Windows shown modally whose handlers wait for this line (events reach only the innermost).
  int modalDepth = 0;
  const Form* modal = nullptr;  // the innermost of them
  const ScriptDialogs* dialogs = nullptr;
  const ScriptEditor* editor = nullptr;
  std::string programDir;     // the run's program directory
  std::string userConfigDir;  // the per-user configuration folder (it may not exist yet)
};

// Gives the next line of a script (without its line end), or nothing at the end of the
// script. It is asked before every line, also while a modal window waits for the user's
// events inside a handler, and once more when the run's last line has run.
using LineSource = std::function<std::optional<std::string>(const RunView& view)>;

// Runs the lines that `source` gives, exactly as RunScript runs the lines of a stream.
int RunScriptLines(const LineSource& source, std::ostream& out, std::ostream& err,
                   const PlatformWrapper& wrapper = PlatformWrapper());

}  // namespace kestrane::script
