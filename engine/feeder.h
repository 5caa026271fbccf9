// Feeder formulas shared by the recompute and the energy estimate.
#pragma once

namespace kestrane {

inline constexpr double kThreePhaseFactor = 1.73;  // this value, not the square root of 3
inline constexpr double kSinglePhaseFactor = 2;    // both conductors of the loop

// The factor of the drop formula: 1.73 three-phase, 2 single-phase.
constexpr double PhaseFactorOf(bool singlePhase) {
  return singlePhase ? kSinglePhaseFactor : kThreePhaseFactor;
}
// The factor of the loss estimate: the loss is the drop times the current, times 1.73 on three
// phases.
constexpr double LossPhaseFactorOf(bool singlePhase) {
  return singlePhase ? 1 : kThreePhaseFactor;
}

// Load power in watts, multiplied in this order: three-phase (1.73 x volts) x current x PF,
// single-phase volts x current x PF. Not clamped.
double LoadPower(double volts, double current, double powerFactor, bool singlePhase);
// The watts per ampere that turn a power into a current: (1.73 x volts) x PF, or volts x PF.
double WattsPerAmpere(double volts, double powerFactor, bool singlePhase);

// Full-load current of a motor of the table (row `index`, column 0 three-phase, 1 single-phase)
// scaled from the table's 240 V to `volts`; not finite for 0 V.
double MotorCurrent(int index, int phase, double volts);

// Dollars a year for a loss of `volts` at `current`, multiplied from left to right: watts,
// watt-hours a year (hours a day, days a week, 52 weeks), kWh, dollars. Always finite.
double YearlyCost(double lossFactor, double volts, double current, double hours, double days,
                  float costPerKwh);

// Correction applied to the impedance, from the ratio of the load current to the single-run
// in-conduit ampacity; the first rule that matches wins, all comparisons strict.
double TempCorrectionFor(double baseRatio, bool copper);

// How heavily a conductor is loaded: at most 80 % of its ampacity, up to 100 %, or beyond.
enum class LoadGrade { Light, Heavy, Over };
LoadGrade GradeLoad(double loadRatio);

// Voltage drop in volts, multiplied in this order: length x (metres per unit x (1/runs in
// single precision x (current x (phase factor x (impedance x correction))))) / 1000.
double VoltageDrop(double length, double lengthFactor, int runs, double current, double phaseFactor,
                   double impedance, double correction);

// x when finite; the largest finite value of its sign on overflow; 0 for NaN.
double Finite(double x);

}  // namespace kestrane
