// The ranges of the four entry fields, as one table: where each field's range ends, the value
// put back when an entry passes that end, and the message of the "Out of range" box. The
// smallest values the steppers reach are kept with the steppers' ladders.
#pragma once

#include <string_view>

namespace kestrane {

inline constexpr std::string_view kOutOfRange = "Sorry you are out of this calculator range";
inline constexpr std::string_view kValueOutOfRange =
    "Sorry this value is out of this calculator range";

struct FieldRange {
  std::string_view field;  // the entry field's control
  // A typed value at or above `limit` is out of range; a value the load relations derive is
  // out of range only above it.
  double limit;
  double putBack;  // the value put back into the field
  std::string_view message;
};

inline constexpr FieldRange kFieldRanges[] = {
    {"V", 1000000, 999999, kOutOfRange},
    {"A", 100000000, 99999999, kValueOutOfRange},
    {"W", 1000000000000, 999999999999, kOutOfRange},
    {"L", 10000, 9999, kOutOfRange},
};
inline constexpr const FieldRange& kVoltageRange = kFieldRanges[0];
inline constexpr const FieldRange& kCurrentRange = kFieldRanges[1];
inline constexpr const FieldRange& kPowerRange = kFieldRanges[2];
inline constexpr const FieldRange& kLengthRange = kFieldRanges[3];

}  // namespace kestrane
