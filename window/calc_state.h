// The state record of the calculator window: every value that its handlers share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/config_file.h"

namespace kestrane {

// A number that may be empty; an empty number reads as 0 in arithmetic and comparisons.
using Number = std::optional<double>;
inline double Val(const Number& n) {
  return n.value_or(0.0);
}

struct CalcState {
  // Public values of the calculator window.
  std::string Program;
  std::string Version;
  std::string Mypathname;
  std::string Myfilename;
  std::string Country;
  std::int16_t metric = 0;
  NumberOrText HDAY;
  NumberOrText DWEEK;
  float EDOLL = 0;

  // Load and feeder inputs.
  Number SupplyVoltage;
  Number LoadCurrent;
  Number LoadPower;
  Number PowerFactor;
  Number PFIndex;
  Number PhaseFactor;
  Number PhaseFlag;
  Number MotorMode;
  Number MotorIndex;
  Number LengthFactor;
  std::int32_t WireIndex = 0;
  std::int16_t Runs = 0;
  std::int16_t RunsHintShown = 0;
  Number MaterialIndex;
  Number RatingIndex;
  Number ImpedanceColumn;
  Number InsulationIndex;
  Number WireCountIndex;

  // Results of the recompute.
  Number TempCorrection;
  Number Impedance;
  Number AmpacityConduit;
  Number AmpacityFreeAir;
  std::int16_t BaseAmpacity = 0;
  Number DropVolts;
  float PercentDrop = 0;
  std::int16_t AreaRow = 0;
  Number WireAreaSqIn;
  float WireAreaMm2 = 0;

  // Report phrases.
  std::string PhaseText;
  std::string RunsText;
  std::string MaterialText;
  std::string RatingText;
  std::string ConduitText;
  std::string ConduitSizeText3;
  std::string ConduitSizeText4;
  std::string InsulationText;
  std::string MotorText;
  std::string AmpacityNote;
  std::int16_t FeederCount = 0;
  std::string JobName;
  std::string FeederNumber;
  std::string EditorTitle1;
  std::string ReportBody;

  // Energy estimate of the feeder and of the next gauge.
  Number LossPhaseFactor;
  Number AnnualLossCost;
  std::int16_t NextWireIndex = 0;
  Number NextBaseAmpacity;
  Number NextLoadRatio;
  Number NextTempCorrection;
  Number NextGaugeDrop;
  Number NextGaugeSaving;
  std::string SavingText;
  std::string EnergyTipText;
};

// A field's value as it is shown: empty (null), a number, or a text.
using StateValue = std::variant<std::monostate, double, std::string>;

// Every field by its name, in declaration order.
std::vector<std::pair<std::string_view, StateValue>> DescribeState(const CalcState& state);

}  // namespace kestrane
