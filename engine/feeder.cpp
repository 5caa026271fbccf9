#include "engine/feeder.h"

#include <cmath>
#include <limits>

#include "engine/tables.h"

namespace kestrane {

double TempCorrectionFor(double baseRatio, bool copper) {
  if (baseRatio > 0.8) return copper ? 1.102 : 1.105;
  if (baseRatio > 0.6) return 1;
  if (baseRatio > 0.5) return 0.961;
  if (baseRatio > 0.4) return 0.943;
  return 0.925;
}

LoadGrade GradeLoad(double loadRatio) {
  if (loadRatio > 1) return LoadGrade::Over;
  if (loadRatio > 0.8) return LoadGrade::Heavy;
  return LoadGrade::Light;
}

double VoltageDrop(double length, double lengthFactor, int runs, double current, double phaseFactor,
                   double impedance, double correction) {
  const double s = static_cast<double>(static_cast<float>(1.0 / runs));
  return Finite(length *
                (lengthFactor * (s * (current * (phaseFactor * (impedance * correction))))) / 1000);
}

double LoadPower(double volts, double current, double powerFactor, bool singlePhase) {
  return singlePhase ? volts * current * powerFactor
                     : (kThreePhaseFactor * volts) * current * powerFactor;
}

double WattsPerAmpere(double volts, double powerFactor, bool singlePhase) {
  return singlePhase ? volts * powerFactor : (kThreePhaseFactor * volts) * powerFactor;
}

double MotorCurrent(int index, int phase, double volts) {
  return static_cast<double>(MotorFlaTable[index][phase]) * (240 / volts);
}

double YearlyCost(double lossFactor, double volts, double current, double hours, double days,
                  float costPerKwh) {
  return Finite(lossFactor * volts * current * hours * days * 52 * 0.001 *
                static_cast<double>(costPerKwh) * 1.0027397260274);
}

double Finite(double x) {
  if (std::isnan(x)) return 0;
  if (std::isinf(x)) {
    return x > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
  }
  return x;
}

}  // namespace kestrane
