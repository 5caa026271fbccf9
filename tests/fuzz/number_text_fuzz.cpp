// Any text through the number readers and any number through the formatter: no crash, nothing
// non-finite, and the plain text of a number reads back as a number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (kestrane::IsNumericText(text) && !std::isfinite(kestrane::TextToNumber(text))) std::abort();
  const double leading = kestrane::LeadingNumber(text);
  if (!std::isfinite(leading)) std::abort();
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string pattern(text.substr(sizeof value, 40));
    std::string out;
    kestrane::FormatByPattern(value, pattern, out);
    const std::string plain = kestrane::NumberToText(value);
    if (!kestrane::IsNumericText(plain)) std::abort();
  }
  return 0;
}
