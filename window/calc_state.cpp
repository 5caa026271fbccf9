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

}  // namespace

std::vector<std::pair<std::string_view, StateValue>> DescribeState(const CalcState& s) {
  std::vector<std::pair<std::string_view, StateValue>> out;
  out.reserve(80);
#define KESTRANE_DESCRIBE_FIELD(type, name) out.emplace_back(#name, Of(s.name));
  KESTRANE_CALC_STATE_FIELDS(KESTRANE_DESCRIBE_FIELD)
#undef KESTRANE_DESCRIBE_FIELD
  return out;
}

}  // namespace kestrane
