/*
 * Turns the state record into a 64-bit hash and into a list of named values. Both walk the same
 * field macro, and overloads of Of pick the treatment by field type, so a field of a new type
 * needs an overload in each set.
 */
#include "window/calc_state.h"

namespace kestrane {
namespace {

StateValue Of(const Number& n) {
  if (!n) return std::monostate{};
  return *n;
}
StateValue Of(float v) {
  return static_cast<double>(v);
}
StateValue Of(std::int16_t v) {
  return static_cast<double>(v);
}
StateValue Of(std::int32_t v) {
  return static_cast<double>(v);
}
StateValue Of(const std::string& s) {
  return s;
}
StateValue Of(const NumberOrText& v) {
  if (v.isText) return v.text;
  return v.number;
}

// FNV-1a over the bytes of each value.
class Fingerprint {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
  }
  template <class T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  void Of(const Number& n) {
    // Hashing the flag first keeps an empty number apart from a stored 0.
    AddValue(n.has_value());
    if (n) AddValue(*n);
  }
  void Of(const std::string& s) {
    // The length goes in before the bytes, so neighbouring texts "ab", "c" and "a", "bc" feed
    // different input.
    AddValue(s.size());
    Add(s.data(), s.size());
  }
  void Of(const NumberOrText& v) {
    AddValue(v.isText);
    AddValue(v.number);
    Of(v.text);
  }
  void Of(float v) { AddValue(v); }
  void Of(std::int16_t v) { AddValue(v); }
  void Of(std::int32_t v) { AddValue(v); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t StateFingerprint(const CalcState& s) {
  Fingerprint print;
#define KESTRANE_PRINT_FIELD(type, name) print.Of(s.name);
  KESTRANE_CALC_STATE_FIELDS(KESTRANE_PRINT_FIELD)
#undef KESTRANE_PRINT_FIELD
  return print.value();
}

std::vector<std::pair<std::string_view, StateValue>> DescribeState(const CalcState& s) {
  std::vector<std::pair<std::string_view, StateValue>> out;
  out.reserve(80);
// The stringized name is a literal with static lifetime, so its string_view outlives both the list
// and the record.
#define KESTRANE_DESCRIBE_FIELD(type, name) out.emplace_back(#name, Of(s.name));
  KESTRANE_CALC_STATE_FIELDS(KESTRANE_DESCRIBE_FIELD)
#undef KESTRANE_DESCRIBE_FIELD
  return out;
}

}  // namespace kestrane
