// Tests of the number texts: reading, plain text, display patterns and whole-number helpers.
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <vector>

namespace kestrane {
namespace {

// Inputs for the rows that pin down non-finite values: infinities show as the largest double cut
// to 15 digits, NaN as zero.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The value of `x` rounded to 15 significant digits, computed through the C library (the test
// process keeps the "C" locale outside the locale test).
double RoundTo15Digits(double x) {
  char buf[64];
  // One digit before the point and 14 after it make 15 significant digits. For the very largest
  // doubles this rounds up to 1.79769313486232e+308, which is beyond the range, and strtod then
  // returns infinity; callers must check for that.
  std::snprintf(buf, sizeof buf, "%.14e", x);
  return std::strtod(buf, nullptr);
}

// ---------------------------------------------------------------------------------------------
// IsNumericText

struct NumericCase {
  const char* text;
  bool numeric;
};

// A comma may stand between digits before the point whatever the group size, so "1,50" passes, but
// not first, last, doubled or after the point. An exponent needs at least one digit. Range counts
// too: "1e-400" underflows to zero and is numeric, while "1e999" overflows and is not. Spaces and
// tabs are accepted around the number but not inside it.
constexpr NumericCase kNumericCases[] = {
    {"5.", true},
    {".5", true},
    {"1,500", true},
    {"-3", true},
    {"+3", true},
    {"1e5", true},
    {"1E5", true},
    {"1e+5", true},
    {"1E-5", true},
    {" 12 ", true},
    {"\t7\t", true},
    {"1,234,567.25", true},
    {"1,50", true},
    {"1,5e3", true},
    {"-.5", true},
    {"5.e3", true},
    {"0", true},
    {"1e-400", true},
    {"0e999999", true},
    {"1.7976931348623157e308", true},
    {"", false},
    {" ", false},
    {".", false},
    {"-", false},
    {"+", false},
    {"1e", false},
    {"1e+", false},
    {"1,", false},
    {",5", false},
    {"1,,5", false},
    {"1.5,0", false},
    {"1.2.3", false},
    {"1 2", false},
    {"- 5", false},
    {"+-5", false},
    {"abc", false},
    {"12abc", false},
    {"1e5.5", false},
    {"1e,5", false},
    {"e5", false},
    {".e5", false},
    {"1d5", false},
    {"0x10", false},
    {"inf", false},
    {"nan", false},
    {"1e999", false},
    {"-1e999", false},
    {"1.8e308", false},
    {"1e99999999999999999999", false},
};

TEST(IsNumericText, Table) {
  for (const NumericCase& c : kNumericCases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(IsNumericText(c.text), c.numeric);
  }
}

// ---------------------------------------------------------------------------------------------
// TextToNumber and LeadingNumber

struct ValueCase {
  const char* text;
  double value;
};

// Commas are dropped before the exponent applies, so "1,5e3" is 15 times 1000. A text that
// overflows is not numeric and reads as 0 here, whereas LeadingNumber holds it at the largest
// double.
constexpr ValueCase kTextToNumberCases[] = {
    // Numeric texts.
    {"1,500", 1500.0},
    {" -3 ", -3.0},
    {"1e5", 1e5},
    {"5.", 5.0},
    {".5", 0.5},
    {"+0.25", 0.25},
    {"2.5E-3", 0.0025},
    {"1,234,567.5", 1234567.5},
    {"0.1", 0.1},
    {"1,5e3", 15000.0},
    {"1e-400", 0.0},
    {"1.7976931348623157e308", DBL_MAX},
    // Texts that are not numeric read as 0.
    {"abc", 0.0},
    {"12abc", 0.0},
    {"1e999", 0.0},
    {"", 0.0},
    {"1,", 0.0},
};

TEST(TextToNumber, Table) {
  for (const ValueCase& c : kTextToNumberCases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(TextToNumber(c.text), c.value);
  }
}

TEST(TextToNumber, VeryLongTexts) {
  // Longer than any field holds; the value is still read in full.
  const std::string one = std::string(600, '0') + "1";
  // Leading zeros must not use up the digits that are kept: the 1 comes after 600 of them.
  EXPECT_EQ(TextToNumber(one), 1.0);
  const std::string tiny = "0." + std::string(600, '0') + "1";
  // The value is 1e-601, far below the smallest double. It stays numeric and reads as 0.
  EXPECT_TRUE(IsNumericText(tiny));
  EXPECT_EQ(TextToNumber(tiny), 0.0);
  const std::string huge = "1" + std::string(400, '0');
  // The value is 1e400, so here the 0 comes from the text being refused, not from underflow as
  // above.
  EXPECT_FALSE(IsNumericText(huge));
  EXPECT_EQ(TextToNumber(huge), 0.0);
}

// Reading stops at the first character that cannot continue the number, and the rest is ignored. A
// comma ends it, so "1,500" gives 1 where TextToNumber gives 1500. An exponent without digits is
// left out, so "12e+" gives 12. Overflow is held at the largest double with the sign kept, and a
// text that starts with no number gives 0.
constexpr ValueCase kLeadingNumberCases[] = {
    {"1,500", 1.0},
    {"12abc", 12.0},
    {"", 0.0},
    {"abc", 0.0},
    {"  -3.5xyz", -3.5},
    {"\t42", 42.0},
    {"+7", 7.0},
    {"12e", 12.0},
    {"12e+", 12.0},
    {"1.5e3x", 1500.0},
    {"2E-2", 0.02},
    {".5", 0.5},
    {"5.", 5.0},
    {"-.5", -0.5},
    {".", 0.0},
    {"-", 0.0},
    {"E5", 0.0},
    {"1 2", 1.0},
    {"1.2.3", 1.2},
    {"1e999", DBL_MAX},
    {"-1e999", -DBL_MAX},
    {"1e-999", 0.0},
    {"999999999999", 999999999999.0},
    {"1000000000000", 1e12},
};

TEST(LeadingNumber, Table) {
  for (const ValueCase& c : kLeadingNumberCases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(LeadingNumber(c.text), c.value);
  }
}

TEST(LeadingNumber, OverlongDigitRunsStayFinite) {
  // Overflow can come from the digits alone, with no exponent written: 400 nines are nearly 1e400.
  EXPECT_EQ(LeadingNumber(std::string(400, '9')), DBL_MAX);
  EXPECT_EQ(LeadingNumber("-" + std::string(400, '9') + "x"), -DBL_MAX);
  EXPECT_EQ(LeadingNumber("0." + std::string(400, '0') + "1"), 0.0);
}

// ---------------------------------------------------------------------------------------------
// NumberToText

struct PlainCase {
  double value;
  int significant;
  const char* text;
};

// A value turns to E notation when its rounded integer part needs more than the allowed digits, or
// when it is below 0.0001. So 123456789012345 stays plain at 15 digits but 1e15 does not, and
// 999.5 at 3 digits rounds to 1000, which needs four, and shows as "1E+03". The exponent has at
// least two digits. The largest double is cut, not rounded, to 15 digits, because the rounded text
// would overflow when read back. Negative zero loses its sign.
const PlainCase kPlainCases[] = {
    {0.0, 15, "0"},
    {-0.0, 15, "0"},
    {0.1 + 0.2, 15, "0.3"},
    {999999999999.0, 15, "999999999999"},
    {123456789012345.0, 15, "123456789012345"},
    {1e15, 15, "1E+15"},
    {1234567890123456.0, 15, "1.23456789012346E+15"},
    {1e-9, 15, "1E-09"},
    {1.5e20, 15, "1.5E+20"},
    {-2.5e-7, 15, "-2.5E-07"},
    {0.0001, 15, "0.0001"},
    {0.00001, 15, "1E-05"},
    {0.000012345, 15, "1.2345E-05"},
    {1e100, 15, "1E+100"},
    {1.5, 15, "1.5"},
    {-1234.5, 15, "-1234.5"},
    {100.0, 15, "100"},
    {2.0 / 3.0, 15, "0.666666666666667"},
    {0.3048 * 100.0, 15, "30.48"},
    {static_cast<double>(0.1f), 7, "0.1"},
    {static_cast<double>(0.1f), 15, "0.100000001490116"},
    {123456.0, 3, "1.23E+05"},
    {999.5, 3, "1E+03"},
    {0.5, 1, "0.5"},
    {DBL_MAX, 15, "1.79769313486231E+308"},
    {5e-324, 15, "4.94065645841247E-324"},
    {kInf, 15, "1.79769313486231E+308"},
    {-kInf, 15, "-1.79769313486231E+308"},
    {kNaN, 15, "0"},
};

TEST(NumberToText, Table) {
  for (const PlainCase& c : kPlainCases) {
    SCOPED_TRACE(std::string("expected ") + c.text);
    EXPECT_EQ(NumberToText(c.value, c.significant), c.text);
    // The earlier content shows that this overload replaces the string and does not append to it.
    std::string out = "previous text";
    NumberToText(c.value, out, c.significant);
    EXPECT_EQ(out, c.text);
  }
}

// A spread of doubles over the whole range: every exponent field, random mantissas.
std::vector<double> SpreadOfDoubles() {
  // A fixed seed gives the same values on every run, since the standard defines this generator's
  // sequence exactly.
  std::mt19937_64 bits(20240611u);
  std::vector<double> values;
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t pattern = bits();
    double x;
    // Copying random bits gives a random exponent field as well, so tiny and huge values turn up
    // as often as ordinary ones.
    std::memcpy(&x, &pattern, sizeof x);
    // Patterns with all exponent bits set are infinities or NaN, which have no value to read back.
    if (std::isfinite(x)) values.push_back(x);
  }
  // These powers of ten run across both switches between plain and E notation, near 1E-05 and
  // 1E+15.
  for (int e = -20; e <= 20; ++e) {
    values.push_back(std::pow(10.0, e));
    values.push_back(-2.5 * std::pow(10.0, e));
    values.push_back(1.0 / 3.0 * std::pow(10.0, e));
  }
  // The largest doubles, whose rounding to 15 digits lies above the largest double.
  double near_max = DBL_MAX;
  // Neighbouring doubles here lie about 2e292 apart, so eight steps pass the halfway point between
  // two 15-digit values near 1.797693134862315e308 and cover both outcomes of the rounding.
  for (int i = 0; i < 8; ++i) {
    values.push_back(near_max);
    values.push_back(-near_max);
    near_max = std::nextafter(near_max, 0.0);
  }
  return values;
}

TEST(NumberToText, ReadsBackAsTheValueToFifteenDigits) {
  for (const double x : SpreadOfDoubles()) {
    const std::string text = NumberToText(x);
    SCOPED_TRACE(text);
    EXPECT_TRUE(IsNumericText(text));
    const double rounded = RoundTo15Digits(x);
    // Infinity here means that the 15-digit rounding left the range of a double, so it cannot
    // serve as the expected value.
    if (std::isfinite(rounded)) {
      EXPECT_EQ(TextToNumber(text), rounded);
    } else {
      // Rounded past the largest double: the text holds the value cut to 15 digits instead.
      EXPECT_EQ(std::fabs(TextToNumber(text)), 1.79769313486231e308);
    }
    EXPECT_EQ(text.find(','), std::string::npos);
  }
}

// ---------------------------------------------------------------------------------------------
// FormatByPattern

struct PatternCase {
  double value;
  const char* pattern;
  const char* text;
};

// "0" pads with zeros and "#" leaves a missing digit out. A zero integer part shows nothing when
// the placeholder beside the point is "#", so 0.5 in "0#.0" gives ".5". The point stays even when
// no decimals follow: 151.9997 in "###.##" gives "152.". Rounding works on the decimal value as
// shown to 15 digits, so 2.675 gives "2.68" although its double lies slightly below the half. The
// minus goes before other characters, as in "-$ 5", and disappears when the result rounds to zero.
const PatternCase kPatternCases[] = {
    // Results that the calculator shows.
    {3598.4, "###,###", "3,598"},
    {54.0, "##.00", "54.00"},
    {2.7790123456, "##.00", "2.78"},
    {50.0 / 240.0, "0.##########", "0.2083333333"},
    {20943284.58, "#,###,###,###", "20,943,285"},
    {999999999999.0, "###,###,###,###", "999,999,999,999"},
    {35983999639.16, "###,###,###,###", "35,983,999,639"},
    {0.54418, "#0.00", "0.54"},
    {10.0, "#0.0", "10.0"},
    {50.0, "#,###", "50"},
    {0.003225, "0.####", "0.0032"},
    {static_cast<double>(506.708664f), "###.##", "506.71"},
    {13800.0, "###,###", "13,800"},
    {0.5, "fixed", "0.50"},
    {1234.5678, "#,###", "1,235"},
    {12.345, "#,###.#", "12.3"},
    {32.3076923, "##.0", "32.3"},
    {0.0087, "##.0", ".0"},
    {480.0, "####", "480"},
    {1e-12, "0.#####################", "0.000000000001"},
    {1050000.0, "#,###,###,###,###", "1,050,000"},
    {3.048, "0.00", "3.05"},
    {32.8083989501312, "0.0", "32.8"},
    {9999.0, "0.0", "9999.0"},
    {1.2, "$ #,##0", "$ 1"},
    // Decimal rounding of the shown value, halves away from zero.
    {2.675, "0.00", "2.68"},
    {-2.675, "0.00", "-2.68"},
    {0.125, "0.00", "0.13"},
    {1.005, "0.00", "1.01"},
    {9.995, "0.00", "10.00"},
    {0.006, "0.00", "0.01"},
    {0.004, "0.00", "0.00"},
    {0.5, "#", "1"},
    {-0.5, "0", "-1"},
    {0.1 + 0.2, "0.####################", "0.3"},
    // Integer digits and "0" / "#" placeholders.
    {0.25, "#,###.###", ".25"},
    {0.0, "#,###", ""},
    {0.0, "#0.00", "0.00"},
    {0.5, "##.00", ".50"},
    {0.4, "#", ""},
    {5.0, "000", "005"},
    {5.0, "0#", "05"},
    {0.5, "0#.0", ".5"},
    {123456.0, "#", "123456"},
    {123456789012345678.0, "0", "123456789012346000"},
    {5.5, ".00", "5.50"},
    {0.5, ".00", ".50"},
    // Decimal places.
    {151.9997, "###.##", "152."},
    {5.0, "#.##", "5."},
    {0.004, "#.##", "."},
    {1.5, "0.0#", "1.5"},
    {1.0, "0.0#", "1.0"},
    {1.25, "0.0#", "1.25"},
    {1.0, "0.00#", "1.00"},
    // Grouping.
    {1e20, "###,###", "100,000,000,000,000,000,000"},
    {1e15, "#,###", "1,000,000,000,000,000"},
    {123.0, "#,###", "123"},
    {1234.0, "#,###", "1,234"},
    {-1234.5, "#,##0.0", "-1,234.5"},
    {5.0, "0,000", "0,005"},
    {1234.0, "0,", "1234,"},
    // Other characters.
    {1234.5, "$ #,##0", "$ 1,235"},
    {0.1, "$ 0.######", "$ 0.1"},
    {0.4, "$ #,##0", "$ 0"},
    {-5.0, "$ #,##0", "-$ 5"},
    {12.5, "0.0 V", "12.5 V"},
    {1.0, "0.## V", "1. V"},
    {3.0, "0 %", "3 %"},
    // Signs of results that round to zero.
    {-0.001, "#0.00", "0.00"},
    {-0.4, "#,###", ""},
    {-0.0, "0.0", "0.0"},
    // Named patterns in any letter case.
    {0.5, "Fixed", "0.50"},
    {1234.567, "FIXED", "1234.57"},
    {1234567.891, "fixed", "1234567.89"},
    {-0.004, "fixed", "0.00"},
    {0.1 + 0.2, "General Number", "0.3"},
    {1e-9, "general number", "1E-09"},
    {999999999999.0, "GENERAL NUMBER", "999999999999"},
    {0.25, "", "0.25"},
    // Non-finite values.
    {kNaN, "#0.00", "0.00"},
    {kNaN, "General number", "0"},
};

TEST(FormatByPattern, Table) {
  for (const PatternCase& c : kPatternCases) {
    SCOPED_TRACE(std::string("pattern \"") + c.pattern + "\", expected \"" + c.text + "\"");
    EXPECT_EQ(FormatByPattern(c.value, c.pattern), c.text);
    std::string out = "previous text";
    FormatByPattern(c.value, c.pattern, out);
    EXPECT_EQ(out, c.text);
  }
}

TEST(FormatByPattern, InfinityShowsTheLargestDoubleGrouped) {
  const std::string shown = FormatByPattern(-kInf, "#,###");
  // One minus sign, 309 digits, and a comma after every third digit counted from the right: (309 -
  // 1) / 3 = 102.
  ASSERT_EQ(shown.size(), 1u + 309u + 102u);
  EXPECT_EQ(shown.substr(0, 24), "-179,769,313,486,231,000");
  EXPECT_EQ(shown.substr(shown.size() - 8), ",000,000");
  // Cut to 15 digits, the value stays within range, so even this text reads back as a finite
  // number.
  EXPECT_EQ(TextToNumber(shown), -1.79769313486231e308);
  // The 15 significant digits and 294 zeros make up the 309 integer digits, here without grouping.
  EXPECT_EQ(FormatByPattern(kInf, "0.0"), "179769313486231" + std::string(294, '0') + ".0");
}

TEST(FormatByPattern, WritesIntoTheGivenBufferWithoutReplacingIt) {
  std::string out;
  // Room for the short results is set aside first, so that any later change of address or capacity
  // must come from the function under test.
  out.reserve(128);
  const char* const buffer = out.data();
  const std::size_t capacity = out.capacity();
  for (const PatternCase& c : kPatternCases) {
    // A text longer than the buffer would have to reallocate, which is no failure; rows of that
    // length are passed over.
    if (std::strlen(c.text) >= capacity) continue;
    SCOPED_TRACE(c.pattern);
    FormatByPattern(c.value, c.pattern, out);
    EXPECT_EQ(out, c.text);
    // The same address and capacity show that the text was written in place, and not built in
    // another string and moved or swapped in.
    EXPECT_EQ(out.data(), buffer);
    EXPECT_EQ(out.capacity(), capacity);
  }
  // NumberToText keeps to the same rule for the caller's buffer.
  NumberToText(-2.5e-7, out);
  EXPECT_EQ(out, "-2.5E-07");
  EXPECT_EQ(out.data(), buffer);
}

// Values with four decimals, shown by "#,###.###": the text reads back as the value rounded
// to three decimals, halves away from zero.
TEST(FormatByPattern, GroupedThreeDecimalsReadBack) {
  std::mt19937_64 random(7u);
  for (int i = 0; i < 3000; ++i) {
    // Fourteen digits at most, so the double holds the four decimals exactly to 15 digits.
    const long long tenths_of_thousandths = static_cast<long long>(random() % 100000000000000ull);
    // The sign comes from a second draw in a statement of its own, so the order of draws, and with
    // it the set of values, is fixed.
    const bool negative = (random() & 1u) != 0;
    const double x = (negative ? -1.0 : 1.0) * static_cast<double>(tenths_of_thousandths) / 1e4;
    // The rounding works on the magnitude and the sign is added later, which sends halves away
    // from zero: 12345, standing for 1.2345, becomes 1235 and the text "1.235".
    const long long thousandths = (tenths_of_thousandths + 5) / 10;
    char expected_text[64];
    // The remainder is padded to three digits, so 1005 thousandths gives "1.005" and not "1.5".
    std::snprintf(expected_text, sizeof expected_text, "%s%lld.%03lld", negative ? "-" : "",
                  thousandths / 1000, thousandths % 1000);
    // When nothing is left after rounding, the pattern shows just ".", which reads as 0.
    const double expected = thousandths == 0 ? 0.0 : std::strtod(expected_text, nullptr);

    const std::string shown = FormatByPattern(x, "#,###.###");
    SCOPED_TRACE(shown + " for " + expected_text);
    EXPECT_EQ(TextToNumber(shown), expected);
    // A lone "." is not a numeric text, so this check applies to results other than zero.
    if (thousandths != 0) {
      EXPECT_TRUE(IsNumericText(shown));
    }
    const std::size_t point = shown.find('.');
    ASSERT_NE(point, std::string::npos);
    // Trailing zeros fall away at "#" places, so there may be fewer than three decimals.
    EXPECT_LE(shown.size() - point - 1, 3u);
    // Separators stand every three digits to the left of the point.
    for (std::size_t k = 0; k < point; ++k) {
      // Three digits and their comma take four places, so commas stand at distances 4, 8, 12 from
      // the point: in "1,234." the point is at 5 and the comma at 1.
      const std::size_t from_point = point - k;
      // A minus can stand at such a distance as well: in "-123." it is four places before the
      // point, where no comma belongs.
      if (shown[k] == '-') continue;
      EXPECT_EQ(shown[k] == ',', from_point % 4 == 0) << "at " << k;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Independence from the process locale

// A C++ locale whose numbers use "," as the decimal point and "." for thousands.
class CommaDecimalPoint : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The group size is the byte value 3, not the character "3".
  std::string do_grouping() const override { return "\3"; }
};

TEST(NumberText, ResultsDoNotDependOnTheLocale) {
  // A null name asks for the current locale without changing it. The result is copied into a
  // string because later setlocale calls may overwrite the returned text.
  const std::string saved_c_locale = std::setlocale(LC_ALL, nullptr);
  // A default-constructed locale is a copy of the current global one, so it must be taken before
  // the global is replaced.
  const std::locale saved_locale;
  // A C locale with a decimal comma where one is installed, and in any case a C++ global
  // locale with one.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    // setlocale returns null and changes nothing when a name is not installed, so the loop stops
    // at the first one that works and may find none.
    if (std::setlocale(LC_ALL, name) != nullptr) break;
  }
  // The locale takes over the facet and deletes it with its last user, so there is no matching
  // delete here.
  std::locale::global(std::locale(std::locale::classic(), new CommaDecimalPoint));

  // The tables are run again with EXPECT checks, which carry on after a failure, so the locales
  // are still restored at the end.
  for (const PatternCase& c : kPatternCases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatByPattern(c.value, c.pattern), c.text);
  }
  for (const PlainCase& c : kPlainCases) {
    EXPECT_EQ(NumberToText(c.value, c.significant), c.text);
  }
  for (const ValueCase& c : kTextToNumberCases) {
    EXPECT_EQ(TextToNumber(c.text), c.value) << c.text;
  }
  for (const ValueCase& c : kLeadingNumberCases) {
    EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
  }

  // This goes before setlocale because setting a named global locale also sets the C locale; the
  // saved C locale must be put back last.
  std::locale::global(saved_locale);
  std::setlocale(LC_ALL, saved_c_locale.c_str());
}

// ---------------------------------------------------------------------------------------------
// Whole numbers

struct UnaryCase {
  double x;
  double result;
};

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 0.49999999999999994 is the last
// double below one half, and adding 0.5 and cutting would wrongly make it 1. 1e300 fits no integer
// type, so the result has to stay a double.
constexpr UnaryCase kNearestIntegerCases[] = {
    {2.5, 2.0},
    {3.5, 4.0},
    {-2.5, -2.0},
    {-3.5, -4.0},
    {0.5, 0.0},
    {1.5, 2.0},
    {-0.5, 0.0},
    {2.4999999, 2.0},
    {2.5000001, 3.0},
    {0.49999999999999994, 0.0},
    {-0.4, 0.0},
    {7.0, 7.0},
    {4503599627370495.5, 4503599627370496.0},
    {1e300, 1e300},
};

TEST(NearestInteger, Table) {
  for (const UnaryCase& c : kNearestIntegerCases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(NearestInteger(c.x), c.result);
  }
}

// Floor goes down, not towards zero, so -2.3 gives -3 and -0.001 gives -1.
constexpr UnaryCase kFloorCases[] = {
    {2.7, 2.0}, {-2.3, -3.0}, {-2.0, -2.0}, {0.0, 0.0}, {0.999, 0.0}, {-0.001, -1.0},
};

TEST(Floor, Table) {
  for (const UnaryCase& c : kFloorCases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Floor(c.x), c.result);
  }
}

struct DivideCase {
  double a;
  double b;
  double quotient;
};

// Both operands are first rounded to whole numbers, halves to even, and the quotient is then cut
// towards zero. So 7.5 by 2 is 8 by 2, giving 4, while 6.5 by 2 is 6 by 2, giving 3. A divisor
// that rounds to zero, such as 0.4 or 0.5, gives 0 just as a plain zero does.
constexpr DivideCase kDivideCases[] = {
    {7.0, 2.0, 3.0},   {-7.0, 2.0, -3.0},
    {7.0, -2.0, -3.0}, {-100.0, -7.0, 14.0},
    {7.5, 2.0, 4.0},   {6.5, 2.0, 3.0},
    {7.0, 1.5, 3.0},   {2.5, 1.0, 2.0},
    {1.0, 3.0, 0.0},   {-1.0, 3.0, 0.0},
    {7.0, 0.4, 0.0},   {7.0, 0.5, 0.0},
    {7.0, 0.0, 0.0},   {1e12, 47748.0, 20943285.0},
};

TEST(IntegerDivide, Table) {
  for (const DivideCase& c : kDivideCases) {
    SCOPED_TRACE(std::to_string(c.a) + " \\ " + std::to_string(c.b));
    EXPECT_EQ(IntegerDivide(c.a, c.b), c.quotient);
  }
}

}  // namespace
}  // namespace kestrane
