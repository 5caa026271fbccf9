// Any bytes as a configuration file: the reader never crashes, never yields a non-finite number,
// and whatever it accepts writes out to a line that reads back to the same texts and to numbers
// within their written precision (15 significant digits for the hours and days, 7 for the cost).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/config_file.h"

namespace {

// A number written with `significant` digits moves by at most half a unit of its last digit,
// at most 5 * 10^-significant of itself as the first digit is at least 1; reading it back adds
// half a unit in the last place of the type read (2^-53 of the value for a double, 2^-24 for
// the cost's float, so 2^-52 and 2^-23 with room). Below the normal range the type keeps
// fewer digits, so one smallest step of it is allowed as well.
bool WithinWritten(double back, double value, int significant, double ulp, double smallest) {
  const double tolerance = (5.0 * std::pow(10.0, -significant) + ulp) * std::fabs(value) + smallest;
  return std::fabs(back - value) <= tolerance;
}

bool SameNumberOrText(const kestrane::NumberOrText& back, const kestrane::NumberOrText& value) {
  if (back.isText != value.isText) return false;
  if (value.isText) return back.text == value.text;
  return WithinWritten(back.number, value.number, 15, 0x1p-52, DBL_TRUE_MIN);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto record = kestrane::ParseConfigText(bytes);
  if (!record) return 0;
  if (!std::isfinite(record->EDOLL) || !std::isfinite(record->HDAY.number) ||
      !std::isfinite(record->DWEEK.number)) {
    std::abort();
  }
  const std::string line = kestrane::FormatConfigLine(*record);
  const auto again = kestrane::ParseConfigText(line);
  // A text holding a double quote cannot be written back within quotes; everything else can.
  const bool quoted = record->Country.find('"') != std::string::npos ||
                      (record->HDAY.isText && record->HDAY.text.find('"') != std::string::npos) ||
                      (record->DWEEK.isText && record->DWEEK.text.find('"') != std::string::npos);
  if (quoted) return 0;
  if (!again) std::abort();
  // texts come back as they were; numbers as their significant digits
  if (again->Country != record->Country || again->metric != record->metric ||
      !SameNumberOrText(again->HDAY, record->HDAY) ||
      !SameNumberOrText(again->DWEEK, record->DWEEK) ||
      !WithinWritten(again->EDOLL, record->EDOLL, 7, 0x1p-23, FLT_TRUE_MIN)) {
    std::abort();
  }
  // Written again, the line is the same. The value read back from a number's digits lies at
  // least as close to them as the number itself (it is the nearest of its type), so it rounds
  // to the same digits again, for the cost's float as for the double.
  if (kestrane::FormatConfigLine(*again) != line) std::abort();
  return 0;
}
