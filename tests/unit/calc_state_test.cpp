// The state record and its description for the dump come from one list of fields.
#include "window/calc_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

namespace kestrane {
namespace {

// Gives a field a value told apart by its place in the list.
void Mark(std::string& field, int n) {
  field = "field " + std::to_string(n);
}
void Mark(Number& field, int n) {
  field = 1000 + n;
}
void Mark(NumberOrText& field, int n) {
  field.isText = false;
  field.number = 1000 + n;
}
template <class T>
requires std::is_arithmetic_v<T>
void Mark(T& field, int n) {
  field = static_cast<T>(1000 + n);
}

TEST(CalcStateDescription, EveryFieldOnceWithItsOwnValueInOrder) {
  CalcState state;
  int count = 0;
#define KESTRANE_MARK_FIELD(type, name) Mark(state.name, count++);
  KESTRANE_CALC_STATE_FIELDS(KESTRANE_MARK_FIELD)
#undef KESTRANE_MARK_FIELD

  const auto described = DescribeState(state);
  ASSERT_EQ(static_cast<int>(described.size()), count);
  std::set<std::string_view> names;
  for (int n = 0; n < count; ++n) {
    const auto& [name, value] = described[static_cast<std::size_t>(n)];
    EXPECT_TRUE(names.insert(name).second) << name;
    if (const auto* text = std::get_if<std::string>(&value)) {
      EXPECT_EQ(*text, "field " + std::to_string(n)) << name;
    } else {
      ASSERT_TRUE(std::holds_alternative<double>(value)) << name;
      EXPECT_EQ(std::get<double>(value), 1000 + n) << name;
    }
  }
  EXPECT_TRUE(names.count("SupplyVoltage") && names.count("EnergyTipText") && names.count("HDAY"));
}

TEST(CalcStateDescription, AnEmptyNumberIsDescribedAsEmpty) {
  CalcState state;
  state.MaterialIndex.reset();
  int found = 0;
  for (const auto& [name, value] : DescribeState(state)) {
    if (name != "MaterialIndex") continue;
    ++found;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(value));
  }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace kestrane
