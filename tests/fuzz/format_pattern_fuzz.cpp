// Numbers shown by display patterns.
// - Any pattern and any number: the text never spells an infinity or a NaN; its letters are
//   the pattern's own, and the named patterns show what they name.
// - The patterns the program uses: the text has the pattern's shape (sign, "$ ", grouping by
//   three, the point, the count of decimals, a leading zero only where the pattern has one)
//   and, its separators and "$ " removed, reads back as the number rounded to the pattern's
//   decimals, halves away from zero.
//
// Input: byte 0 chooses how the number is made (its low two bits) and a power of ten (the
// rest); bytes 1 to 8 are the bits of a double or of a 64-bit integer; the remaining bytes are
// a text (a pattern, and a number to read).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/number_text.h"

namespace {

struct UsedPattern {
  std::string_view pattern;
  int decimals;       // placeholders after the point
  bool zeroDecimals;  // the decimals are "0" placeholders: always all of them shown
  bool point;         // the pattern has a point, which is always shown
  bool leadingZero;   // the last placeholder before the point is "0"
  bool grouping;      // integer digits grouped by three
  bool dollar;        // the text starts with "$ " (after the sign)
};

// Worked out by hand from each pattern.
constexpr UsedPattern kUsed[] = {
    {"#,###", 0, false, false, false, true, false},
    {"###,###", 0, false, false, false, true, false},
    {"##.00", 2, true, true, false, false, false},
    {"#0.00", 2, true, true, true, false, false},
    {"#0.0", 1, true, true, true, false, false},
    {"0.####", 4, false, true, true, false, false},
    {"###.##", 2, false, true, false, false, false},
    {"0.00", 2, true, true, true, false, false},
    {"0.0", 1, true, true, true, false, false},
    {"##.0", 1, true, true, false, false, false},
    {"####", 0, false, false, false, false, false},
    {"###,###,###", 0, false, false, false, true, false},
    {"#,###,###,###,###", 0, false, false, false, true, false},
    {"0.#####################", 21, false, true, true, false, false},
    {"$ #,##0", 0, false, false, true, true, true},
    {"$ 0.######", 6, false, true, true, false, true},
    {"fixed", 2, true, true, true, false, false},
    {"#,###.###", 3, false, true, false, true, false},
    {"#,###.#", 1, false, true, false, true, false},
    {"0.##########", 10, false, true, true, false, false},
    {"###,###,###,###", 0, false, false, false, true, false},
    {"#,###,###,###", 0, false, false, false, true, false},
};

// 10^0 to 10^22, all exact doubles.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsLetter(char c) {
  return Lower(c) >= 'a' && Lower(c) <= 'z';
}

// True when a maximal run of letters in the text is "inf", "infinity" or "nan" in any case.
bool SpellsNonFinite(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsLetter(text[i])) {
      ++i;
      continue;
    }
    std::string word;
    while (i < text.size() && IsLetter(text[i])) word.push_back(Lower(text[i++]));
    if (word == "inf" || word == "infinity" || word == "nan") return true;
  }
  return false;
}

bool IsNamed(std::string_view pattern, std::string_view name) {
  if (pattern.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (Lower(pattern[i]) != name[i]) return false;
  }
  return true;
}

void CheckAnyPattern(double value, std::string_view pattern) {
  const std::string out = kestrane::FormatByPattern(value, pattern);
  bool patternHasLetters = false;
  for (const char c : pattern) patternHasLetters = patternHasLetters || IsLetter(c);
  if (pattern.empty() || IsNamed(pattern, "general number")) {
    if (out != kestrane::NumberToText(value)) std::abort();
  } else if (IsNamed(pattern, "fixed")) {
    if (out != kestrane::FormatByPattern(value, "0.00")) std::abort();
  } else {
    // Besides digits, sign, separators and the point, every character comes from the pattern:
    // the count of each byte is at most its count in the pattern.
    int budget[256] = {};
    for (const char c : pattern) ++budget[static_cast<unsigned char>(c)];
    for (const char c : out) {
      if (IsDigit(c) || c == '-' || c == ',' || c == '.') continue;
      if (--budget[static_cast<unsigned char>(c)] < 0) std::abort();
    }
  }
  if (!patternHasLetters && SpellsNonFinite(out)) std::abort();
}

void CheckUsedPattern(double value, const UsedPattern& used) {
  const std::string out = kestrane::FormatByPattern(value, used.pattern);
  if (SpellsNonFinite(out)) std::abort();
  std::string_view rest = out;
  const bool negative = rest.starts_with('-');
  if (negative) rest.remove_prefix(1);
  if (used.dollar) {
    if (!rest.starts_with("$ ")) std::abort();
    rest.remove_prefix(2);
  }
  const std::size_t point = rest.find('.');
  if ((point != std::string_view::npos) != used.point) std::abort();
  const std::string_view integer = rest.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);

  // Integer digits, grouped by three from the right where the pattern groups.
  std::string digits;
  for (const char c : integer) {
    if (IsDigit(c)) {
      digits.push_back(c);
    } else if (c != ',' || !used.grouping) {
      std::abort();
    }
  }
  if (used.grouping) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
      grouped.push_back(digits[i]);
    }
    if (grouped != integer) std::abort();
  }
  // No leading zeros; a lone 0 only where the pattern asks for one.
  if (digits.size() > 1 && digits[0] == '0') std::abort();
  if (used.leadingZero ? digits.empty() : digits == "0") std::abort();

  // Decimals: all of them at "0" places; at "#" places up to all, without trailing zeros.
  for (const char c : fraction) {
    if (!IsDigit(c)) std::abort();
  }
  if (used.zeroDecimals
          ? fraction.size() != static_cast<std::size_t>(used.decimals)
          : fraction.size() > static_cast<std::size_t>(used.decimals) || fraction.ends_with('0')) {
    std::abort();
  }

  // The value shown. No digit at all (0 by "#,###", ".": 0.001 by "###.##") is 0.
  double shown = 0;
  if (!digits.empty() || !fraction.empty()) {
    std::string plain = digits;
    if (!fraction.empty()) plain += "." + std::string(fraction);
    if (!kestrane::IsNumericText(plain)) std::abort();
    shown = kestrane::TextToNumber(plain);
  }
  if (negative && shown == 0) std::abort();  // no "-0"
  if (negative) shown = -shown;

  // The number is first taken to its 15 significant digits (moving it by at most
  // 5 * 10^-15 of itself) and that decimal rounded to the decimals (by at most half a unit of
  // the last decimal); reading the text back adds half an ulp (2^-53 of it). Where the number
  // lies that close to a half-way point, either neighbour passes; elsewhere only the nearest.
  const double unit = std::pow(10.0, -used.decimals);
  const double tolerance =
      0.5 * unit * (1 + 0x1p-50) + 5e-15 * std::fabs(value) + 0x1p-52 * std::fabs(shown);
  if (!(std::fabs(shown - value) <= tolerance + DBL_TRUE_MIN)) std::abort();
  // The sign is the number's, when anything is shown.
  if (shown != 0 && (shown < 0) != (value < 0)) std::abort();

  // An exact half-way point with at most 15 digits: away from zero.
  const double scale = kPowersOfTen[used.decimals <= 22 ? used.decimals : 0];
  if (used.decimals <= 22) {
    const double scaled = std::fabs(value) * scale;
    if (std::fma(std::fabs(value), scale, -scaled) == 0 && scaled < 1e14 &&
        scaled - std::floor(scaled) == 0.5) {
      const double away = (std::floor(scaled) + 1) / scale;
      if (shown != (value < 0 ? -away : away)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  const std::uint8_t how = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 9), size - 9);
  double value = 0;
  switch (how & 3) {
    case 0:
    case 3:
      std::memcpy(&value, data + 1, sizeof value);
      break;
    case 1:
      value = kestrane::LeadingNumber(text);
      break;
    case 2: {
      // A decimal fraction such as 125 / 10^3, the kind of number a user types.
      std::int64_t whole;
      std::memcpy(&whole, data + 1, sizeof whole);
      value = static_cast<double>(whole) / kPowersOfTen[(how >> 2) % 23];
      break;
    }
  }
  CheckAnyPattern(value, text.substr(0, 64));
  if (!std::isfinite(value)) return 0;
  for (const UsedPattern& used : kUsed) CheckUsedPattern(value, used);
  // "General number", in any letter case, shows the plain text.
  for (const std::string_view name : {"general number", "General number", "GENERAL NUMBER"}) {
    if (kestrane::FormatByPattern(value, name) != kestrane::NumberToText(value)) std::abort();
  }
  return 0;
}
