// The "Feeder Efficiency Tip" button. Passing the pointer over it estimates what the energy
// lost in the feeder costs a year and what the next larger conductor would save, and puts the
// verdict into the status line; a click explains the figures with a rule of thumb on payback.
// Neither does anything while the load exceeds the conductor's ampacity (the red label).
#include <string>

#include "engine/evaluation.h"
#include "engine/feeder.h"
#include "engine/number_text.h"
#include "window/areas.h"

namespace kestrane {
namespace {

constexpr std::string_view kLastGauge =
    "You have reached maximum standard wire gauge. Verify if installation of\n"
    "additional parallel run (but a smaller gauge) can be economically justified.";
constexpr std::string_view kNoSaving =
    "No significant energy savings can be achieved by increasing feeder size.";
constexpr std::string_view kRuleOfThumb =
    "As a rule of thumb where the incremental cost of using higher gauge feeder can\n"
    "be paid back in less than three years, the higher gauge wire should be used.\n"
    "For buildings with high life expectancy i.e. hospitals, public buildings, etc.\n"
    "a longer payback period should be considered.\n"
    "The above is a voluntary - good practice - efficiency standard.";

}  // namespace

EnergyTip::EnergyTip(Calculator& w) : w_(w), s_(w.state()) {
  w["Command1"].on.mouseMove += [this] { Estimate(); };
  w["Command1"].on.click += [this] { Explain(); };
  // From the keyboard, F1 on the button estimates as the pointer over it does.
  w["Command1"].on.keyDown += [this](int key, int) {
    if (key == kKeyF1) Estimate();
  };
}

void EnergyTip::Estimate() {
  if (w_["Ampacit"].color() == colors::kRed) return;
  const double current = Val(s_.LoadCurrent);
  const double drop = Val(s_.DropVolts);
  // Hours and days as numbers: a text that holds no number counts as 0.
  const double hours = NumberIn(s_.HDAY).value_or(0);
  const double days = NumberIn(s_.DWEEK).value_or(0);
  s_.LossPhaseFactor = LossPhaseFactorOf(w_["SPh"].value());
  s_.AnnualLossCost = YearlyCost(*s_.LossPhaseFactor, drop, current, hours, days, s_.EDOLL);

  const bool copper = w_["OptCU"].value();
  const bool aluminium = w_["OptAL"].value();
  if ((copper && s_.WireIndex == 20) || (aluminium && s_.WireIndex == 19)) {
    s_.SavingText = kLastGauge;
  } else {
    s_.NextWireIndex = static_cast<std::int16_t>(s_.WireIndex + 1);
    w_.ZeroUnreadableLength();
    FeederInputs next = w_.PresentFeeder();
    next.wireIndex = s_.NextWireIndex;
    // The next size on the single-run CEC base ampacity, whatever code the window shows.
    const FeederResults r = EvaluateConductor(next);
    s_.NextBaseAmpacity = r.baseAmpacity;
    s_.NextLoadRatio = r.baseRatio;
    s_.NextTempCorrection = r.tempCorrection;
    s_.NextGaugeDrop = r.dropVolts;
    s_.NextGaugeSaving =
        YearlyCost(*s_.LossPhaseFactor, drop - r.dropVolts, current, hours, days, s_.EDOLL);
    if (*s_.NextGaugeSaving > 0.999) {
      s_.SavingText = "Increasing feeder size to the next gauge may save " +
                      FormatByPattern(*s_.NextGaugeSaving, "$ #,##0") + " in energy cost.";
    } else {
      s_.SavingText = kNoSaving;
    }
  }

  w_.SetStatus(s_.SavingText + " Click for more.", colors::kWindowText);

  std::string text = "The cost of energy lost during this feeder operation would be ";
  text += FormatByPattern(*s_.AnnualLossCost, "$ #,##0");
  text += " annually.\n";
  text += s_.SavingText;
  text += "\n(Calculations assume 100% continuous current (I) shown, ";
  text += NumberToText(hours);
  text += " hours a day,\n";
  text += NumberToText(days);
  text += " days a week operation, and energy cost of ";
  // The cost as the single-precision number it is: its seven significant digits.
  text += FormatByPattern(TextToNumber(NumberToText(s_.EDOLL, 7)), "$ 0.######");
  text += " per kWhr.)";
  s_.EnergyTipText = std::move(text);
}

void EnergyTip::Explain() {
  if (w_["Ampacit"].color() == colors::kRed) return;
  w_.platform().dialogs.MessageBox(s_.EnergyTipText + "\n\n" + std::string(kRuleOfThumb),
                                   kMsgInformation, "Feeder Efficiency Tip");
}

}  // namespace kestrane
