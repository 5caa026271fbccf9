// Random scenario lines over every window and control of the calculator, run by the scenario
// driver itself, with the invariants a user relies on checked after each line: no non-finite
// number in the record or anywhere the program writes, the wire index inside the selected
// material's list, "  14 AWG" in the copper list exactly once and never in the aluminium list,
// the motor row inside its table, the load current equal to what the current field shows, one
// option selected per group, at most one driver timer running, no tick while a modal window or
// box is open, and a configuration file that always reads back. A failing seed is shrunk to the
// shortest script that still breaks the same invariant and printed in the scenario format.
//
// KESTRANE_SOAK_EVENTS sets the events per seed, KESTRANE_SOAK_SEEDS the seeds ("1,2,3" or a
// range "1-40"), for longer runs by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "engine/number_text.h"
#include "frontends/script/script_driver.h"
#include "frontends/script/script_line.h"
#include "frontends/script/script_ports.h"
#include "window/kestrane_app.h"

namespace kestrane {
namespace {

using script::RunView;

// ---- texts ----

const std::string kTexts[] = {
    "",
    ".",
    "-",
    "+",
    "1e",
    "1e308",
    "-1e308",
    "1e309",
    "1e-400",
    "nan",
    "NaN",
    "inf",
    "-inf",
    "Infinity",
    "0",
    "-0",
    "0.5",
    "0.05",
    "1",
    "10",
    "120",
    "208",
    "480",
    "600",
    "27600",
    "30000",
    "999999",
    "1000000",
    "1e12",
    "999999999999",
    "-480",
    "1,500",
    "1,,5",
    "12abc",
    "  7  ",
    "9999",
    "10000",
    "1e-300",
    "4.9e-324",
    "3.598",
    "0x1p3",
    "½",
    "١٢٣",
    "abc",
    "information",
    "5\t",
    "\"",
    "\\",
    std::string(300, '9'),
    "0." + std::string(200, '0') + "1",
};

// "inf", "nan" or "infinity" as a word of its own ("information" is fine), in any case.
std::vector<std::string> NonFiniteWords(std::string_view text) {
  std::vector<std::string> found;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!std::isalpha(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
    if (end - i == 3 || end - i == 8) {
      std::string word(text.substr(i, end - i));
      for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (word == "inf" || word == "nan" || word == "infinity") found.push_back(word);
    }
    i = end;
  }
  return found;
}

// Half a unit of the last digit of a number's text ("11.12": 0.005, "1,234": 0.5, "1E-09":
// 5E-10); 0 for a text that is no number.
double HalfLastDigit(std::string_view text) {
  if (!IsNumericText(text)) return 0;
  const std::size_t e = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string_view::npos ? 0 : int(mantissa.size() - point - 1);
  const int exponent =
      e == std::string_view::npos ? 0 : std::atoi(std::string(text.substr(e + 1)).c_str());
  return 0.5 * std::pow(10.0, exponent - decimals);
}

std::string NameOf(const Control& c) {
  if (c.form().name() == "Dizav") return std::string(c.name());
  return std::string(c.form().name()) + "." + std::string(c.name());
}

// What the user put into the program with a line, which the program may show back.
struct Step {
  Step(std::string line, std::string field = "", std::string typed = "")
      : line(std::move(line)), field(std::move(field)), typed(std::move(typed)) {}
  std::string line;
  std::string field;  // the field that `text` or `type` wrote into
  std::string typed;  // what was written there, or the answer of a prompt
};

struct Failure {
  std::string invariant;  // the broken invariant (what a shrunk script must break again)
  std::string detail;
};

// ---- the invariants ----

// Checks the program after each line. One per run: it remembers what the user typed.
class Invariants {
 public:
  // The words of the file the run starts with are the user's, like answers to prompts.
  explicit Invariants(std::string initialConfig) : initialConfig_(std::move(initialConfig)) {
    for (std::string& w : NonFiniteWords(initialConfig_)) answerWords_.insert(w);
  }

  // Notes what the line about to run puts into the program.
  void Note(const Step& step) {
    if (!step.field.empty()) {
      userWords_[step.field].insert(step.typed);
      // What the user types may be cut to the field's length, and the program copies it into
      // its record and report: the user's words are theirs wherever they show.
      for (std::string& w : NonFiniteWords(step.typed)) answerWords_.insert(w);
      std::string lower = step.typed;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      for (const char* cut : {"inf", "nan"}) {
        if (lower.find(cut) != std::string::npos) answerWords_.insert(cut);
      }
    } else if (step.line.starts_with("config ")) {
      initialConfig_ = step.typed;
      for (std::string& w : NonFiniteWords(step.typed)) answerWords_.insert(w);
    } else if (step.line.starts_with("answer ")) {
      for (std::string& w : NonFiniteWords(step.typed)) answerWords_.insert(w);
    }
    lastLine_ = step.line;
  }

  std::optional<Failure> Check(const RunView& view) {
    if (view.app == nullptr || !view.app->Running()) return std::nullopt;
    const KestraneApp& app = *view.app;
    const FormModel& model = app.model();
    const CalcState& s = app.state();

    // The folders of the run are the system's names, with random letters that may spell "NaN";
    // the program shows them in its record and its messages.
    for (const std::string* dir : {&view.programDir, &view.userConfigDir}) {
      for (std::string& w : NonFiniteWords(*dir)) answerWords_.insert(w);
    }

    // Words that fields the user typed into have held: the program copies them into its
    // record, its report and its captions (pieces typed one after another may spell any word).
    for (const auto& [field, typed] : userWords_) {
      if (const Control* c = FindControl(model, field)) {
        for (std::string& word : NonFiniteWords(c->text())) fieldWords_.insert(word);
      }
    }
    for (const auto& [name, value] : DescribeState(s)) {
      if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number))
        return Failure{"finite record", std::string(name) + " is not finite"};
      if (const std::string* text = std::get_if<std::string>(&value)) {
        if (name != "JobName" && Shows(*text, model))
          return Failure{"finite texts", std::string(name) + " holds " + script::QuoteWord(*text)};
      }
    }

    // A modal window takes events inside the handler that opened it, which holds the ticks.
    if (view.modalDepth > 0 && !model.Busy())
      return Failure{"no tick under a modal window", "a modal window is open and ticks run"};
    if (boxOutsideHandler_) return Failure{"no tick under a modal box", *boxOutsideHandler_};

    if (model.revision() != revision_) {
      if (auto failure = CheckWindows(model)) return failure;
      revision_ = model.revision();
    }
    if (auto failure = CheckDialogs(view, model)) return failure;
    if (auto failure = CheckCalculator(model, s, view.modalDepth)) return failure;
    return CheckConfigFile(view, s);
  }

  // The platform's dialogs with a look at the model each time a box opens: a box that a
  // handler or a tick did not open lets ticks run under it.
  script::PlatformWrapper Wrapper() {
    return [this](const Platform& standIns) {
      watched_ = std::make_unique<WatchedDialogs>(standIns.dialogs, *this);
      return Platform{*watched_, standIns.system, standIns.files, standIns.editor};
    };
  }

  void Watch(const KestraneApp* app) { app_ = app; }

 private:
  class WatchedDialogs final : public Dialogs {
   public:
    WatchedDialogs(Dialogs& inner, Invariants& owner) : inner_(inner), owner_(owner) {}
    void MessageBox(std::string_view text, int style, std::string_view title) override {
      Opened("a message box \"" + std::string(title) + "\"");
      inner_.MessageBox(text, style, title);
    }
    std::string InputBox(std::string_view message, std::string_view title,
                         std::string_view defaultAnswer) override {
      Opened("an input box \"" + std::string(title) + "\"");
      return inner_.InputBox(message, title, defaultAnswer);
    }
    void Beep() override { inner_.Beep(); }
    std::optional<std::string> SaveFileName(std::string_view title,
                                            std::string_view suggested) override {
      Opened("a save dialog \"" + std::string(title) + "\"");
      return inner_.SaveFileName(title, suggested);
    }

   private:
    void Opened(const std::string& what) {
      if (owner_.app_ != nullptr && !owner_.app_->model().Busy() && !owner_.boxOutsideHandler_)
        owner_.boxOutsideHandler_ = what + " opened outside every handler";
    }
    Dialogs& inner_;
    Invariants& owner_;
  };

  // Whether a text the program wrote shows a non-finite number: a word that no field the
  // user typed it into, and no answer of the user, holds now.
  bool Shows(std::string_view text, const FormModel& model) const {
    for (const std::string& word : NonFiniteWords(text)) {
      if (answerWords_.contains(word) || fieldWords_.contains(word)) continue;
      bool quoted = false;
      for (const auto& [field, words] : userWords_) {
        if (!words.contains(word)) continue;
        const Control* c = FindControl(model, field);
        for (const std::string& own : NonFiniteWords(c->text())) quoted = quoted || own == word;
      }
      if (!quoted) return true;
    }
    return false;
  }

  static const Control* FindControl(const FormModel& model, const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return model["Dizav"].Find(name);
    return (*model.FindForm(name.substr(0, dot))).Find(name.substr(dot + 1));
  }

  std::optional<Failure> CheckWindows(const FormModel& model) const {
    for (const auto& form : model.forms()) {
      if (!form->loaded()) continue;
      if (Shows(form->caption(), model))
        return Failure{"finite texts", std::string(form->name()) + " is titled " + form->caption()};
      std::map<const Control*, int> selectedPerGroup;
      for (const auto& c : form->controls()) {
        const bool field = c->kind() == ControlKind::TextBox ||
                           c->kind() == ControlKind::ComboBox ||
                           c->kind() == ControlKind::DropDownList;
        if (field) {
          // A field the user typed into holds whatever the keys made of it (pieces typed one
          // after another can spell any word); answers stand where the program puts them.
          // Fields only the program wrote must show numbers.
          if (userWords_.contains(NameOf(*c))) continue;
          for (const std::string& word : NonFiniteWords(c->text())) {
            if (!answerWords_.contains(word))
              return Failure{"finite texts", NameOf(*c) + " holds " + script::QuoteWord(c->text())};
          }
        } else if (Shows(c->caption(), model)) {
          return Failure{"finite texts", NameOf(*c) + " shows " + script::QuoteWord(c->caption())};
        }
        for (const std::string& item : c->items()) {
          if (!NonFiniteWords(item).empty())
            return Failure{"finite texts", NameOf(*c) + " lists " + script::QuoteWord(item)};
        }
        for (const PrintedLine& line : form->printed()) {
          if (Shows(line.text, model))
            return Failure{"finite texts", std::string(form->name()) + " prints " + line.text};
        }
        if (c->kind() == ControlKind::OptionButton && c->value())
          ++selectedPerGroup[c->container()];
      }
      for (const auto& [group, count] : selectedPerGroup) {
        if (count != 1)
          return Failure{"one option per group", std::string(form->name()) + ": a group has " +
                                                     std::to_string(count) + " selected"};
      }
    }
    return std::nullopt;
  }

  std::optional<Failure> CheckDialogs(const RunView& view, const FormModel& model) {
    const auto& messages = view.dialogs->messages();
    for (; messagesSeen_ < messages.size(); ++messagesSeen_) {
      const script::MessageRecord& m = messages[messagesSeen_];
      if (Shows(m.text, model) || Shows(m.title, model))
        return Failure{"finite texts",
                       "a message says " + script::QuoteWord(m.title + ": " + m.text)};
    }
    const auto& prompts = view.dialogs->prompts();
    for (; promptsSeen_ < prompts.size(); ++promptsSeen_) {
      const script::PromptRecord& p = prompts[promptsSeen_];
      if (Shows(p.message, model) || Shows(p.title, model))
        return Failure{"finite texts", "a prompt says " + script::QuoteWord(p.message)};
    }
    const auto& editors = view.editor->editors();
    if (!editors.empty() &&
        (editors.size() != editorsSeen_ || editors.back().text.size() != reportSize_)) {
      editorsSeen_ = editors.size();
      reportSize_ = editors.back().text.size();
      if (Shows(editors.back().text, model))
        return Failure{"finite texts",
                       "the report reads " + script::QuoteWord(editors.back().text)};
    }
    return std::nullopt;
  }

  std::optional<Failure> CheckCalculator(const FormModel& model, const CalcState& s,
                                         int modalDepth) const {
    Form& dizav = model["Dizav"];
    const bool copper = dizav["OptCU"].value();
    const auto& sizes = dizav["ComWS"].items();
    const auto small = std::count(sizes.begin(), sizes.end(), "  14 AWG");
    if (small != (copper ? 1 : 0))
      return Failure{"14 AWG in the copper list only",
                     "the wire list holds 14 AWG " + std::to_string(small) + " times"};
    if (static_cast<int>(sizes.size()) != (copper ? 21 : 20))
      return Failure{"wire list length", std::to_string(sizes.size()) + " sizes"};
    if (s.WireIndex < 0 || s.WireIndex > (copper ? 20 : 19))
      return Failure{"wire index in the list", "WireIndex " + std::to_string(s.WireIndex)};
    const double motor = Val(s.MotorIndex);
    if (motor < 0 || motor > 20)
      return Failure{"motor row in the table", "MotorIndex " + std::to_string(motor)};
    if (dizav["Timer1"].timerEnabled() && dizav["Timer2"].timerEnabled())
      return Failure{"one driver timer", "both driver timers run"};
    // The change handling of A sets the record from its text. A tick that derives the current
    // from the power writes the rounded current into A, and when that leaves the text as it
    // was no change handling runs: the record may then differ from what A shows by less than
    // half a unit of the last digit shown. Inside a modal window the handler that opened it
    // has not finished. Numbers are shown with at most 15 significant digits.
    if (modalDepth == 0) {
      const std::string& a = dizav["A"].text();
      const double shown = a != "." && !a.empty() && IsNumericText(a) ? TextToNumber(a) : 0;
      const double current = Val(s.LoadCurrent);
      // Numbers are shown with at most 15 significant digits.
      const double rounding = HalfLastDigit(a) + std::abs(shown) * 5e-15;
      if (current != shown && !(std::abs(current - shown) <= rounding * (1 + 1e-9))) {
        std::ostringstream detail;
        detail.precision(17);
        detail << "LoadCurrent " << current << " while A shows " << script::QuoteWord(a);
        return Failure{"LoadCurrent is what A shows", detail.str()};
      }
    }
    return std::nullopt;
  }

  std::optional<Failure> CheckConfigFile(const RunView& view, const CalcState& s) const {
    std::set<std::string> paths = {view.programDir + "/KT32.ini"};
    if (!s.Myfilename.empty()) paths.insert(s.Myfilename);
    for (const std::string& path : paths) {
      std::ifstream file(path, std::ios::binary);
      if (!file) continue;
      std::ostringstream bytes;
      bytes << file.rdbuf();
      // The file the run was set up with may be damaged on purpose; what the program writes
      // must read back.
      if (bytes.str() == initialConfig_) continue;
      if (!ParseConfigText(bytes.str()))
        return Failure{"configuration file reads back",
                       path + " holds " + script::QuoteWord(bytes.str())};
    }
    return std::nullopt;
  }

  std::string initialConfig_;
  std::map<std::string, std::set<std::string>> userWords_;
  std::set<std::string> fieldWords_;
  std::set<std::string> answerWords_;
  std::string lastLine_;
  std::uint64_t revision_ = ~std::uint64_t{0};
  std::size_t messagesSeen_ = 0;
  std::size_t promptsSeen_ = 0;
  std::size_t editorsSeen_ = 0;
  std::size_t reportSize_ = 0;
  std::unique_ptr<WatchedDialogs> watched_;
  const KestraneApp* app_ = nullptr;
  std::optional<std::string> boxOutsideHandler_;
};

// ---- running lines ----

struct RunResult {
  std::optional<Failure> failure;
  std::vector<Step> steps;  // the lines that ran (the line that broke an invariant last)
};

// Where the lines of one run come from: a generator, or a list to replay.
using StepSource = std::function<std::optional<Step>(const RunView& view)>;

// The configuration file the run starts with ("" for none), read from its `config` line.
std::string InitialConfig(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (step.line.starts_with("config ")) return step.typed;
  }
  return "";
}

RunResult RunSteps(const StepSource& next, const std::string& initialConfig) {
  RunResult result;
  Invariants invariants(initialConfig);
  const script::LineSource lines = [&](const RunView& view) -> std::optional<std::string> {
    invariants.Watch(view.app);
    if (!result.steps.empty()) {
      result.failure = invariants.Check(view);
      if (result.failure) return std::nullopt;
    }
    std::optional<Step> step = next(view);
    if (!step) return std::nullopt;
    invariants.Note(*step);
    result.steps.push_back(*step);
    return step->line;
  };
  std::ostringstream out;
  std::ostringstream err;
  const int status = script::RunScriptLines(lines, out, err, invariants.Wrapper());
  if (!result.failure && status != script::kAllHeld) {
    // A script error is a fault of the soak's own lines; the calculator failing is one of the
    // program.
    result.failure = Failure{
        status == script::kCalculatorFailed ? "the calculator runs" : "the soak writes valid lines",
        out.str() + err.str()};
  }
  return result;
}

RunResult Replay(const std::vector<Step>& steps) {
  std::size_t at = 0;
  return RunSteps(
      [&](const RunView&) -> std::optional<Step> {
        if (at == steps.size()) return std::nullopt;
        return steps[at++];
      },
      InitialConfig(steps));
}

// Removes lines, in ever smaller runs of neighbours, as long as the same invariant breaks.
std::vector<Step> Shrink(std::vector<Step> steps, const std::string& invariant) {
  const auto stillFails = [&](const std::vector<Step>& candidate) {
    const RunResult r = Replay(candidate);
    return r.failure && r.failure->invariant == invariant;
  };
  for (std::size_t chunk = std::max<std::size_t>(steps.size() / 2, 1);; chunk /= 2) {
    bool removed = true;
    while (removed) {
      removed = false;
      for (std::size_t start = 0; start < steps.size();) {
        std::vector<Step> candidate(steps.begin(), steps.begin() + static_cast<long>(start));
        const std::size_t end = std::min(steps.size(), start + chunk);
        candidate.insert(candidate.end(), steps.begin() + static_cast<long>(end), steps.end());
        if (!candidate.empty() && stillFails(candidate)) {
          steps = std::move(candidate);
          removed = true;
        } else {
          start += chunk;
        }
      }
    }
    if (chunk == 1) break;
  }
  return steps;
}

std::string ScriptOf(const std::vector<Step>& steps, const Failure& failure) {
  std::string script = "# breaks \"" + failure.invariant + "\": " + failure.detail + "\n";
  for (const Step& step : steps) script += step.line + "\n";
  return script;
}

// ---- the generator ----

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // The lines of one run, `budget` events at most; counts the events in `events`.
  std::optional<Step> Next(const RunView& view, long& budget) {
    if (!setUpDone_) return SetUp();
    if (view.app == nullptr) return Step{"start"};
    if (!view.app->Running() || budget <= 0) return std::nullopt;
    --budget;
    if (!pending_.empty()) {
      Step step = pending_.front();
      pending_.erase(pending_.begin());
      return step;
    }
    return Event(view);
  }

  void NewRun() {
    setUpDone_ = false;
    setUp_.clear();
    pending_.clear();
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool OneIn(int n) { return Pick(n) == 0; }

  std::optional<Step> SetUp() {
    if (setUp_.empty()) {
      static const std::string kConfigs[] = {
          "\"NEC\",0,24,7,.1\r\n",
          "\"CEC\",1,8,5,.12\r\n",
          "\"NEC\",1,1,1,1000\r\n",
          "\"XYZ\",5,-3,9,abc\r\n",
          "\"NEC\",0,1e309,7,.1\r\n",
          "\"NEC\",0,24,7,1e309\r\n",
          "\"CEC\",0,nan,7,.1\r\n",
          "",
          "garbage",
      };
      if (!OneIn(5)) {
        const std::string& bytes = kConfigs[Pick(std::size(kConfigs))];
        setUp_.push_back(Step{"config " + script::QuoteWord(bytes), "", bytes});
      }
      if (OneIn(8)) setUp_.push_back(Step{"readonly"});
      if (OneIn(10)) setUp_.push_back(Step{"editor missing"});
      if (OneIn(10)) setUp_.push_back(Step{"editor title " + script::QuoteWord("Notes")});
      setUp_.push_back(Step{"start"});
    }
    Step step = setUp_.front();
    setUp_.erase(setUp_.begin());
    if (setUp_.empty()) setUpDone_ = true;
    return step;
  }

  std::string Text() {
    switch (Pick(3)) {
      case 0:
        return kTexts[Pick(std::size(kTexts))];
      case 1: {
        std::string t;
        if (OneIn(6)) t += OneIn(2) ? "-" : "+";
        const int digits = 1 + Pick(10);
        for (int i = 0; i < digits; ++i) {
          if (i > 0 && OneIn(6)) t += ',';
          t += static_cast<char>('0' + Pick(10));
        }
        if (OneIn(3)) {
          t += '.';
          for (int i = Pick(5); i > 0; --i) t += static_cast<char>('0' + Pick(10));
        }
        if (OneIn(6)) {
          t += OneIn(2) ? 'e' : 'E';
          if (OneIn(2)) t += OneIn(2) ? '-' : '+';
          for (int i = 1 + Pick(3); i > 0; --i) t += static_cast<char>('0' + Pick(10));
        }
        return t;
      }
      default: {
        static const std::vector<std::string> kPieces = {
            "0", "1", "5", "9", ".", ",", "-", "+", "e", "E", " ", "a", "i", "n", "f", "½", "\t"};
        std::string t;
        for (int i = Pick(12); i > 0; --i) t += kPieces[Pick(static_cast<int>(kPieces.size()))];
        return t;
      }
    }
  }

  static bool IsField(const Control& c) {
    return c.kind() == ControlKind::TextBox || c.kind() == ControlKind::ComboBox ||
           c.kind() == ControlKind::DropDownList;
  }

  // Controls of the windows that take events now.
  std::vector<const Control*> Controls(const RunView& view) const {
    std::vector<const Control*> all;
    for (const auto& form : view.app->model().forms()) {
      if (!form->loaded() || (view.modal != nullptr && form.get() != view.modal)) continue;
      for (const auto& c : form->controls()) all.push_back(c.get());
    }
    return all;
  }

  template <typename Wanted>
  const Control* AnyOf(const std::vector<const Control*>& all, Wanted wanted) {
    std::vector<const Control*> some;
    for (const Control* c : all) {
      if (wanted(*c)) some.push_back(c);
    }
    if (some.empty()) return nullptr;
    return some[static_cast<std::size_t>(Pick(static_cast<int>(some.size())))];
  }

  std::optional<Step> Event(const RunView& view) {
    const std::vector<const Control*> all = Controls(view);
    const auto any = [](const Control&) { return true; };
    switch (Pick(20)) {
      case 0:
      case 1:
      case 2:
      case 3:
        if (const Control* c = AnyOf(all, IsField)) {
          const std::string t = Text();
          const std::string verb = OneIn(2) ? "text " : "type ";
          return Step{verb + NameOf(*c) + " " + script::QuoteWord(t), NameOf(*c), t};
        }
        break;
      case 4:
      case 5:
      case 6:
        if (const Control* c = AnyOf(all, any)) {
          // Closing the program ends the run: rarely.
          if ((c->name() == "Stat" && c->form().name() == "Dizav") && !OneIn(50)) break;
          return Step{"click " + NameOf(*c)};
        }
        break;
      case 7:
        if (const Control* c = AnyOf(all, [](const Control& c) { return !c.items().empty(); }))
          return Step{"choose " + NameOf(*c) + " " +
                      std::to_string(Pick(static_cast<int>(c->items().size())))};
        break;
      case 8:
        if (const Control* c =
                AnyOf(all, [](const Control& c) { return c.kind() == ControlKind::SpinButton; }))
          return Step{"spin " + NameOf(*c) + (OneIn(2) ? " up" : " down")};
        break;
      case 9:
      case 10:
        if (const Control* c = AnyOf(all, any)) {
          static const std::string kKeys[] = {
              "up", "down", "0",     "5",       "9",       ".",  ",",      "-",   "e",      "a",
              "1",  "3",    "\" \"", "\"\\r\"", "\"\\t\"", "f1", "escape", "tab", "backtab"};
          return Step{"key " + NameOf(*c) + " " + kKeys[Pick(std::size(kKeys))]};
        }
        break;
      case 11:
        if (const Control* c = AnyOf(all, any)) {
          if (OneIn(4)) return Step{"hover " + std::string(c->form().name())};
          return Step{(OneIn(2) ? "hover " : "focus ") + NameOf(*c)};
        }
        break;
      case 12:
      case 13:
      case 14: {
        static const int kTicks[] = {1, 1, 1, 2, 3, 5, 20};
        const int n = kTicks[Pick(std::size(kTicks))];
        return Step{n == 1 ? "tick" : "tick " + std::to_string(n)};
      }
      case 15:
        if (view.modal == nullptr) {
          // The report asks for a job name first.
          static const std::string kJobs[] = {"Job 7", "", "inf", "A \"quoted\" job",
                                              std::string(80, 'x')};
          pending_.push_back(Step{"click CmdPrint"});
          if (OneIn(4)) return Step{"cancel"};
          const std::string& job = kJobs[Pick(std::size(kJobs))];
          return Step{"answer " + script::QuoteWord(job), "", job};
        }
        break;
      case 16:
        if (OneIn(2)) return Step{"editor close"};
        return Step{"editor rename " +
                    script::QuoteWord(OneIn(2) ? "job.txt - Notepad" : "Untitled")};
      case 17:
        if (view.modal == nullptr) {
          // The configuration dialog: opened, edited with good or bad values, saved or not.
          static const std::string kValues[] = {"24",    "1",   "8",   "0",     "25",   "7",
                                                "5",     "-1",  "0.1", "0.001", "1000", "1001",
                                                "1e309", "abc", "",    "."};
          for (const char* field : {"EffCon.Text1", "EffCon.Text2", "EffCon.Text3"}) {
            if (OneIn(2)) continue;
            const std::string& v = kValues[Pick(std::size(kValues))];
            pending_.push_back(
                Step{"text " + std::string(field) + " " + script::QuoteWord(v), field, v});
          }
          if (OneIn(3)) pending_.push_back(Step{"click EffCon.NECcheck"});
          if (OneIn(3)) pending_.push_back(Step{"click EffCon.System"});
          pending_.push_back(Step{OneIn(3) ? "click EffCon.Command2" : "click EffCon.Command1"});
          return Step{"click Command2"};
        }
        break;
      default:
        // A companion window closed by its close box (the calculator's own very rarely).
        for (const auto& form : view.app->model().forms()) {
          if (!form->loaded() || OneIn(2)) continue;
          if (form->name() == "Dizav" && !OneIn(50)) continue;
          return Step{"close " + std::string(form->name())};
        }
        break;
    }
    return Step{"tick"};
  }

  std::mt19937 random_;
  bool setUpDone_ = false;
  std::vector<Step> setUp_;
  std::vector<Step> pending_;
};

struct SoakOutcome {
  long events = 0;
  std::optional<Failure> failure;
  std::vector<Step> steps;  // the failing run
};

// Runs `events` events from `seed`, run after run, until an invariant breaks.
SoakOutcome Soak(unsigned seed, long events) {
  Generator generator(seed);
  SoakOutcome outcome;
  while (outcome.events < events) {
    long budget = std::min<long>(events - outcome.events, 2000);
    const long start = budget;
    generator.NewRun();
    RunResult run = RunSteps([&](const RunView& view) { return generator.Next(view, budget); }, "");
    outcome.events += start - budget;
    if (run.failure) {
      outcome.failure = run.failure;
      outcome.steps = std::move(run.steps);
      return outcome;
    }
    if (start == budget) ++outcome.events;  // a run ended at once still counts
  }
  return outcome;
}

std::vector<unsigned> Seeds() {
  std::vector<unsigned> seeds = {1, 2, 3, 4, 5};
  if (const char* wanted = std::getenv("KESTRANE_SOAK_SEEDS")) {
    seeds.clear();
    std::string text = wanted;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
      const std::size_t dash = part.find('-');
      if (dash == std::string::npos) {
        seeds.push_back(static_cast<unsigned>(std::stoul(part)));
      } else {
        for (unsigned s = static_cast<unsigned>(std::stoul(part.substr(0, dash)));
             s <= static_cast<unsigned>(std::stoul(part.substr(dash + 1))); ++s)
          seeds.push_back(s);
      }
    }
  }
  return seeds;
}

TEST(WindowSoak, RandomScenarioLinesKeepTheCalculatorsInvariants) {
  long events = 20000;
  if (const char* wanted = std::getenv("KESTRANE_SOAK_EVENTS")) events = std::atol(wanted);
  const std::vector<unsigned> seeds = Seeds();
  ASSERT_FALSE(seeds.empty());
  for (unsigned seed : seeds) {
    const SoakOutcome outcome = Soak(seed, events);
    if (!outcome.failure) {
      // Every event ran: a run that stops early has checked nothing.
      EXPECT_GE(outcome.events, events) << "seed " << seed;
      continue;
    }
    const std::vector<Step> shortest = Shrink(outcome.steps, outcome.failure->invariant);
    const RunResult again = Replay(shortest);
    ADD_FAILURE() << "seed " << seed << " broke \"" << outcome.failure->invariant << "\" after "
                  << outcome.events << " events: " << outcome.failure->detail
                  << "\nshortest script:\n"
                  << ScriptOf(shortest, again.failure.value_or(*outcome.failure));
  }
}

// The run's folders get random names from the system, which may spell "NaN" (seed 26 of a
// long run met "kestrane-program-k2NAN6"); the program shows them, and that is no number of its
// own.
TEST(WindowSoak, FolderNamesThatSpellNanAreNoNumbers) {
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("kestrane-soak-" + std::to_string(::getpid()));
  const std::filesystem::path folder = base / "NaN-inf";
  std::filesystem::create_directories(folder);
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before != nullptr ? before : "";
  ::setenv("TMPDIR", folder.c_str(), 1);
  const SoakOutcome outcome = Soak(26, 300);
  if (before != nullptr) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  std::filesystem::remove_all(base);
  EXPECT_FALSE(outcome.failure.has_value())
      << outcome.failure->invariant << ": " << outcome.failure->detail;
  EXPECT_GT(outcome.events, 0);
}

}  // namespace
}  // namespace kestrane
