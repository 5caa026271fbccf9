// The load relations of the engine: power from current and back, the motor current, the yearly
// cost of a loss, and the phase factors, with values worked by hand.
#include <gtest/gtest.h>

#include <limits>

#include "config/config_file.h"
#include "engine/feeder.h"

namespace kestrane {
namespace {

TEST(LoadRelations, PowerAndItsDivisorByPhase) {
  struct Row {
    const char* name;
    double volts, current, pf;
    bool single;
    double power, wattsPerAmpere;
  };
  const Row rows[] = {
      {"three-phase 480 V 100 A PF 1", 480, 100, 1, false, 83040, 830.4},
      {"three-phase 208 V 10 A PF 0.8", 208, 10, 0.8, false, 2878.72, 287.872},
      {"single-phase 240 V 10 A PF 0.9", 240, 10, 0.9, true, 2160, 216},
      {"no voltage", 0, 50, 1, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(LoadPower(row.volts, row.current, row.pf, row.single), row.power, 1e-9);
    EXPECT_NEAR(WattsPerAmpere(row.volts, row.pf, row.single), row.wattsPerAmpere, 1e-9);
  }
  // The calculator's own order of multiplication: (1.73 x U) x I x PF, not 1.73 x (U x I x PF).
  const double u = 277.7, i = 13.3, pf = 0.9;
  EXPECT_EQ(LoadPower(u, i, pf, false), (1.73 * u) * i * pf);
  EXPECT_EQ(LoadPower(u, i, pf, true), u * i * pf);
}

TEST(LoadRelations, PhaseFactors) {
  EXPECT_EQ(PhaseFactorOf(false), 1.73);
  EXPECT_EQ(PhaseFactorOf(true), 2.0);
  EXPECT_EQ(LossPhaseFactorOf(false), 1.73);
  EXPECT_EQ(LossPhaseFactorOf(true), 1.0);
}

TEST(LoadRelations, MotorCurrentScalesTheTableFrom240Volts) {
  // 1/2 HP three-phase is 2.0 A at 240 V; 1/6 HP single-phase 2.2 A.
  EXPECT_NEAR(MotorCurrent(0, 0, 240), 2.0, 1e-6);
  EXPECT_NEAR(MotorCurrent(0, 0, 480), 1.0, 1e-6);
  EXPECT_NEAR(MotorCurrent(0, 1, 120), 4.4, 1e-6);
  EXPECT_NEAR(MotorCurrent(5, 0, 208), 9.6 * 240 / 208, 1e-5);  // 3 HP
}

TEST(LoadRelations, YearlyCostOfALoss) {
  // 1 V lost at 1000 A: 1 kW, 24 h a day, 7 days a week, 52 weeks, $1 a kWh, then the year's
  // extra day: 8736 x 1.0027397260274.
  EXPECT_NEAR(YearlyCost(1, 1, 1000, 24, 7, 1.0f), 8759.934246575, 1e-6);
  // Three-phase: 1.73 times that.
  EXPECT_NEAR(YearlyCost(1.73, 1, 1000, 24, 7, 1.0f), 1.73 * 8759.934246575, 1e-6);
  EXPECT_EQ(YearlyCost(1.73, 0, 100, 24, 7, 0.1f), 0);
  // Beyond any double it stays finite.
  const double huge = std::numeric_limits<double>::max();
  EXPECT_EQ(YearlyCost(1.73, huge, huge, 24, 7, 1.0f), huge);
}

TEST(NumberOrTextReading, NumbersTextsThatSpellNumbersAndTextsThatDoNot) {
  EXPECT_EQ(NumberIn(NumberOrText::Number(7)), 7.0);
  EXPECT_EQ(NumberIn(NumberOrText::Text("24")), 24.0);
  EXPECT_EQ(NumberIn(NumberOrText::Text(".5")), 0.5);
  EXPECT_EQ(NumberIn(NumberOrText::Text("abc")), std::nullopt);
  EXPECT_EQ(NumberIn(NumberOrText::Text("")), std::nullopt);
}

}  // namespace
}  // namespace kestrane
