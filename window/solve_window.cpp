#include "window/solve_window.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/number_text.h"
#include "window/form_design.h"

namespace kestrane {
namespace {

using K = ControlKind;
using namespace design;

constexpr std::string_view kNone = "none";
constexpr std::string_view kNoAnswer = "-";
constexpr std::string_view kOpeningLimit = "3";

constexpr int kRowTop = 1380;
constexpr int kRowStep = 315;

// The calculator's option of each run count.
constexpr std::string_view kRunsOptions[kMostRuns] = {
    "OptionNOR1", "OptionNOF2", "OptionNOF3", "OptionNOF4", "OptionNOF5", "OptionNOF6",
};

// The names of a row's controls: "DropSize1" .. "Decides6", "Pick1" .. "Pick6".
struct RowNames {
  std::string_view pick, dropSize, ampSize, useSize, useDrop, decides;
};
constexpr RowNames kRows[kMostRuns] = {
    {"Pick1", "DropSize1", "AmpSize1", "UseSize1", "UseDrop1", "Decides1"},
    {"Pick2", "DropSize2", "AmpSize2", "UseSize2", "UseDrop2", "Decides2"},
    {"Pick3", "DropSize3", "AmpSize3", "UseSize3", "UseDrop3", "Decides3"},
    {"Pick4", "DropSize4", "AmpSize4", "UseSize4", "UseDrop4", "Decides4"},
    {"Pick5", "DropSize5", "AmpSize5", "UseSize5", "UseDrop5", "Decides5"},
    {"Pick6", "DropSize6", "AmpSize6", "UseSize6", "UseDrop6", "Decides6"},
};
constexpr std::string_view kPickCaptions[kMostRuns] = {"1", "2", "3", "4", "5", "6"};

std::vector<ControlDesign> MakeControls() {
  std::vector<ControlDesign> controls;
  controls.push_back(
      Make("LblLimit", K::Label, {}, 120, 135, 3000, 255, "Largest voltage drop allowed (%):"));
  controls.push_back(RightAligned(
      MaxLength(Make("Limit", K::TextBox, {}, 3180, 105, 735, 300, kOpeningLimit), 12)));
  controls.push_back(Make("Inputs", K::Label, {}, 120, 510, 7800, 480));
  controls.push_back(Make("LblRuns", K::Label, {}, 120, 1080, 780, 255, "Runs"));
  controls.push_back(Make("LblDropSize", K::Label, {}, 960, 1080, 1500, 255, "Drop within limit"));
  controls.push_back(Make("LblAmpSize", K::Label, {}, 2520, 1080, 1500, 255, "Ampacity"));
  controls.push_back(Make("LblUseSize", K::Label, {}, 4080, 1080, 1380, 255, "Use"));
  controls.push_back(Make("LblUseDrop", K::Label, {}, 5520, 1080, 960, 255, "Drop %"));
  controls.push_back(Make("LblDecides", K::Label, {}, 6540, 1080, 1440, 255, "Decided by"));
  controls.push_back(Make("PanelRuns", K::Panel, {}, 120, kRowTop, 780, kRowStep * kMostRuns));
  for (int r = 0; r < kMostRuns; ++r) {
    const RowNames& row = kRows[r];
    const int top = kRowTop + r * kRowStep;
    controls.push_back(
        Make(row.pick, K::OptionButton, "PanelRuns", 0, r * kRowStep, 780, 255, kPickCaptions[r]));
    controls.push_back(Make(row.dropSize, K::Label, {}, 960, top, 1500, 255));
    controls.push_back(Make(row.ampSize, K::Label, {}, 2520, top, 1500, 255));
    controls.push_back(Make(row.useSize, K::Label, {}, 4080, top, 1380, 255));
    controls.push_back(Make(row.useDrop, K::Label, {}, 5520, top, 960, 255));
    controls.push_back(Make(row.decides, K::Label, {}, 6540, top, 1440, 255));
  }
  controls.push_back(Make("LblMaxLength", K::Label, {}, 120, 3420, 4200, 255,
                          "Longest run at the present size and runs:"));
  controls.push_back(Make("MaxLength", K::Label, {}, 4380, 3420, 1500, 255));
  controls.push_back(Make("Apply", K::PushButton, {}, 3960, 3840, 2040, 360, "Use in Calculator"));
  controls.push_back(Make("CloseSolve", K::PushButton, {}, 6120, 3840, 1320, 360, "Close"));
  ControlDesign timer = Make("SolveTimer", K::Timer, {}, 0, 0, 0, 0);
  timer.interval = 50;
  timer.enabled = true;
  controls.push_back(timer);
  return controls;
}

// The percentage as the calculator's percent caption shows it.
std::string PercentCaption(float percent) {
  if (percent < 10) return FormatByPattern(percent, "#0.00");
  if (percent < 50) return FormatByPattern(percent, "#0.0");
  return "To high";
}

std::string_view DeciderText(Decider decides) {
  switch (decides) {
    case Decider::VoltageDrop:
      return "voltage drop";
    case Decider::Ampacity:
      return "ampacity";
    case Decider::Both:
      return "both";
    case Decider::ParallelMinimum:
      return "parallel minimum";
  }
  return "both";
}

}  // namespace

std::span<const ControlDesign> SolveControls() {
  // Built at its first use: the list of forms that holds it is itself a static.
  static const std::vector<ControlDesign> controls = MakeControls();
  return controls;
}

FormDesign SolveFormDesign() {
  FormDesign f;
  f.name = "Solve";
  f.caption = "Size and Length";
  f.width = 8100;
  f.height = 4545;
  f.clientWidth = 8040;
  f.clientHeight = 4320;
  f.controls = SolveControls();
  f.minimizeBox = false;
  f.closeBox = true;
  return f;
}

SolveWindow::SolveWindow(Calculator& w) : w_(w), solve_(w.model()["Solve"]), limit_(kOpeningLimit) {
  solve_.on.load += [this] {
    w_.CenterOnCalculator(solve_, solve_.design().width, solve_.design().height);
    solve_["Limit"].SetText(limit_);
    const int runs = std::clamp<int>(w_.state().Runs, 1, kMostRuns);
    solve_[kRows[runs - 1].pick].SetValue(true);
    Update();
  };
  solve_.on.unload += [this] { limit_ = solve_["Limit"].text(); };
  solve_["Limit"].on.change += [this] {
    limit_ = solve_["Limit"].text();
    Update();
  };
  solve_["Limit"].on.keyPress += [](int& key) {
    if (key == kKeyEnter) key = 0;
  };
  for (const RowNames& row : kRows) {
    solve_[row.pick].on.click += [this] { Update(); };
  }
  solve_["SolveTimer"].on.timer += [this] { Update(); };
  solve_["Apply"].on.click += [this] { Apply(); };
  solve_["CloseSolve"].on.click += [this] { solve_.Unload(); };
  // Closed with the calculator.
  w.window().on.unload += [this] {
    if (solve_.loaded()) solve_.Unload();
  };
}

void SolveWindow::Open() {
  solve_.ShowOrBringToFront();
}

int SolveWindow::PickedRuns() const {
  for (int r = 0; r < kMostRuns; ++r) {
    if (solve_[kRows[r].pick].value()) return r + 1;
  }
  return 0;
}

void SolveWindow::Update() {
  if (!solve_.loaded()) return;
  const CalcState& s = w_.state();
  const FeederInputs feeder = w_.PresentFeeder();
  copper_ = feeder.copper;

  // The present conditions in one line.
  const Control& length = w_["L"];
  const std::string unit = w_["CmdUnit"].caption() == "m" ? " m" : " ft";
  std::string line =
      GroupedNumber(feeder.supplyVoltage) + " V " + s.PhaseText + ", " +
      GroupedNumber(feeder.loadCurrent) + " A, PF " + NumberToText(Val(s.PowerFactor)) + "," +
      s.MaterialText + ", " + (w_["Opt75C"].value() ? "75" : "90") + " °C, " +
      (w_["OptMAG"].value() ? "magnetic" : "non-magnetic") + " conduit, " +
      w_["NECCommd"].caption() + " tables, " + GroupedNumber(TextToNumber(length.text())) + unit;
  solve_["Inputs"].SetCaption(line);

  const std::string& limitText = solve_["Limit"].text();
  const double limit = IsNumericText(limitText) ? TextToNumber(limitText) : 0;
  const bool usable =
      limit > 0 && limit <= 100 && feeder.supplyVoltage != 0 && feeder.loadCurrent != 0;
  for (int r = 0; r < kMostRuns; ++r) {
    const RowNames& row = kRows[r];
    answers_[r].reset();
    if (!usable) {
      for (std::string_view name :
           {row.dropSize, row.ampSize, row.useSize, row.useDrop, row.decides}) {
        solve_[name].SetCaption(kNoAnswer);
      }
      continue;
    }
    const RunsSizing& a = answers_[r].emplace(SizeFeeder(feeder, r + 1, limit));
    const auto size = [this](const std::optional<int>& wire) {
      return wire ? SizeText(*wire, copper_) : std::string(kNone);
    };
    solve_[row.dropSize].SetCaption(size(a.dropSize));
    solve_[row.ampSize].SetCaption(size(a.ampSize));
    solve_[row.useSize].SetCaption(size(a.useSize));
    solve_[row.useDrop].SetCaption(a.useSize ? PercentCaption(a.useDrop) : std::string(kNoAnswer));
    solve_[row.decides].SetCaption(a.useSize ? DeciderText(a.decides) : kNoAnswer);
  }

  const std::optional<double> longest = usable ? MaxLength(feeder, limit) : std::nullopt;
  solve_["MaxLength"].SetCaption(longest ? FormatByPattern(*longest, "#,##0") + unit
                                         : std::string(kNoAnswer));

  const int picked = PickedRuns();
  solve_["Apply"].SetEnabled(picked > 0 && answers_[picked - 1] &&
                             answers_[picked - 1]->useSize.has_value());
}

void SolveWindow::Apply() {
  Update();
  const int picked = PickedRuns();
  if (picked == 0 || !answers_[picked - 1] || !answers_[picked - 1]->useSize) return;
  const int size = *answers_[picked - 1]->useSize;
  // As the user would choose them in the calculator: the run option (its handlers run as for
  // a click), then the size in the list.
  w_[kRunsOptions[picked - 1]].SetValue(true);
  w_["ComWS"].SetListIndex(size);
}

}  // namespace kestrane
