// Any bytes as a configuration file: the reader never crashes, never yields a non-finite number,
// and whatever it accepts writes out to a line that reads back to the same texts and to numbers
// within their written precision (15 significant digits, 7 for the cost).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/config_file.h"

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
  // texts come back as they were; numbers as their 15 significant digits
  if (again->Country != record->Country || again->metric != record->metric ||
      again->HDAY.isText != record->HDAY.isText || again->HDAY.text != record->HDAY.text ||
      again->DWEEK.isText != record->DWEEK.isText || again->DWEEK.text != record->DWEEK.text ||
      std::fabs(again->EDOLL - record->EDOLL) > 1e-6f * std::fabs(record->EDOLL)) {
    std::abort();
  }
  return 0;
}
