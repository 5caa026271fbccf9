// Ampacity corrections read from the code tables, with the rows worked out by hand from the
// tables as printed.
#include "engine/corrections.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrane {
namespace {

TEST(Corrections, AmbientTemperature) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* name;
    double ambient;
    RatingColumn column;
    bool nec;
    std::optional<double> factor;
  };
  const Row rows[] = {
      {"NEC 30 C", 30, RatingColumn::C90, true, 1.00},
      {"NEC 30.2 C rounds up to 31", 30.2, RatingColumn::C90, true, 0.96},
      {"NEC 25 C is above 1", 25, RatingColumn::C90, true, 1.04},
      {"NEC below the first row", -5, RatingColumn::C75, true, 1.20},
      {"NEC 45 C, 75 C column", 45, RatingColumn::C75, true, 0.82},
      {"NEC 56 C, 60 C column: not permitted", 56, RatingColumn::C60, true, std::nullopt},
      {"NEC 85 C, 90 C column", 85, RatingColumn::C90, true, 0.29},
      {"NEC beyond the table", 86, RatingColumn::C90, true, std::nullopt},
      {"NEC not a number", kNaN, RatingColumn::C90, true, std::nullopt},
      {"CEC 30 C and below", 20, RatingColumn::C90, false, 1.00},
      {"CEC 31 C takes the 35 C row", 31, RatingColumn::C90, false, 0.96},
      {"CEC 40 C", 40, RatingColumn::C75, false, 0.88},
      {"CEC 40.5 C takes the 45 C row", 40.5, RatingColumn::C90, false, 0.87},
      {"CEC 75 C, 75 C column: not permitted", 75, RatingColumn::C75, false, std::nullopt},
      {"CEC beyond the table", 81, RatingColumn::C90, false, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<double> got = AmbientFactor(row.ambient, row.column, row.nec);
    ASSERT_EQ(got.has_value(), row.factor.has_value());
    if (got) {
      EXPECT_NEAR(*got, *row.factor, 1e-6);
    }
  }
}

TEST(Corrections, ConductorsInARaceway) {
  struct Row {
    int conductors;
    bool nec;
    std::optional<double> factor;
  };
  const Row rows[] = {
      {3, true, 1.00},   {4, true, 0.80},         {9, true, 0.70},
      {10, true, 0.50},  {20, true, 0.50},        {21, true, 0.45},
      {41, true, 0.35},  {100, true, 0.35},       {6, false, 0.80},
      {7, false, 0.70},  {24, false, 0.70},       {25, false, 0.60},
      {43, false, 0.50}, {0, true, std::nullopt}, {101, false, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.conductors << (row.nec ? " NEC" : " CEC"));
    const std::optional<double> got = ConductorCountFactor(row.conductors, row.nec);
    ASSERT_EQ(got.has_value(), row.factor.has_value());
    if (got) {
      EXPECT_NEAR(*got, *row.factor, 1e-6);
    }
  }
  // The published check: 10 AWG at 90 C carries 40 A; four conductors in a raceway, 32 A.
  EXPECT_NEAR(40 * *ConductorCountFactor(4, true), 32.0, 1e-9);
}

TEST(Corrections, StandardRatingsAndSmallConductors) {
  EXPECT_EQ(NextStandardRating(0), 10);
  EXPECT_EQ(NextStandardRating(40), 40);
  EXPECT_EQ(NextStandardRating(40.1), 45);
  EXPECT_EQ(NextStandardRating(1.25 * 100), 125);
  EXPECT_EQ(NextStandardRating(801), 1000);
  EXPECT_EQ(NextStandardRating(6000), 6000);
  EXPECT_EQ(NextStandardRating(6001), std::nullopt);
  EXPECT_EQ(NextStandardRating(std::numeric_limits<double>::quiet_NaN()), std::nullopt);

  EXPECT_EQ(SmallConductorLimit(0, true), 15);   // 14 AWG copper
  EXPECT_EQ(SmallConductorLimit(1, true), 20);   // 12 AWG copper
  EXPECT_EQ(SmallConductorLimit(2, true), 30);   // 10 AWG copper
  EXPECT_EQ(SmallConductorLimit(1, false), 15);  // 12 AWG aluminium
  EXPECT_EQ(SmallConductorLimit(2, false), 25);  // 10 AWG aluminium
  EXPECT_EQ(SmallConductorLimit(3, true), std::nullopt);
}

}  // namespace
}  // namespace kestrane
