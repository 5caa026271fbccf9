// Any text through the number readers and any number through the plain writer:
// - a numeric text converts to a finite value, a text that is not numeric to 0, and without
//   thousands separators the leading number of a numeric text is its value;
// - the leading number of any text is finite;
// - the plain text of any finite number is numeric, reads back to the number within its
//   significant digits, and writing the read-back number again gives the same text.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/number_text.h"

namespace {

// How far the text of x with `significant` digits may read back from x. Rounding to
// `significant` digits moves x by at most half a unit of its last digit, and since the first
// digit is at least 1 that is at most 5 * 10^-significant of |x|. Next to the largest double the
// digits are cut instead of rounded up (1.7976931348623157E+308 is written 1.79769313486231E+308),
// which moves it by 3.2 * 10^-15 of itself, within the same bound for the 15 and 7 digits used
// here. Reading the decimal back as a double adds at most half an ulp, 2^-53 of the value; 2^-52
// of |x| covers it with room. Below the normal range a double keeps fewer digits than that, so
// one smallest step is allowed as well.
double ReadBackTolerance(double x, int significant) {
  return (5.0 * std::pow(10.0, -significant) + 0x1p-52) * std::fabs(x) + DBL_TRUE_MIN;
}

void CheckPlainText(double x, int significant) {
  const std::string text = kestrane::NumberToText(x, significant);
  if (!kestrane::IsNumericText(text)) std::abort();
  const double back = kestrane::TextToNumber(text);
  if (!(std::fabs(back - x) <= ReadBackTolerance(x, significant))) std::abort();
  // At most 15 significant digits survive a trip through a double unchanged.
  if (kestrane::NumberToText(back, significant) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const bool numeric = kestrane::IsNumericText(text);
  const double value = kestrane::TextToNumber(text);
  if (numeric && !std::isfinite(value)) std::abort();
  if (!numeric && value != 0.0) std::abort();

  const double leading = kestrane::LeadingNumber(text);
  if (!std::isfinite(leading)) std::abort();
  // Both readers skip leading blanks and read sign, digits, point and exponent alike; only a
  // thousands separator stops the leading number early.
  if (numeric && text.find(',') == std::string_view::npos && leading != value) std::abort();

  if (size >= sizeof(double)) {
    double x;
    std::memcpy(&x, data, sizeof x);
    if (std::isfinite(x)) {
      CheckPlainText(x, 15);  // captions and report lines
      CheckPlainText(x, 7);   // the energy cost in the configuration file
    }
  }
  // The number the text starts with, when it is one, in its plain form too: this reaches the
  // decimal values a double's bits rarely hit.
  CheckPlainText(leading, 15);
  return 0;
}
