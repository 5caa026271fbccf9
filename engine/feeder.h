// Feeder formulas shared by the recompute and the energy estimate.
#pragma once

namespace kestrane {

inline constexpr double kThreePhaseFactor = 1.73;  // this value, not the square root of 3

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
