#include "window/calc_state.h"

namespace kestrane {
namespace {

StateValue Of(const Number& n) {
  if (!n) return std::monostate{};
  return *n;
}
StateValue Of(float v) {
  return static_cast<double>(v);
}
StateValue Of(std::int16_t v) {
  return static_cast<double>(v);
}
StateValue Of(std::int32_t v) {
  return static_cast<double>(v);
}
StateValue Of(const std::string& s) {
  return s;
}
StateValue Of(const NumberOrText& v) {
  if (v.isText) return v.text;
  return v.number;
}

}  // namespace

std::vector<std::pair<std::string_view, StateValue>> DescribeState(const CalcState& s) {
  std::vector<std::pair<std::string_view, StateValue>> out;
  out.reserve(80);
#define KESTRANE_FIELD(name) out.emplace_back(#name, Of(s.name))
  KESTRANE_FIELD(Program);
  KESTRANE_FIELD(Version);
  KESTRANE_FIELD(Mypathname);
  KESTRANE_FIELD(Myfilename);
  KESTRANE_FIELD(Country);
  KESTRANE_FIELD(metric);
  KESTRANE_FIELD(HDAY);
  KESTRANE_FIELD(DWEEK);
  KESTRANE_FIELD(EDOLL);
  KESTRANE_FIELD(SupplyVoltage);
  KESTRANE_FIELD(LoadCurrent);
  KESTRANE_FIELD(LoadPower);
  KESTRANE_FIELD(PowerFactor);
  KESTRANE_FIELD(PFIndex);
  KESTRANE_FIELD(PhaseFactor);
  KESTRANE_FIELD(PhaseFlag);
  KESTRANE_FIELD(MotorMode);
  KESTRANE_FIELD(MotorIndex);
  KESTRANE_FIELD(LengthFactor);
  KESTRANE_FIELD(WireIndex);
  KESTRANE_FIELD(Runs);
  KESTRANE_FIELD(RunsHintShown);
  KESTRANE_FIELD(MaterialIndex);
  KESTRANE_FIELD(RatingIndex);
  KESTRANE_FIELD(ImpedanceColumn);
  KESTRANE_FIELD(InsulationIndex);
  KESTRANE_FIELD(WireCountIndex);
  KESTRANE_FIELD(TempCorrection);
  KESTRANE_FIELD(Impedance);
  KESTRANE_FIELD(AmpacityConduit);
  KESTRANE_FIELD(AmpacityFreeAir);
  KESTRANE_FIELD(BaseAmpacity);
  KESTRANE_FIELD(DropVolts);
  KESTRANE_FIELD(PercentDrop);
  KESTRANE_FIELD(AreaRow);
  KESTRANE_FIELD(WireAreaSqIn);
  KESTRANE_FIELD(WireAreaMm2);
  KESTRANE_FIELD(PhaseText);
  KESTRANE_FIELD(RunsText);
  KESTRANE_FIELD(MaterialText);
  KESTRANE_FIELD(RatingText);
  KESTRANE_FIELD(ConduitText);
  KESTRANE_FIELD(ConduitSizeText3);
  KESTRANE_FIELD(ConduitSizeText4);
  KESTRANE_FIELD(InsulationText);
  KESTRANE_FIELD(MotorText);
  KESTRANE_FIELD(AmpacityNote);
  KESTRANE_FIELD(FeederCount);
  KESTRANE_FIELD(JobName);
  KESTRANE_FIELD(FeederNumber);
  KESTRANE_FIELD(EditorTitle1);
  KESTRANE_FIELD(ReportBody);
  KESTRANE_FIELD(LossPhaseFactor);
  KESTRANE_FIELD(AnnualLossCost);
  KESTRANE_FIELD(NextWireIndex);
  KESTRANE_FIELD(NextBaseAmpacity);
  KESTRANE_FIELD(NextLoadRatio);
  KESTRANE_FIELD(NextTempCorrection);
  KESTRANE_FIELD(NextGaugeDrop);
  KESTRANE_FIELD(NextGaugeSaving);
  KESTRANE_FIELD(SavingText);
  KESTRANE_FIELD(EnergyTipText);
#undef KESTRANE_FIELD
  return out;
}

}  // namespace kestrane
