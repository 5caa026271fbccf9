// Sizing a feeder, with answers worked by hand from the impedance and ampacity tables: the
// drop is length x 0.3048 x (1 / runs) x current x phase factor x impedance x correction / 1000.
#include "engine/sizing.h"

#include <gtest/gtest.h>

namespace kestrane {
namespace {

// 480 V three-phase, 100 A, PF 1.0, copper in magnetic conduit, 90 C, NEC, 150 ft.
FeederInputs ExampleFeeder() {
  FeederInputs in;
  in.supplyVoltage = 480;
  in.loadCurrent = 100;
  in.copper = true;
  in.ratingIndex = 1;
  in.materialIndex = 0;
  in.pfIndex = 2;
  in.impedanceColumn = 0;
  in.nec = true;
  in.runs = 1;
  in.length = 150;
  in.lengthFactor = 0.3048;
  in.phaseFactor = 1.73;
  return in;
}

// The table ampacity alone: 30 C, three conductors, terminals as hot as the insulation.
InstallConditions TableOnly() {
  InstallConditions c;
  c.terminals = RatingColumn::C90;
  return c;
}

TEST(Sizing, SizeTextsAreTheListsWithoutBlanks) {
  EXPECT_EQ(SizeText(0, true), "14 AWG");
  EXPECT_EQ(SizeText(0, false), "12 AWG");
  EXPECT_EQ(SizeText(ParallelMinimumIndex(true), true), "1/0 AWG");
  EXPECT_EQ(SizeText(ParallelMinimumIndex(false), false), "1/0 AWG");
  EXPECT_EQ(SizeText(13, true), "250 MCM");
  EXPECT_EQ(SizeText(LastWireIndex(true), true), "1000 MCM");
  EXPECT_EQ(SizeText(LastWireIndex(false), false), "1000 MCM");
}

TEST(Sizing, ExampleFeederByRuns) {
  struct Row {
    int runs;
    double limit;
    std::optional<int> drop, amp, use;
    Decider decides;
    double useDrop;
  };
  const Row rows[] = {
      // 6 AWG: 7.90956 x 1.625 x 1.102 = 14.164 V, 2.951 % (8 AWG: 4.67 %); NEC 90 C in
      // conduit: 4 AWG 95 A, 3 AWG 110 A. 3 AWG drops 7.104 V, 1.480 %.
      {1, 3, 4, 6, 6, Decider::Ampacity, 1.4800},
      // Two runs halve the drop: 8 AWG 2.336 %, 10 AWG 3.71 %; 2 x 55 A of 8 AWG carry 100 A.
      // Both 8 AWG, then 1/0 AWG in parallel: 1.598 V, 0.333 %.
      {2, 3, 3, 3, 9, Decider::ParallelMinimum, 0.33286},
      // 1 %: 2 AWG 1.166 % (7.90956 x 0.642 x 1.102 = 5.596 V), 1 AWG at 150 A (ratio 0.714,
      // correction 1) 7.90956 x 0.509 = 4.026 V, 0.839 %.
      {1, 1, 8, 6, 8, Decider::VoltageDrop, 0.83873},
      // 0.01 % is out of reach of every size.
      {1, 0.01, std::nullopt, 6, std::nullopt, Decider::Both, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.runs << " runs, " << row.limit << " %");
    const RunsSizing s = SizeFeeder(ExampleFeeder(), row.runs, row.limit, TableOnly());
    EXPECT_EQ(s.dropSize, row.drop);
    EXPECT_EQ(s.ampSize, row.amp);
    EXPECT_EQ(s.useSize, row.use);
    if (row.use) {
      EXPECT_EQ(s.decides, row.decides);
      EXPECT_NEAR(s.useDrop, row.useDrop, 1e-4);
    }
  }
}

TEST(Sizing, CurrentBeyondEveryAmpacityHasNoSize) {
  FeederInputs in = ExampleFeeder();
  in.loadCurrent = 700;  // 1000 MCM carries 615 A in conduit
  const RunsSizing one = SizeFeeder(in, 1, 100, TableOnly());
  EXPECT_EQ(one.ampSize, std::nullopt);
  EXPECT_EQ(one.useSize, std::nullopt);
  const RunsSizing two = SizeFeeder(in, 2, 100, TableOnly());
  EXPECT_TRUE(two.ampSize.has_value());  // 2 x 350 MCM: 2 x 350 A
  EXPECT_EQ(two.ampSize, 15);
}

TEST(Sizing, MaxLengthFromTheDropPerFoot) {
  // 1/0 AWG at 100 A (ratio 100/155, correction 1): 0.3048 x 100 x 1.73 x 0.404 / 1000 =
  // 0.0213031 V a foot; 3 % of 480 V is 14.4 V: 675.96 ft, so 675 ft.
  FeederInputs in = ExampleFeeder();
  in.wireIndex = 9;
  EXPECT_EQ(MaxLength(in, 3), 675.0);
  in.length = 0;  // the length field holds nothing: the same answer
  EXPECT_EQ(MaxLength(in, 3), 675.0);
  in.runs = 2;  // twice as far
  EXPECT_EQ(MaxLength(in, 3), 1351.0);
  in.lengthFactor = 1;  // metres: 675.96 x 0.3048 = 206.03 m
  in.runs = 1;
  EXPECT_EQ(MaxLength(in, 3), 206.0);
  in.loadCurrent = 0;
  EXPECT_EQ(MaxLength(in, 3), std::nullopt);
}

}  // namespace
}  // namespace kestrane
