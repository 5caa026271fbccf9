// Random user events over every control of the calculator and its companions, with the
// invariants a user relies on checked after each event: no non-finite number in the record or
// on a caption, the wire index inside the selected material's list, "  14 AWG" in the copper
// list exactly once and never in the aluminium list, the motor row inside its table, one option
// selected per group, at most one driver timer running. A failure prints the seed and the
// events that led to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/memory_platform.h"
#include "window/kestrane_app.h"

namespace kestrane {
namespace {

const std::string kTexts[] = {
    "",
    ".",
    "-",
    "1e",
    "1e308",
    "-1e308",
    "1e309",
    "nan",
    "inf",
    "0",
    "-0",
    "0.5",
    "0.05",
    "1",
    "10",
    "208",
    "480",
    "27600",
    "30000",
    "999999",
    "1000000",
    "1e12",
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
    "½",
    "abc",
    std::string(300, '9'),
    "0." + std::string(200, '0') + "1",
};

// "inf", "nan" or "infinity" as a word of its own ("information" is fine).
bool HasNonFiniteWord(const std::string& text) {
  static const std::regex word(R"((^|[^A-Za-z])(inf|infinity|nan)([^A-Za-z]|$))",
                               std::regex::icase);
  return std::regex_search(text, word);
}

class Soak {
 public:
  explicit Soak(unsigned seed) : ports_(platform_.platform()), random_(seed) {
    platform_.files["/prog/KT32.ini"] = "\"NEC\",0,24,7,.1\r\n";
    Restart();
  }

  // Runs `count` events; false (with the reason in `failure`) at the first broken invariant.
  bool Run(int count) {
    for (int i = 0; i < count; ++i) {
      Event();
      if (!Check()) return false;
    }
    return true;
  }

  std::string failure;
  std::vector<std::string> log;

 private:
  void Restart() {
    app_.reset();
    app_ = std::make_unique<KestraneApp>(ports_);
    app_->Start();
    log.push_back("start");
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  Control& AnyControl(Form& form) {
    const auto& controls = form.controls();
    return *controls[static_cast<std::size_t>(Pick(static_cast<int>(controls.size())))];
  }

  Form& AnyLoadedForm() {
    std::vector<Form*> loaded;
    for (const auto& form : app_->model().forms()) {
      if (form->loaded()) loaded.push_back(form.get());
    }
    return *loaded[static_cast<std::size_t>(Pick(static_cast<int>(loaded.size())))];
  }

  void Event() {
    if (!app_->Running()) Restart();
    FormModel& model = app_->model();
    Form& form = AnyLoadedForm();
    Control& c = AnyControl(form);
    const std::string name = std::string(form.name()) + "." + std::string(c.name());
    switch (Pick(10)) {
      case 0: {
        const std::string& text = kTexts[Pick(std::size(kTexts))];
        // The conduit frame's caption quotes what is typed into the wire-size box; a word
        // typed there is the user's, not a number of the program.
        if (c.name() == "ComWS" && HasNonFiniteWord(text)) break;
        log.push_back("text " + name + " \"" + text.substr(0, 20) + "\"");
        model.UserReplaceText(c, text);
        break;
      }
      case 1: {
        const char keys[] = "0123456789.,-e \r";
        const char32_t key = static_cast<char32_t>(keys[Pick(sizeof(keys) - 1)]);
        log.push_back("key " + name + " " + std::to_string(static_cast<int>(key)));
        model.UserKeyPress(c, key);
        break;
      }
      case 2: {
        const bool up = Pick(2) == 0;
        log.push_back("key " + name + (up ? " up" : " down"));
        model.UserKeyDown(c, up ? kKeyUp : kKeyDown);
        break;
      }
      case 3:
        if (c.name() == "Stat" && Pick(20) != 0) break;  // closes the program; rarely
        log.push_back("click " + name);
        model.UserClick(c);
        break;
      case 4:
        if (!c.items().empty()) {
          const int index = Pick(static_cast<int>(c.items().size()));
          log.push_back("choose " + name + " " + std::to_string(index));
          model.UserChoose(c, index);
        }
        break;
      case 5: {
        const bool up = Pick(2) == 0;
        log.push_back("spin " + name + (up ? " up" : " down"));
        model.UserSpin(c, up);
        break;
      }
      case 6:
        log.push_back("hover " + name);
        model.UserHover(c);
        break;
      case 7:
        log.push_back("focus " + name);
        model.UserFocus(c);
        break;
      case 8:
        if (Pick(10) == 0 && &form != &model["Dizav"]) {
          log.push_back("close " + std::string(form.name()));
          model.UserClose(form);
        } else {
          log.push_back("click " + std::string(form.name()));
          if (&form != &model["Dizav"]) model.UserClickForm(form);
        }
        break;
      default:
        log.push_back("tick");
        model.Tick();
        break;
    }
    if (log.size() > 60) log.erase(log.begin());
  }

  bool Fail(std::string reason) {
    failure = std::move(reason);
    return false;
  }

  bool Check() {
    if (!app_->Running()) return true;
    const CalcState& s = app_->state();
    for (const auto& [name, value] : DescribeState(s)) {
      if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number)) {
        return Fail(std::string(name) + " is not finite");
      }
    }
    FormModel& model = app_->model();
    for (const auto& form : model.forms()) {
      if (!form->loaded()) continue;
      std::map<const Control*, int> selectedPerGroup;
      for (const auto& c : form->controls()) {
        if (c->kind() != ControlKind::TextBox && c->kind() != ControlKind::ComboBox &&
            HasNonFiniteWord(c->caption())) {
          return Fail(std::string(c->name()) + " shows " + c->caption());
        }
        if (c->kind() == ControlKind::OptionButton && c->value())
          ++selectedPerGroup[c->container()];
      }
      for (const auto& [group, count] : selectedPerGroup) {
        if (count != 1) return Fail("an option group has " + std::to_string(count) + " selected");
      }
    }
    Form& dizav = model["Dizav"];
    const bool copper = dizav["OptCU"].value();
    const auto& sizes = dizav["ComWS"].items();
    const auto small = std::count(sizes.begin(), sizes.end(), "  14 AWG");
    if (small != (copper ? 1 : 0))
      return Fail("the wire list holds 14 AWG " + std::to_string(small) + " times");
    if (static_cast<int>(sizes.size()) != (copper ? 21 : 20))
      return Fail("the wire list has the wrong length");
    if (s.WireIndex < 0 || s.WireIndex > (copper ? 20 : 19)) {
      return Fail("WireIndex " + std::to_string(s.WireIndex));
    }
    const double motor = Val(s.MotorIndex);
    if (motor < 0 || motor > 20) return Fail("MotorIndex " + std::to_string(motor));
    if (dizav["Timer1"].timerEnabled() && dizav["Timer2"].timerEnabled()) {
      return Fail("both driver timers run");
    }
    return true;
  }

  testing::MemoryPlatform platform_;
  Platform ports_;
  std::unique_ptr<KestraneApp> app_;
  std::mt19937 random_;
};

// KESTRANE_SOAK_EVENTS sets the events per seed for a longer run by hand (default 6000).
TEST(WindowSoak, RandomEventsKeepTheCalculatorsInvariants) {
  int events = 6000;
  if (const char* wanted = std::getenv("KESTRANE_SOAK_EVENTS")) events = std::atoi(wanted);
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    Soak soak(seed);
    if (!soak.Run(events)) {
      std::string events;
      for (const std::string& line : soak.log) events += "  " + line + "\n";
      ADD_FAILURE() << "seed " << seed << ": " << soak.failure << "\nlast events:\n" << events;
    }
  }
}

}  // namespace
}  // namespace kestrane
