// Tests of the engineering data tables: documented lookups, the shape of every table, and spot
// values of each table.
#include "engine/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace kestrane {
namespace {

// Copper uses all 21 rows, 0 to 20. Aluminium has no 14 AWG entry, so its list is one shorter and
// stops at row 19. Aluminium position p names the size in WireSizeList[p + 1], but it reads the
// ampacity tables at row p.
constexpr int kCopperLastRow = 20;
constexpr int kAluminiumLastRow = 19;
// The material is the last subscript of the ampacity tables. ImpedanceTable has no such subscript:
// its columns 0 and 1 are copper, 2 and 3 aluminium.
constexpr int kCopper = 0;
constexpr int kAluminium = 1;
constexpr int kInConduit = 0;
constexpr int kFreeAir = 1;
constexpr int kRated75 = 0;
constexpr int kRated90 = 1;
// The power factor is the middle subscript of ImpedanceTable. Plane 1 lies between these two and
// is reached by plain number in the tests below.
constexpr int kPf08 = 0;
constexpr int kPf10 = 2;
constexpr int kCuMagnetic = 0;
// These are the two values of the last subscript of ConduitSizeTable that hold sizes. Plane 1
// between them is "NA" throughout, so loops over real sizes list these two instead of counting
// from 0 to 2.
constexpr int kXlpePlane = 0;
constexpr int kThinPvcPlane = 2;

// Number of code points of a UTF-8 text (continuation bytes are not counted).
std::size_t CodePoints(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char byte : text) {
    // A continuation byte has the top bits 10, so masking with 0xC0 leaves 0x80. "4½" is the three
    // bytes 34 C2 BD: the first two are counted and BD is not, which gives 2.
    if ((byte & 0xC0) != 0x80) ++count;
  }
  return count;
}

int LastRow(int material) {
  return material == kCopper ? kCopperLastRow : kAluminiumLastRow;
}

// Lets one loop check both codes. The pointer refers to the table itself and its type carries no
// row count, so each loop must keep the row below kWireRows. The name serves only to tell the
// tables apart in failure messages.
struct AmpacityTableRef {
  const char* name;
  const float (*table)[2][2][2];
};

const AmpacityTableRef kAmpacityTables[] = {
    {"NEC", AmpacityTableNEC},
    {"CEC", AmpacityTableCEC},
};

// ---------------------------------------------------------------------------------------------
// Documented lookups

TEST(TablesLookup, LargestCopperAndAluminiumSizesAt90CUnderNec) {
  const int alPosition = 19;  // "1000 MCM" in the aluminium list
  EXPECT_EQ(WireSizeList[kCopperLastRow], "1000 MCM");
  // The name is found one row further on than the ampacities: position 19 reads WireSizeList[20]
  // but AmpacityTableNEC[19]. Using one index for both would pair a size with its neighbour's
  // current.
  EXPECT_EQ(WireSizeList[alPosition + 1], "1000 MCM");
  EXPECT_EQ(AmpacityTableNEC[kCopperLastRow][kInConduit][kRated90][kCopper], 615.0f);
  EXPECT_EQ(AmpacityTableNEC[kCopperLastRow][kFreeAir][kRated90][kCopper], 1055.0f);
  EXPECT_EQ(AmpacityTableNEC[alPosition][kInConduit][kRated90][kAluminium], 500.0f);
  EXPECT_EQ(AmpacityTableNEC[alPosition][kFreeAir][kRated90][kAluminium], 845.0f);
}

TEST(TablesLookup, SmallestAluminiumSizeReadsRowZeroAndAreaRowOne) {
  const int alPosition = 0;  // "  12 AWG", the first entry of the aluminium list
  // Areas are stored by the full size list, which starts at 14 AWG, so 12 AWG is area row 1
  // although its aluminium ampacity is in row 0.
  const int areaRow = alPosition + 1;
  EXPECT_EQ(WireSizeList[areaRow], "  12 AWG");
  EXPECT_EQ(AmpacityTableNEC[alPosition][kInConduit][kRated75][kAluminium], 20.0f);
  EXPECT_EQ(AmpacityTableCEC[alPosition][kInConduit][kRated75][kAluminium], 15.0f);
  EXPECT_EQ(WireAreaTable[areaRow], 0.005129);
}

TEST(TablesLookup, LargestSizeConduitWithEachInsulation) {
  for (int column = 0; column < 3; ++column) {
    SCOPED_TRACE(column);
    // No wire count has a conduit for 1000 MCM in this plane, so a reader of the table must expect
    // "NA" as well as a trade size.
    EXPECT_EQ(ConduitSizeTable[kCopperLastRow][column][kThinPvcPlane], "NA");
  }
  EXPECT_EQ(ConduitSizeTable[kCopperLastRow][1][kXlpePlane], "4½");  // three wires
  EXPECT_EQ(ConduitSizeTable[kCopperLastRow][2][kXlpePlane], " 5");  // four wires
}

TEST(TablesLookup, ImpedanceFallsWithPowerFactorForSmallSizesAndRisesForLarge) {
  EXPECT_EQ(ImpedanceTable[kCopperLastRow][kPf10][kCuMagnetic], 0.054f);
  EXPECT_EQ(ImpedanceTable[kCopperLastRow][kPf08][kCuMagnetic], 0.115f);
  EXPECT_EQ(ImpedanceTable[0][kPf10][kCuMagnetic], 10.32f);
  EXPECT_EQ(ImpedanceTable[0][kPf08][kCuMagnetic], 8.329f);
  EXPECT_LT(ImpedanceTable[0][kPf08][kCuMagnetic], ImpedanceTable[0][kPf10][kCuMagnetic]);
  EXPECT_GT(ImpedanceTable[kCopperLastRow][kPf08][kCuMagnetic],
            ImpedanceTable[kCopperLastRow][kPf10][kCuMagnetic]);
}

// ---------------------------------------------------------------------------------------------
// Shape

TEST(TablesShape, WireSizesAreEightCharactersAndDistinct) {
  EXPECT_EQ(WireSizeList.front(), "  14 AWG");
  EXPECT_EQ(WireSizeList.back(), "1000 MCM");
  for (int row = 0; row < kWireRows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(WireSizeList[row].size(), 8u);
    // The number is padded on the left so that the unit starts at character 5, as in "  14 AWG"
    // and "1000 MCM". NominalArea below depends on the same layout when it takes the first four
    // characters as the number.
    const std::string_view unit = WireSizeList[row].substr(5);
    EXPECT_TRUE(unit == "AWG" || unit == "MCM");
    // Comparing with earlier rows only covers each pair once. Row 0 has nothing to compare with.
    for (int other = 0; other < row; ++other) EXPECT_NE(WireSizeList[row], WireSizeList[other]);
  }
}

TEST(TablesShape, ConduitTextsAreTwoCharactersOrNa) {
  const std::string_view secondCharacters[] = {"½", "¼", "¾", "1", "2", "3", "4", "5"};
  for (int row = 0; row < kWireRows; ++row) {
    for (int column = 0; column < 3; ++column) {
      for (int plane = 0; plane < 3; ++plane) {
        SCOPED_TRACE(testing::Message() << row << "/" << column << "/" << plane);
        const std::string_view text = ConduitSizeTable[row][column][plane];
        if (text == "NA") continue;
        // Characters are counted, not bytes, because a fraction takes two bytes: "1¼" has size 3
        // but two characters.
        EXPECT_EQ(CodePoints(text), 2u) << text;
        // This must be an ASSERT: front() on an empty view is undefined and substr(1) would throw,
        // so the test has to stop here.
        ASSERT_FALSE(text.empty());
        const char first = text.front();
        EXPECT_TRUE(first == ' ' || (first >= '1' && first <= '4')) << text;
        bool knownSecond = false;
        for (std::string_view second : secondCharacters) {
          // After the first byte, which is a blank or a digit, the rest is either one digit or the
          // two bytes of a fraction. Comparing the whole remainder handles both.
          if (text.substr(1) == second) knownSecond = true;
        }
        EXPECT_TRUE(knownSecond) << text;
      }
    }
  }
}

TEST(TablesShape, UnaddressedConduitPlaneHoldsNa) {
  for (int row = 0; row < kWireRows; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(ConduitSizeTable[row][column][1], "NA") << row << "/" << column;
    }
  }
}

TEST(TablesShape, ConduitSizeNeverShrinksWithMoreWires) {
  // Trade sizes in the order they grow; a larger wire count never needs a smaller conduit.
  const std::string_view order[] = {" ½", " ¾", " 1", "1¼", "1½", " 2",
                                    "2½", " 3", "3½", " 4", "4½", " 5"};
  // Gives a trade size its place in the order above, so sizes can be compared as numbers: " 2" is
  // 5 and "2½" is 6. The leading blank is part of the match. "NA" or an unknown text gives -1.
  auto rank = [&](std::string_view text) {
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i) {
      if (order[i] == text) return i;
    }
    return -1;
  };
  for (int plane : {kXlpePlane, kThinPvcPlane}) {
    for (int row = 0; row < kWireRows; ++row) {
      // The two-wire column decides for the whole row. If it holds a size, the ASSERT below
      // requires one in the other two columns too, since a -1 would make the comparisons
      // meaningless.
      if (ConduitSizeTable[row][0][plane] == "NA") continue;
      SCOPED_TRACE(testing::Message() << "plane " << plane << " row " << row);
      for (int column = 0; column < 3; ++column) {
        ASSERT_GE(rank(ConduitSizeTable[row][column][plane]), 0);
      }
      EXPECT_LE(rank(ConduitSizeTable[row][0][plane]), rank(ConduitSizeTable[row][1][plane]));
      EXPECT_LE(rank(ConduitSizeTable[row][1][plane]), rank(ConduitSizeTable[row][2][plane]));
      // Growth from row to row is checked only between neighbours that both hold sizes. The test
      // for row > 0 comes first so that row - 1 is never negative.
      if (row > 0 && ConduitSizeTable[row - 1][0][plane] != "NA") {
        for (int column = 0; column < 3; ++column) {
          EXPECT_LE(rank(ConduitSizeTable[row - 1][column][plane]),
                    rank(ConduitSizeTable[row][column][plane]));
        }
      }
    }
  }
}

TEST(TablesShape, ReachableAmpacitiesAreNonZeroAndUnreachableAreZero) {
  for (const AmpacityTableRef& ref : kAmpacityTables) {
    for (int material = 0; material < 2; ++material) {
      for (int row = 0; row < kWireRows; ++row) {
        for (int installation = 0; installation < 2; ++installation) {
          for (int rating = 0; rating < 2; ++rating) {
            SCOPED_TRACE(testing::Message()
                         << ref.name << " row " << row << " inst " << installation << " rating "
                         << rating << " mat " << material);
            const float amps = ref.table[row][installation][rating][material];
            if (row <= LastRow(material)) {
              EXPECT_GT(amps, 0.0f);
              // The cast to int drops any fraction, so 112.5 would become 112 and fail.
              EXPECT_EQ(amps, static_cast<float>(static_cast<int>(amps)));  // whole amperes
            } else {
              // Only aluminium at row 20 gets here, since copper fills every row. The zero there
              // means no such size, not a size that carries no current.
              EXPECT_EQ(amps, 0.0f);
            }
          }
        }
      }
    }
  }
}

TEST(TablesShape, CopperAmpacityGrowsWithSize) {
  for (const AmpacityTableRef& ref : kAmpacityTables) {
    for (int row = 1; row <= kCopperLastRow; ++row) {
      for (int installation = 0; installation < 2; ++installation) {
        for (int rating = 0; rating < 2; ++rating) {
          SCOPED_TRACE(testing::Message() << ref.name << " row " << row << " inst " << installation
                                          << " rating " << rating);
          // Growth is strict, so two neighbouring sizes with the same ampacity fail. Only copper
          // is held to this here.
          EXPECT_GT(ref.table[row][installation][rating][kCopper],
                    ref.table[row - 1][installation][rating][kCopper]);
        }
      }
    }
  }
}

TEST(TablesShape, FreeAirAtLeastConduitAnd90CAtLeast75C) {
  for (const AmpacityTableRef& ref : kAmpacityTables) {
    for (int material = 0; material < 2; ++material) {
      for (int row = 0; row <= LastRow(material); ++row) {
        SCOPED_TRACE(testing::Message() << ref.name << " row " << row << " mat " << material);
        // The reference keeps the row as a 2 x 2 x 2 array, indexed by installation, rating and
        // material, without copying it.
        const auto& cell = ref.table[row];
        for (int rating = 0; rating < 2; ++rating) {
          EXPECT_GE(cell[kFreeAir][rating][material], cell[kInConduit][rating][material]);
        }
        for (int installation = 0; installation < 2; ++installation) {
          // Equality is allowed, and occurs: 14 AWG copper in conduit under CEC is 15 A at both 75
          // C and 90 C.
          EXPECT_GE(cell[installation][kRated90][material], cell[installation][kRated75][material]);
        }
      }
    }
  }
}

TEST(TablesShape, ImpedancesArePositiveWhereRead) {
  for (int row = 0; row < kWireRows; ++row) {
    for (int plane = 0; plane < 3; ++plane) {
      for (int column = 0; column < 4; ++column) {
        // Columns 2 and 3 are aluminium, which has no size at row 20, so nothing is required of
        // those cells.
        if (column >= 2 && row > kAluminiumLastRow) continue;
        SCOPED_TRACE(testing::Message() << row << "/" << plane << "/" << column);
        EXPECT_GT(ImpedanceTable[row][plane][column], 0.0f);
        // At unity power factor the value is essentially the resistance, so each larger size
        // has less of it.
        if (plane == kPf10 && row > 0) {
          EXPECT_LT(ImpedanceTable[row][plane][column], ImpedanceTable[row - 1][plane][column]);
        }
      }
    }
  }
}

// Cross-section of a solid round conductor of the named size, in square inches: the AWG
// diameter is 0.005 inch times 92 to the power (36 - gauge) / 39, where "1/0" is gauge 0,
// "2/0" gauge -1 and so on; a size in MCM is that many thousand circular mils.
double NominalArea(std::string_view size) {
  const double pi = 3.14159265358979323846;
  // Takes the number field and drops its padding: "  14 AWG" gives "14" and "1000 MCM" gives
  // "1000".
  std::string number(size.substr(0, 4));
  number.erase(0, number.find_first_not_of(' '));
  // A circular mil is the area of a circle 0.001 inch across, pi / 4 x 1e-6 square inches. 1000
  // MCM is therefore 1,000,000 x pi / 4 x 1e-6 = 0.7854, the last value of the table.
  if (size.ends_with("MCM")) return std::stod(number) * 1000.0 * pi / 4.0 * 1e-6;
  // stod stops at the slash, so "4/0" reads as 4 and becomes gauge 1 - 4 = -3. The power below is
  // then 39 / 39 = 1 and the diameter 0.005 x 92 = 0.46 inch.
  const double gauge =
      number.find("/0") != std::string::npos ? 1.0 - std::stod(number) : std::stod(number);
  const double diameter = 0.005 * std::pow(92.0, (36.0 - gauge) / 39.0);
  return pi / 4.0 * diameter * diameter;
}

TEST(TablesShape, WireAreaMatchesNominalConductorSize) {
  for (int row = 0; row < kWireRows; ++row) {
    SCOPED_TRACE(WireSizeList[row]);
    const double nominal = NominalArea(WireSizeList[row]);
    // The table holds four significant digits.
    EXPECT_NEAR(WireAreaTable[row], nominal, nominal * 5e-4);
  }
}

TEST(TablesShape, WireAreaGrowsWithRow) {
  for (int row = 1; row < kWireRows; ++row) {
    EXPECT_GT(WireAreaTable[row], WireAreaTable[row - 1]) << row;
  }
}

TEST(TablesShape, MotorListsAndCurrents) {
  // These sizes are asserted because the fixed indexes below rely on them. The 21 three-phase
  // motors also equal kWireRows, which is why the loop over MotorFlaTable can use that count.
  ASSERT_EQ(ThreePhaseMotorList.size(), 21u);
  ASSERT_EQ(SinglePhaseMotorList.size(), 12u);
  for (std::string_view entry : ThreePhaseMotorList) {
    EXPECT_EQ(entry.front(), ' ') << entry;
    // Together with the line above, this requires exactly one leading blank, whatever the length
    // of the number, unlike the padded wire sizes.
    EXPECT_NE(entry[1], ' ') << entry;
    EXPECT_TRUE(entry.ends_with(" HP")) << entry;
  }
  for (std::string_view entry : SinglePhaseMotorList) {
    EXPECT_EQ(entry.front(), ' ') << entry;
    EXPECT_NE(entry[1], ' ') << entry;
    EXPECT_TRUE(entry.ends_with(" HP")) << entry;
  }
  EXPECT_EQ(ThreePhaseMotorList.front(), " 1/2 HP");
  EXPECT_EQ(ThreePhaseMotorList[3], " 1.5 HP");
  EXPECT_EQ(ThreePhaseMotorList.back(), " 200 HP");
  EXPECT_EQ(SinglePhaseMotorList.front(), " 1/6 HP");
  EXPECT_EQ(SinglePhaseMotorList[10], " 7.5 HP");
  EXPECT_EQ(SinglePhaseMotorList.back(), " 10 HP");
  for (int row = 0; row < kWireRows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_GT(MotorFlaTable[row][0], 0.0f);
    if (row > 0) {
      EXPECT_GT(MotorFlaTable[row][0], MotorFlaTable[row - 1][0]);
    }
    // Single-phase motors fill rows 0 to 11 of column 1. Rows 12 to 20 exist only for the
    // three-phase column and must stay zero here.
    if (row < static_cast<int>(SinglePhaseMotorList.size())) {
      EXPECT_GT(MotorFlaTable[row][1], 0.0f);
      if (row > 0) {
        EXPECT_GT(MotorFlaTable[row][1], MotorFlaTable[row - 1][1]);
      }
    } else {
      EXPECT_EQ(MotorFlaTable[row][1], 0.0f);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Spot values

TEST(TablesValues, Impedance) {
  struct Case {
    int row, plane, column;
    float ohms;
  };
  // Every plane and column is sampled at a first, a middle and a last row, where the last is 20
  // for copper columns and 19 for aluminium. The f suffix matters: the comparison is exact, and
  // 8.329 as a double is not equal to 8.329f.
  const Case cases[] = {
      {0, 0, 0, 8.329f},  {5, 0, 0, 0.882f},  {20, 0, 0, 0.115f}, {0, 0, 1, 8.296f},
      {5, 0, 1, 0.875f},  {20, 0, 1, 0.09f},  {0, 0, 2, 8.4f},    {5, 0, 2, 1.12f},
      {19, 0, 2, 0.131f}, {0, 0, 3, 8.358f},  {5, 0, 3, 1.14f},   {19, 0, 3, 0.115f},
      {0, 1, 0, 9.341f},  {16, 1, 0, 0.152f}, {20, 1, 0, 0.094f}, {0, 1, 1, 9.304f},
      {16, 1, 1, 0.133f}, {20, 1, 1, 0.084f}, {0, 1, 2, 9.385f},  {16, 1, 2, 0.168f},
      {19, 1, 2, 0.128f}, {0, 1, 3, 9.361f},  {16, 1, 3, 0.165f}, {19, 1, 3, 0.104f},
      {0, 2, 0, 10.32f},  {10, 2, 0, 0.32f},  {20, 2, 0, 0.054f}, {0, 2, 1, 10.28f},
      {10, 2, 1, 0.313f}, {20, 2, 1, 0.049f}, {0, 2, 2, 10.311f}, {10, 2, 2, 0.415f},
      {19, 2, 2, 0.081f}, {0, 2, 3, 10.311f}, {10, 2, 3, 0.409f}, {19, 2, 3, 0.074f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImpedanceTable[c.row][c.plane][c.column], c.ohms)
        << "row " << c.row << " plane " << c.plane << " column " << c.column;
  }
}

struct AmpacityCase {
  int row, installation, rating, material;
  float amps;
};

// Takes a half-open range, so case arrays of any length can share it. A wrong cell does not stop
// the loop, and each failure names its own indexes.
void ExpectAmpacities(const float (*table)[2][2][2], const AmpacityCase* begin,
                      const AmpacityCase* end) {
  for (const AmpacityCase* c = begin; c != end; ++c) {
    EXPECT_EQ(table[c->row][c->installation][c->rating][c->material], c->amps)
        << "row " << c->row << " inst " << c->installation << " rating " << c->rating << " mat "
        << c->material;
  }
}

TEST(TablesValues, AmpacityNec) {
  // Covers all eight combinations of installation, rating and material at three rows each. The
  // same row is not the same size for both materials: row 9 is 1/0 AWG copper at 170 A, but 2/0
  // AWG aluminium at 150 A (90 C, in conduit).
  const AmpacityCase cases[] = {
      {0, 0, 0, 0, 20.0f},   {9, 0, 0, 0, 150.0f},  {20, 0, 0, 0, 545.0f}, {0, 0, 1, 0, 25.0f},
      {9, 0, 1, 0, 170.0f},  {20, 0, 1, 0, 615.0f}, {0, 1, 0, 0, 30.0f},   {9, 1, 0, 0, 230.0f},
      {20, 1, 0, 0, 935.0f}, {0, 1, 1, 0, 35.0f},   {9, 1, 1, 0, 260.0f},  {20, 1, 1, 0, 1055.0f},
      {0, 0, 0, 1, 20.0f},   {9, 0, 0, 1, 135.0f},  {19, 0, 0, 1, 445.0f}, {0, 0, 1, 1, 25.0f},
      {9, 0, 1, 1, 150.0f},  {19, 0, 1, 1, 500.0f}, {0, 1, 0, 1, 30.0f},   {9, 1, 0, 1, 210.0f},
      {19, 1, 0, 1, 750.0f}, {0, 1, 1, 1, 35.0f},   {9, 1, 1, 1, 235.0f},  {19, 1, 1, 1, 845.0f},
  };
  ExpectAmpacities(AmpacityTableNEC, std::begin(cases), std::end(cases));
}

TEST(TablesValues, AmpacityCec) {
  // Same pattern as for NEC, with the middle sample at row 14. Aluminium again ends at row 19.
  const AmpacityCase cases[] = {
      {0, 0, 0, 0, 15.0f},   {14, 0, 0, 0, 285.0f}, {20, 0, 0, 0, 545.0f}, {0, 0, 1, 0, 15.0f},
      {14, 0, 1, 0, 295.0f}, {20, 0, 1, 0, 585.0f}, {0, 1, 0, 0, 20.0f},   {14, 1, 0, 0, 445.0f},
      {20, 1, 0, 0, 935.0f}, {0, 1, 1, 0, 20.0f},   {14, 1, 1, 0, 480.0f}, {20, 1, 1, 0, 1000.0f},
      {0, 0, 0, 1, 15.0f},   {14, 0, 0, 1, 250.0f}, {19, 0, 0, 1, 445.0f}, {0, 0, 1, 1, 15.0f},
      {14, 0, 1, 1, 260.0f}, {19, 0, 1, 1, 480.0f}, {0, 1, 0, 1, 20.0f},   {14, 1, 0, 1, 395.0f},
      {19, 1, 0, 1, 750.0f}, {0, 1, 1, 1, 20.0f},   {14, 1, 1, 1, 415.0f}, {19, 1, 1, 1, 800.0f},
  };
  ExpectAmpacities(AmpacityTableCEC, std::begin(cases), std::end(cases));
}

TEST(TablesValues, ConduitSize) {
  struct Case {
    int row, column, plane;
    std::string_view size;
  };
  // Samples planes 0 and 2 for each wire count. Row 12, 4/0 AWG, shows a step caused by the wire
  // count alone: in plane 0 it goes from " 2" to "2½" with the third wire.
  const Case cases[] = {
      {0, 0, 0, " ½"},  {5, 0, 0, "1¼"},  {12, 0, 0, " 2"}, {20, 0, 0, " 4"}, {0, 1, 0, " ½"},
      {5, 1, 0, "1¼"},  {12, 1, 0, "2½"}, {20, 1, 0, "4½"}, {0, 2, 0, " ¾"},  {5, 2, 0, "1½"},
      {12, 2, 0, "2½"}, {20, 2, 0, " 5"}, {0, 0, 2, " ½"},  {5, 0, 2, " ¾"},  {12, 0, 2, "1½"},
      {20, 0, 2, "NA"}, {0, 1, 2, " ½"},  {5, 1, 2, " 1"},  {12, 1, 2, " 2"}, {20, 1, 2, "NA"},
      {0, 2, 2, " ½"},  {5, 2, 2, " 1"},  {12, 2, 2, " 2"}, {20, 2, 2, "NA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConduitSizeTable[c.row][c.column][c.plane], c.size)
        << "row " << c.row << " column " << c.column << " plane " << c.plane;
  }
}

// The bytes are spelled out because the other tests compare literals with literals, which would
// still match if both were encoded in some other way. Here a fraction must be the UTF-8 pair, such
// as C2 BD for ½.
TEST(TablesValues, ConduitFractionsAreSingleCharacters) {
  EXPECT_EQ(ConduitSizeTable[0][0][kXlpePlane], "\x20\xC2\xBD");  // " ½"
  EXPECT_EQ(ConduitSizeTable[4][1][kXlpePlane], "1\xC2\xBC");     // "1¼"
  EXPECT_EQ(ConduitSizeTable[0][2][kXlpePlane], "\x20\xC2\xBE");  // " ¾"
}

TEST(TablesValues, WireArea) {
  struct Case {
    int row;
    double squareInches;
  };
  const Case cases[] = {
      {0, 0.003225},
      {10, 0.1045},
      {20, 0.7854},
  };
  // Compared exactly, unlike the check against the nominal size, so a change in the last stored
  // digit shows up here.
  for (const Case& c : cases) EXPECT_EQ(WireAreaTable[c.row], c.squareInches) << c.row;
}

TEST(TablesValues, MotorFullLoadCurrent) {
  struct Case {
    int row, column;
    float amps;
  };
  // Column 0 is three-phase and column 1 single-phase, each with rows in the order of its own
  // list. Row 0 is thus a 1/2 HP motor at 2.0 A in one and a 1/6 HP motor at 2.2 A in the other.
  const Case cases[] = {
      {0, 0, 2.0f}, {10, 0, 54.0f}, {20, 0, 480.0f}, {0, 1, 2.2f}, {6, 1, 10.0f}, {11, 1, 50.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MotorFlaTable[c.row][c.column], c.amps) << "row " << c.row << " col " << c.column;
  }
}

}  // namespace
}  // namespace kestrane
