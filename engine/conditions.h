// The conditions of an installation that correct the table ampacity of its conductors (ambient
// temperature, current-carrying conductors in a raceway, terminal rating), the design current
// of a continuous load and the overcurrent device ahead of the feeder.
#pragma once

#include <optional>

#include "engine/corrections.h"
#include "engine/evaluation.h"

namespace kestrane {

// A continuous load: the conductors and the device carry 125 % of the load current.
inline constexpr double kContinuousFactor = 1.25;
inline constexpr double kAbsoluteZeroC = -273.15;
inline constexpr int kMostCarrying = 100;

struct InstallConditions {
  double ambientC = 30;
  int carrying = 3;         // current-carrying conductors in each raceway
  bool continuous = false;  // the load is continuous
  RatingColumn terminals = RatingColumn::C75;
  std::optional<double> breaker;  // amperes as typed; none: the next standard rating
};

// Whether the conditions can be used with a code's tables: an ambient its table has a row for,
// 1 to 100 conductors, a typed breaker above 0.
bool UsableConditions(const InstallConditions& c, bool nec);

// The load current, times 1.25 when the load is continuous.
double DesignCurrent(double loadCurrent, const InstallConditions& c);

// The rating of the device: as typed, or the next standard rating at or above the design
// current; none above the largest standard rating.
std::optional<double> BreakerFor(double designCurrent, const InstallConditions& c);

// The rating column of the feeder's conductors (the calculator's 75 or 90 C).
RatingColumn ConductorColumn(const FeederInputs& feeder);

// The ampacity of one conductor of a size in conduit under the conditions.
struct CorrectedAmpacity {
  double table = 0;               // the calculator's table, the conductors' rating column
  std::optional<double> ambient;  // none: not permitted at that ambient in the column
  double count = 1;               // factor for the conductors in the raceway
  double product = 0;             // table x factors; 0 where not permitted
  double terminalLimit = 0;       // the table in the terminals' column
  double perRun = 0;              // the lesser of product and terminalLimit
};
CorrectedAmpacity CorrectAmpacity(const FeederInputs& feeder, int wireIndex,
                                  const InstallConditions& c);

// Whether a size may be used for the ampacity answer: permitted at the ambient, and a
// small-conductor limit (if any) at or above the breaker.
bool UsableForAmpacity(const FeederInputs& feeder, int wireIndex, const InstallConditions& c,
                       std::optional<double> breaker);

// The row of the conductor-size table of a list index (aluminium lists start one row down).
int WireRowOf(int wireIndex, bool copper);

}  // namespace kestrane
