#include "engine/feeder.h"

#include <cmath>
#include <limits>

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

double Finite(double x) {
  if (std::isnan(x)) return 0;
  if (std::isinf(x)) {
    return x > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
  }
  return x;
}

}  // namespace kestrane
