// Paced ticks reach the same calculator as the plain 50 ms clock: ticks at once after each
// user event until one changes nothing, and none while a tick changes nothing, give, for the same
// events at the same times, the same state record and the same window, with far fewer ticks while
// idle.
#include "platform/tick_pacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_calculator.h"
#include "window/kestrane_app.h"

namespace kestrane {
namespace {

// A user event at a time (ms from the start).
struct Timed {
  int at;
  std::function<void(FormModel&)> event;
};

std::function<void(FormModel&)> Type(std::string control, std::string text) {
  return [control, text](FormModel& m) {
    for (char c : text) m.UserKeyPress(m["Dizav"][control], static_cast<char32_t>(c));
  };
}
std::function<void(FormModel&)> Click(std::string control) {
  return [control](FormModel& m) { m.UserClick(m["Dizav"][control]); };
}
std::function<void(FormModel&)> Choose(std::string control, int index) {
  return [control, index](FormModel& m) { m.UserChoose(m["Dizav"][control], index); };
}
std::function<void(FormModel&)> Spin(std::string control, bool up) {
  return [control, up](FormModel& m) { m.UserSpin(m["Dizav"][control], up); };
}
std::function<void(FormModel&)> Text(std::string control, std::string text) {
  return [control, text](FormModel& m) { m.UserReplaceText(m["Dizav"][control], text); };
}
std::function<void(FormModel&)> Hover(std::string control) {
  return [control](FormModel& m) { m.UserHover(m["Dizav"][control]); };
}

// Everything a user can see of the calculator window, and the record.
std::string Observed(const KestraneApp& app) {
  std::string out;
  for (const auto& [name, value] : DescribeState(app.state())) {
    out += std::string(name) + "=";
    if (const double* n = std::get_if<double>(&value)) out += std::to_string(*n);
    if (const std::string* t = std::get_if<std::string>(&value)) out += *t;
    out += "\n";
  }
  for (const auto& c : app.model()["Dizav"].controls()) {
    out += std::string(c->name()) + ": " + c->text() + "|" + c->caption() + "|" +
           std::to_string(c->color()) + "|" + std::to_string(c->value()) + "|" +
           std::to_string(c->listIndex()) + "|" + std::to_string(c->items().size()) + "|" +
           std::to_string(c->enabled()) + std::to_string(c->visible()) +
           std::to_string(c->timerEnabled()) + "\n";
  }
  const Control* focus = app.model().focus();
  out += "focus " + (focus ? std::string(focus->name()) : std::string("none"));
  return out;
}

struct DriveResult {
  std::string observed;
  int ticks = 0;
};

// The events at their times on a 50 ms clock, for `ms` milliseconds; paced or plain.
DriveResult Drive(const std::vector<Timed>& events, int ms, bool paced) {
  testing::TestCalculator calc;
  KestraneApp& app = calc.app;
  app.Start();
  TickPacer pacer(app.model(), [&app] { return StateFingerprint(app.state()); });
  DriveResult run;
  std::size_t next = 0;
  for (int now = 0; now <= ms; now += 10) {
    while (next < events.size() && events[next].at <= now) {
      events[next].event(app.model());
      ++next;
      if (paced) run.ticks += pacer.AfterUserEvent() ? 1 : 0;
    }
    if (now % 50 != 0) continue;
    if (!paced) {
      run.ticks += app.model().Tick() ? 1 : 0;
    } else if (!pacer.paused()) {
      run.ticks += pacer.OnClock() ? 1 : 0;
    }
  }
  run.observed = Observed(app);
  return run;
}

TEST(TickPacer, PacedTicksReachTheSameCalculatorAsThePlainClock) {
  const std::vector<std::vector<Timed>> scenarios = {
      // a feeder typed in slowly, a size, a length, aluminium, a motor, single-phase
      {{300, Type("V", "480")},
       {1200, Type("A", "100")},
       {2000, Choose("ComWS", 9)},
       {2600, Text("L", "150")},
       {3100, Click("OptAL")},
       {4000, Choose("ComHP", 8)},
       {5200, Click("SPh")},
       {6000, Hover("Command1")}},
      // the power drives; steps on every spinner; the code and the unit toggled
      {{100, Click("W")},
       {200, Text("W", "50000")},
       {900, Spin("PS", true)},
       {1300, Spin("AS", false)},
       {1700, Spin("VS", true)},
       {2100, Spin("LS", true)},
       {2500, Spin("VDPS", true)},
       {2900, Click("NECCommd")},
       {3300, Click("CmdUnit")},
       {3700, Click("OptionNOF3")}},
      // out of range: the ticks put values back with their messages
      {{100, Text("A", "99999999")},
       {150, Text("V", "480000")},
       {700, Click("OptPF08")},
       {900, Text("A", "2")},
       {1500, Click("OpT")},
       {1600, Choose("ComWS", 20)}},
      // the last input sets off ticks that go on changing things (the power put back, then the
      // current derived from it): the clock must not rest before they settle
      {{100, Text("A", "99999999")}, {150, Text("V", "480000")}},
      // a drop too high to show in percent: every tick writes the drop in volts and then "-"
      // over it, which leaves the window as it was, so the clock may rest
      {{300, Text("V", "1")}, {1000, Text("L", "100")}, {1600, Type("A", "5")}},
  };
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    SCOPED_TRACE("scenario " + std::to_string(i));
    const DriveResult plain = Drive(scenarios[i], 20000, false);
    const DriveResult paced = Drive(scenarios[i], 20000, true);
    EXPECT_EQ(paced.observed, plain.observed);
    // 20 s of the plain clock is 401 ticks; paced, the idle time costs none.
    EXPECT_EQ(plain.ticks, 401);
    EXPECT_LT(paced.ticks, 100) << paced.ticks;
  }
}

TEST(TickPacer, AnIdleCalculatorRestsAndAnInputSettlesAtOnce) {
  testing::TestCalculator calc;
  KestraneApp& app = calc.app;
  app.Start();
  TickPacer pacer(app.model(), [&app] { return StateFingerprint(app.state()); });
  int ticks = 0;
  while (!pacer.paused() && ticks < 10) {
    pacer.OnClock();
    ++ticks;
  }
  EXPECT_TRUE(pacer.paused());
  EXPECT_LE(ticks, 3);  // the start-up settles within a few ticks
  // An input: the ticks right after it already show the result, settled, so the clock need
  // not run to find that out.
  for (char c : std::string("480")) app.model().UserKeyPress(app.model()["Dizav"]["V"], c);
  EXPECT_TRUE(pacer.AfterUserEvent());
  EXPECT_TRUE(pacer.paused());
  EXPECT_EQ(app.model()["Dizav"]["W"].text(), "8,304");
}

}  // namespace
}  // namespace kestrane
