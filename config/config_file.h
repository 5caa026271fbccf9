// The configuration file "KT32.ini": one line of five comma-separated fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ports.h"

namespace kestrane {

// A value that keeps the form in which it was read or assigned: a quoted field gives a text,
// an unquoted one a number.
struct NumberOrText {
  bool isText = false;
  double number = 0;
  std::string text;

  static NumberOrText Number(double v) { return NumberOrText{false, v, {}}; }
  static NumberOrText Text(std::string t) { return NumberOrText{true, 0, std::move(t)}; }
  bool operator==(const NumberOrText&) const = default;
};

// The number a value holds: its number, or the number its text spells; none for a text that
// spells no number.
std::optional<double> NumberIn(const NumberOrText& value);

struct ConfigRecord {
  std::string Country;      // "NEC" selects the NEC tables; anything else CEC
  std::int16_t metric = 0;  // 1 = start in metres
  NumberOrText HDAY;        // operating hours per day
  NumberOrText DWEEK;       // operating days per week
  float EDOLL = 0;          // energy cost, dollars per kWh
  bool operator==(const ConfigRecord&) const = default;
};

// The record that the restore writes: "CEC",1,24,7,.1
ConfigRecord InitialConfigRecord();

// Parses the bytes of a configuration file. Nothing when the file ends before the fifth field
// or when field 2 or field 5 is not a number of its kind.
std::optional<ConfigRecord> ParseConfigText(std::string_view bytes);

// The line of the file, CR LF included.
std::string FormatConfigLine(const ConfigRecord& record);

// Reads the file at `path`; nothing when it is missing, unreadable or not valid.
std::optional<ConfigRecord> ReadConfigFile(Files& files, const std::string& path);

// Creates or replaces the file at `path` with the record's line. False when it cannot be written.
bool WriteConfigFile(Files& files, const std::string& path, const ConfigRecord& record);

}  // namespace kestrane
