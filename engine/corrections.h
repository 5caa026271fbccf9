// Ampacity corrections of the codes: the ambient temperature and the number of current-carrying
// conductors in a raceway, the standard overcurrent device ratings and the limits of the small
// conductors. Pure functions of the code tables.
#pragma once

#include <array>
#include <optional>

namespace kestrane {

// The rating column of a conductor: 60, 75 or 90 C.
enum class RatingColumn { C60 = 0, C75 = 1, C90 = 2 };

// The ambient correction factor, or nothing where the table says "not permitted" or has no row.
// NEC: the row of the 30 C-based table whose range holds the temperature rounded up to a whole
// degree. CEC: 1 at 30 C and below; above, the row at or above the temperature.
std::optional<double> AmbientFactor(double ambientC, RatingColumn column, bool nec);

// The adjustment for `conductors` current-carrying conductors in a raceway (1 to 100), or
// nothing outside that range.
std::optional<double> ConductorCountFactor(int conductors, bool nec);

// NEC 240.6(A): the standard ratings of fuses and inverse-time breakers, amperes.
extern const std::array<int, 38> StandardRatings;
// The smallest standard rating at or above `amperes`; nothing above the largest.
std::optional<int> NextStandardRating(double amperes);

// NEC 240.4(D): the largest overcurrent device of a small conductor (14, 12 or 10 AWG copper,
// 12 or 10 AWG aluminium), by the row of the conductor-size table (0 = 14 AWG); nothing for a
// conductor without such a limit.
std::optional<int> SmallConductorLimit(int wireRow, bool copper);

}  // namespace kestrane
