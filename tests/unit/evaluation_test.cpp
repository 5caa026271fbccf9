// Tests of the feeder evaluation: ampacities and their grades, temperature correction,
// impedance, voltage drop and percentage, the clamps of the table indices, and the conductor
// area by size.
#include "engine/evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace kestrane {

void PrintTo(LoadGrade grade, std::ostream* os) {
  switch (grade) {
    case LoadGrade::Light:
      *os << "Light";
      return;
    case LoadGrade::Heavy:
      *os << "Heavy";
      return;
    case LoadGrade::Over:
      *os << "Over";
      return;
  }
  *os << "LoadGrade(" << static_cast<int>(grade) << ")";
}

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDoubleMax = std::numeric_limits<double>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr LoadGrade kLight = LoadGrade::Light;
constexpr LoadGrade kHeavy = LoadGrade::Heavy;
constexpr LoadGrade kOver = LoadGrade::Over;

// A feeder as the user describes it; Inputs() turns it into the selections of the window.
enum Phase { kThree, kSingle };
enum Code { kNEC, kCEC };
enum Metal { kCu, kAl };
enum Rating { k75, k90 };
enum PowerFactor { kPf08, kPf09, kPf10 };
enum Conduit { kMag, kNonMag };
enum Unit { kFeet, kMetres };

struct Feeder {
  Phase phase;
  Code code;
  Metal metal;
  Rating rating;
  PowerFactor pf;
  Conduit conduit;
  int runs;
  int position;  // in the wire-size list of the chosen material
  double volts;
  double amps;
  double length;
  Unit unit;
};

FeederInputs Inputs(const Feeder& f) {
  FeederInputs in;
  in.supplyVoltage = f.volts;
  in.loadCurrent = f.amps;
  in.wireIndex = f.position;
  in.copper = f.metal == kCu;
  in.aluminium = f.metal == kAl;
  in.materialIndex = f.metal == kCu ? 0 : 1;
  in.ratingIndex = f.rating == k75 ? 0 : 1;
  in.pfIndex = f.pf == kPf08 ? 0 : f.pf == kPf09 ? 1 : 2;
  in.impedanceColumn = (f.metal == kCu ? 0 : 2) + (f.conduit == kMag ? 0 : 1);
  in.nec = f.code == kNEC;
  in.runs = f.runs;
  in.length = f.length;
  in.lengthFactor = f.unit == kFeet ? 0.3048 : 1;
  in.phaseFactor = f.phase == kThree ? 1.73 : 2;
  return in;
}

struct Expected {
  int wireIndex;
  int baseAmpacity;
  double ampacityConduit;
  double ampacityFreeAir;
  double loadRatio;
  double baseRatio;
  double tempCorrection;
  float impedance;  // the table value as written, in single precision
  double dropVolts;
  float percentDrop;
  LoadGrade conduitGrade;
  LoadGrade freeAirGrade;
};

struct Case {
  const char* name;
  Feeder feeder;
  Expected expected;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Every figure below was worked out apart from this code, by a separate calculation: the cells
// as the tables publish them (impedances rounded to 32-bit floats), the correction ladder and
// the load bands, and the drop multiplied in the stated order, length x (metres per unit x (float(1
// / runs) x (current x (phase factor x (impedance x correction))))) / 1000, in double precision;
// the percentage (drop / voltage) x 100 rounded to a 32-bit float. The comparisons are exact:
// a different order of multiplication or a missing rounding changes the last bits.
const Case kCases[] = {
    // Phase systems, codes, materials, ratings, conduit kinds, power factors and units.
    {"StartStateCec",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 10, 10, kFeet},
     {0, 15, 15, 20, 0.6666666666666666, 0.6666666666666666, 1, 10.32f, 0.5441777119079589,
      0.261623889f, kLight, kLight}},
    {"StartStateNec",
     {kThree, kNEC, kCu, k90, kPf10, kMag, 1, 0, 208, 10, 10, kFeet},
     {0, 15, 25, 35, 0.4, 0.6666666666666666, 1, 10.32f, 0.5441777119079589, 0.261623889f, kLight,
      kLight}},
    {"SinglePhaseCu12Awg75NonMagPf09",
     {kSingle, kCEC, kCu, k75, kPf09, kNonMag, 1, 1, 120, 16, 50, kFeet},
     {1, 20, 20, 25, 0.8, 0.8, 1, 5.873f, 2.8641447106933593, 2.38678718f, kLight, kLight}},
    {"Cu2_0Awg90NonMagPf1Metres",
     {kSingle, kCEC, kCu, k90, kPf10, kNonMag, 1, 10, 230, 150, 75, kMetres},
     {10, 185, 185, 285, 0.8108108108108109, 0.8108108108108109, 1.102, 0.313f, 7.760834840387107,
      3.37427592f, kHeavy, kLight}},
    {"Cu1000Mcm75MagPf08TwoRunsNec",
     {kThree, kNEC, kCu, k75, kPf08, kMag, 2, 20, 480, 900, 1000, kFeet},
     {20, 545, 1090, 1870, 0.8256880733944955, 1.651376146788991, 1.102, 0.115f, 30.07135670951076,
      6.26486588f, kHeavy, kLight}},
    {"Cu1000Mcm75MagPf08TwoRunsCec",
     {kThree, kCEC, kCu, k75, kPf08, kMag, 2, 20, 480, 900, 1000, kFeet},
     {20, 545, 1090, 1870, 0.8256880733944955, 1.651376146788991, 1.102, 0.115f, 30.07135670951076,
      6.26486588f, kHeavy, kLight}},
    {"Cu6Awg75NonMagPf08Metres",
     {kThree, kNEC, kCu, k75, kPf08, kNonMag, 1, 4, 400, 50, 120, kMetres},
     {4, 65, 65, 95, 0.7692307692307693, 0.7692307692307693, 1, 1.357f, 14.085659930706024,
      3.521415f, kLight, kLight}},
    {"Al12AwgPos0Nec90MagPf08Metres",
     {kThree, kNEC, kAl, k90, kPf08, kMag, 1, 0, 480, 20, 100, kMetres},
     {0, 15, 25, 35, 0.8, 1.3333333333333333, 1.105, 8.4f, 32.115718541526796, 6.69077492f, kLight,
      kLight}},
    {"Al12AwgPos0Cec90NonMagPf09",
     {kThree, kCEC, kAl, k90, kPf09, kNonMag, 1, 0, 480, 20, 100, kFeet},
     {0, 15, 15, 20, 1.3333333333333333, 1.3333333333333333, 1.105, 9.361f, 10.908765035366821,
      2.2726593f, kOver, kHeavy}},
    {"Al1_0AwgCec75NonMagPf1Single",
     {kSingle, kCEC, kAl, k75, kPf10, kNonMag, 1, 8, 240, 100, 200, kFeet},
     {8, 120, 120, 180, 0.8333333333333334, 0.8333333333333334, 1.105, 0.649f, 8.743431692247391,
      3.64309645f, kHeavy, kLight}},
    {"Al1_0AwgNec75MagPf09Single",
     {kSingle, kNEC, kAl, k75, kPf09, kMag, 1, 8, 240, 100, 200, kFeet},
     {8, 120, 120, 180, 0.8333333333333334, 0.8333333333333334, 1.105, 0.642f, 8.649126983385086,
      3.60380292f, kHeavy, kLight}},
    {"Al1000McmPos19Nec90NonMagTwoRuns",
     {kThree, kNEC, kAl, k90, kPf09, kNonMag, 2, 19, 600, 400, 500, kFeet},
     {19, 480, 1000, 1690, 0.4, 0.8333333333333334, 1.105, 0.104f, 6.059777693027616, 1.00996292f,
      kLight, kLight}},
    {"Al1000McmPos19Cec75MagPf08",
     {kThree, kCEC, kAl, k75, kPf08, kMag, 1, 19, 600, 400, 500, kFeet},
     {19, 445, 445, 750, 0.898876404494382, 0.898876404494382, 1.105, 0.131f, 15.265977784484983,
      2.54432964f, kHeavy, kLight}},
    // Parallel runs: the ampacities scale, the drop is multiplied by 1/runs in single precision,
    // the correction still follows the single-run base.
    {"Runs0CountsAsOne",
     {kThree, kNEC, kCu, k90, kPf09, kMag, 0, 12, 480, 300, 250, kFeet},
     {12, 235, 260, 405, 1.1538461538461537, 1.2765957446808511, 1.102, 0.226f, 9.849458514153762,
      2.05197048f, kOver, kLight}},
    {"RunsNegativeCountsAsOne",
     {kThree, kNEC, kCu, k90, kPf09, kMag, -2, 12, 480, 300, 250, kFeet},
     {12, 235, 260, 405, 1.1538461538461537, 1.2765957446808511, 1.102, 0.226f, 9.849458514153762,
      2.05197048f, kOver, kLight}},
    {"Runs1",
     {kThree, kNEC, kCu, k90, kPf09, kMag, 1, 12, 480, 300, 250, kFeet},
     {12, 235, 260, 405, 1.1538461538461537, 1.2765957446808511, 1.102, 0.226f, 9.849458514153762,
      2.05197048f, kOver, kLight}},
    {"Runs2",
     {kThree, kNEC, kCu, k90, kPf09, kMag, 2, 12, 480, 300, 250, kFeet},
     {12, 235, 520, 810, 0.5769230769230769, 1.2765957446808511, 1.102, 0.226f, 4.924729257076881,
      1.02598524f, kLight, kLight}},
    {"Runs3",
     {kThree, kNEC, kCu, k90, kPf09, kMag, 3, 12, 480, 300, 250, kFeet},
     {12, 235, 780, 1215, 0.38461538461538464, 1.2765957446808511, 1.102, 0.226f, 3.283152935896833,
      0.68399018f, kLight, kLight}},
    {"Runs4",
     {kThree, kNEC, kCu, k90, kPf09, kMag, 4, 12, 480, 300, 250, kFeet},
     {12, 235, 1040, 1620, 0.28846153846153844, 1.2765957446808511, 1.102, 0.226f,
      2.4623646285384404, 0.51299262f, kLight, kLight}},
    {"Runs5",
     {kThree, kNEC, kCu, k90, kPf09, kMag, 5, 12, 480, 300, 250, kFeet},
     {12, 235, 1300, 2025, 0.23076923076923078, 1.2765957446808511, 1.102, 0.226f,
      1.969891732184426, 0.410394102f, kLight, kLight}},
    {"Runs6",
     {kThree, kNEC, kCu, k90, kPf09, kMag, 6, 12, 480, 300, 250, kFeet},
     {12, 235, 1560, 2430, 0.19230769230769232, 1.2765957446808511, 1.102, 0.226f,
      1.6415764679484166, 0.34199509f, kLight, kLight}},
    {"Runs3AluminiumSingle",
     {kSingle, kCEC, kAl, k75, kPf10, kNonMag, 3, 13, 240, 500, 300, kFeet},
     {13, 230, 690, 1050, 0.7246376811594203, 2.1739130434782608, 1.105, 0.234f, 7.881213746548102,
      3.28383899f, kLight, kLight}},
    // Load grade edges of the in-conduit and the free-air ampacity.
    {"LoadRatioExactly08",
     {kThree, kNEC, kCu, k90, kPf10, kMag, 1, 0, 208, 20, 10, kFeet},
     {0, 15, 25, 35, 0.8, 1.3333333333333333, 1.102, 10.32f, 1.1993676770451416, 0.576619089f,
      kLight, kLight}},
    {"LoadRatioExactly1",
     {kThree, kNEC, kCu, k90, kPf10, kMag, 1, 0, 208, 25, 10, kFeet},
     {0, 15, 25, 35, 1, 1.6666666666666667, 1.102, 10.32f, 1.4992095963064274, 0.720773816f, kHeavy,
      kLight}},
    {"LoadRatio10001",
     {kThree, kNEC, kCu, k90, kPf10, kMag, 1, 0, 208, 25.0025, 10, kFeet},
     {0, 15, 25, 35, 1.0001, 1.6668333333333334, 1.102, 10.32f, 1.499359517266058, 0.720845938f,
      kOver, kLight}},
    {"LoadRatioExactly08ThreeRuns",
     {kThree, kNEC, kCu, k90, kPf10, kMag, 3, 0, 208, 60, 10, kFeet},
     {0, 15, 75, 105, 0.8, 4, 1.102, 10.32f, 1.1993677127890843, 0.576619089f, kLight, kLight}},
    {"LoadRatioExactly1ThreeRuns",
     {kThree, kNEC, kCu, k90, kPf10, kMag, 3, 0, 208, 75, 10, kFeet},
     {0, 15, 75, 105, 1, 5, 1.102, 10.32f, 1.499209640986355, 0.720773876f, kHeavy, kLight}},
    {"FreeAirRatioExactly08",
     {kThree, kCEC, kCu, k75, kPf10, kMag, 1, 0, 208, 16, 10, kFeet},
     {0, 15, 15, 20, 1.0666666666666667, 1.0666666666666667, 1.102, 10.32f, 0.9594941416361134,
      0.461295247f, kOver, kLight}},
    {"FreeAirRatioExactly1",
     {kThree, kCEC, kCu, k75, kPf10, kMag, 1, 0, 208, 20, 10, kFeet},
     {0, 15, 15, 20, 1.3333333333333333, 1.3333333333333333, 1.102, 10.32f, 1.1993676770451416,
      0.576619089f, kOver, kHeavy}},
    {"FreeAirRatioAbove1",
     {kThree, kCEC, kCu, k75, kPf10, kMag, 1, 0, 208, 20.002, 10, kFeet},
     {0, 15, 15, 20, 1.3334666666666666, 1.3334666666666666, 1.102, 10.32f, 1.1994876138128463,
      0.576676726f, kOver, kOver}},
    // Temperature correction edges on the single-run CEC base (15 A for copper 14 AWG and for
    // aluminium 12 AWG, whatever the code).
    {"BaseRatioExactly08",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 12, 10, kFeet},
     {0, 15, 15, 20, 0.8, 0.8, 1, 10.32f, 0.6530132542895507, 0.313948691f, kLight, kLight}},
    {"BaseRatioAbove08Copper",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 12.000001, 10, kFeet},
     {0, 15, 15, 20, 0.8000000666666666, 0.8000000666666666, 1.102, 10.32f, 0.7196206661954688,
      0.345971465f, kHeavy, kLight}},
    {"BaseRatioAbove08Aluminium",
     {kThree, kCEC, kAl, k90, kPf10, kMag, 1, 0, 208, 12.000001, 10, kFeet},
     {0, 15, 15, 20, 0.8000000666666666, 0.8000000666666666, 1.105, 10.311f, 0.720950433744928,
      0.346610785f, kHeavy, kLight}},
    {"BaseRatioExactly08Aluminium",
     {kThree, kCEC, kAl, k90, kPf10, kMag, 1, 0, 208, 12, 10, kFeet},
     {0, 15, 15, 20, 0.8, 0.8, 1, 10.311f, 0.6524437770730592, 0.313674897f, kLight, kLight}},
    {"BaseRatioExactly08UnderNec",
     {kThree, kNEC, kCu, k75, kPf10, kMag, 1, 0, 208, 12, 10, kFeet},
     {0, 15, 20, 30, 0.6, 0.8, 1, 10.32f, 0.6530132542895507, 0.313948691f, kLight, kLight}},
    {"BaseRatioExactly06",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 9, 10, kFeet},
     {0, 15, 15, 20, 0.6, 0.6, 0.961, 10.32f, 0.4706593030291937, 0.226278514f, kLight, kLight}},
    {"BaseRatioAbove06",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 9.000001, 10, kFeet},
     {0, 15, 15, 20, 0.6000000666666666, 0.6000000666666666, 1, 10.32f, 0.48975999513493423,
      0.235461533f, kLight, kLight}},
    {"BaseRatioExactly05",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 7.5, 10, kFeet},
     {0, 15, 15, 20, 0.5, 0.5, 0.943, 10.32f, 0.3848696867469039, 0.1850335f, kLight, kLight}},
    {"BaseRatioAbove05",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 7.500001, 10, kFeet},
     {0, 15, 15, 20, 0.5000000666666666, 0.5000000666666666, 0.961, 10.32f, 0.3922161381531396,
      0.188565448f, kLight, kLight}},
    {"BaseRatioExactly04",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 6, 10, kFeet},
     {0, 15, 15, 20, 0.4, 0.4, 0.925, 10.32f, 0.30201863010891733, 0.145201266f, kLight, kLight}},
    {"BaseRatioAbove04",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 6.000001, 10, kFeet},
     {0, 15, 15, 20, 0.40000006666666665, 0.40000006666666665, 0.943, 10.32f, 0.30789580071348144,
      0.148026824f, kLight, kLight}},
    {"BaseRatioBelow04",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 1, 10, kFeet},
     {0, 15, 15, 20, 0.06666666666666667, 0.06666666666666667, 0.925, 10.32f, 0.05033643835148622,
      0.0242002103f, kLight, kLight}},
    {"SingleRunBaseAt90CUnderNec",
     {kThree, kNEC, kCu, k90, kPf10, kMag, 3, 3, 208, 40, 10, kFeet},
     {3, 45, 165, 240, 0.24242424242424243, 0.8888888888888888, 1.102, 2.573f, 0.19935227140567466,
      0.095842436f, kLight, kLight}},
    // The next size of the start state, as the energy estimate evaluates it.
    {"NextGaugeOfStartState",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 1, 208, 10, 10, kFeet},
     {1, 20, 20, 25, 0.5, 0.5, 0.943, 6.496f, 0.32301207843663826, 0.155294269f, kLight, kLight}},
    // List positions outside the table, clamped by material.
    {"CopperPositionMinus1",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, -1, 208, 10, 10, kFeet},
     {0, 15, 15, 20, 0.6666666666666666, 0.6666666666666666, 1, 10.32f, 0.5441777119079589,
      0.261623889f, kLight, kLight}},
    {"CopperPosition21",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 21, 480, 500, 300, kFeet},
     {20, 585, 585, 1000, 0.8547008547008547, 0.8547008547008547, 1.102, 0.054f, 4.706821086890504,
      0.980587721f, kHeavy, kLight}},
    {"CopperPosition1000",
     {kThree, kNEC, kCu, k75, kPf09, kNonMag, 1, 1000, 480, 500, 300, kFeet},
     {20, 545, 545, 935, 0.9174311926605505, 0.9174311926605505, 1.102, 0.084f, 7.321721402088529,
      1.52535868f, kHeavy, kLight}},
    {"AluminiumPositionMinus1",
     {kThree, kCEC, kAl, k90, kPf10, kMag, 1, -1, 208, 10, 10, kFeet},
     {0, 15, 15, 20, 0.6666666666666666, 0.6666666666666666, 1, 10.311f, 0.5437031475608826,
      0.261395752f, kLight, kLight}},
    {"AluminiumPosition20",
     {kThree, kCEC, kAl, k90, kPf10, kMag, 1, 20, 480, 500, 300, kFeet},
     {19, 480, 480, 800, 1.0416666666666667, 1.0416666666666667, 1.105, 0.081f, 7.079451698837936,
      1.47488582f, kOver, kLight}},
    {"AluminiumPosition57",
     {kThree, kNEC, kAl, k75, kPf08, kNonMag, 1, 57, 480, 500, 300, kFeet},
     {19, 445, 445, 750, 1.1235955056179776, 1.1235955056179776, 1.105, 0.115f, 10.051073552331939,
      2.09397364f, kOver, kLight}},
    // Large drops: a percentage far above 100, and lengths that overflow.
    {"LongSinglePhaseFeeder",
     {kSingle, kCEC, kCu, k75, kPf10, kMag, 1, 0, 120, 15, 1000, kMetres},
     {0, 15, 15, 20, 1, 1, 1.102, 10.32f, 341.1791899108887, 284.315979f, kHeavy, kLight}},
    {"HugeLengthFiniteDropClampedPercent",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 10, 1e+300, kFeet},
     {0, 15, 15, 20, 0.6666666666666666, 0.6666666666666666, 1, 10.32f, 5.44177711907959e+298,
      kFloatMax, kLight, kLight}},
    {"OverflowingLength",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 10, 1e+308, kFeet},
     {0, 15, 15, 20, 0.6666666666666666, 0.6666666666666666, 1, 10.32f, kDoubleMax, kFloatMax,
      kLight, kLight}},
    {"OverflowingNegativeLength",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 10, -1e+308, kFeet},
     {0, 15, 15, 20, 0.6666666666666666, 0.6666666666666666, 1, 10.32f, -kDoubleMax, -kFloatMax,
      kLight, kLight}},
    {"InfiniteLength",
     {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 10, kInf, kFeet},
     {0, 15, 15, 20, 0.6666666666666666, 0.6666666666666666, 1, 10.32f, kDoubleMax, kFloatMax,
      kLight, kLight}},
};

void ExpectResults(const FeederResults& r, const Expected& e) {
  EXPECT_TRUE(r.computed);
  EXPECT_EQ(r.wireIndex, e.wireIndex);
  EXPECT_EQ(r.baseAmpacity, e.baseAmpacity);
  EXPECT_EQ(r.ampacityConduit, e.ampacityConduit);
  EXPECT_EQ(r.ampacityFreeAir, e.ampacityFreeAir);
  EXPECT_EQ(r.loadRatio, e.loadRatio);
  EXPECT_EQ(r.baseRatio, e.baseRatio);
  EXPECT_EQ(r.tempCorrection, e.tempCorrection);
  EXPECT_EQ(r.impedance, static_cast<double>(e.impedance));
  EXPECT_EQ(r.dropVolts, e.dropVolts);
  EXPECT_EQ(r.percentDrop, e.percentDrop);
  EXPECT_EQ(r.conduitGrade, e.conduitGrade);
  EXPECT_EQ(r.freeAirGrade, e.freeAirGrade);
}

class FeederEvaluation : public ::testing::TestWithParam<Case> {};

TEST_P(FeederEvaluation, MatchesFiguresWorkedFromTheTables) {
  const Case& c = GetParam();
  const FeederInputs in = Inputs(c.feeder);
  {
    SCOPED_TRACE("EvaluateFeeder");
    ExpectResults(EvaluateFeeder(in), c.expected);
  }
  {
    SCOPED_TRACE("EvaluateConductor");
    ExpectResults(EvaluateConductor(in), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FeederEvaluation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// The start state of the window: three-phase, 208 V, 10 A, PF 1.0, copper 14 AWG at 90 C in
// magnetic conduit, 10 ft, one run, CEC.
const Feeder kStartState = {kThree, kCEC, kCu, k90, kPf10, kMag, 1, 0, 208, 10, 10, kFeet};
constexpr double kStartStateDrop = 0.5441777119079589;

// ---------------------------------------------------------------------------------------------
// The guard against a zero voltage or current

struct GuardCase {
  const char* name;
  double volts;
  double amps;
};

TEST(FeederEvaluationGuard, NothingIsEvaluatedWithoutVoltageOrCurrent) {
  const GuardCase cases[] = {
      {"no voltage", 0, 10},
      {"negative zero voltage", -0.0, 10},
      {"no current", 208, 0},
      {"neither", 0, 0},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeederInputs in = Inputs(kStartState);
    in.wireIndex = 5;
    in.supplyVoltage = c.volts;
    in.loadCurrent = c.amps;
    const FeederResults r = EvaluateFeeder(in);
    EXPECT_FALSE(r.computed);
    EXPECT_EQ(r.percentDrop, 0.0f);
    // Nothing else is filled in: the caller keeps its previous results.
    EXPECT_EQ(r.wireIndex, 0);
    EXPECT_EQ(r.baseAmpacity, 0);
    EXPECT_EQ(r.ampacityConduit, 0);
    EXPECT_EQ(r.ampacityFreeAir, 0);
    EXPECT_EQ(r.tempCorrection, 0);
    EXPECT_EQ(r.impedance, 0);
    EXPECT_EQ(r.dropVolts, 0);
  }
}

TEST(FeederEvaluationGuard, ConductorIsEvaluatedWithoutVoltage) {
  FeederInputs in = Inputs(kStartState);
  in.supplyVoltage = 0;
  const FeederResults r = EvaluateConductor(in);
  EXPECT_TRUE(r.computed);
  EXPECT_EQ(r.dropVolts, kStartStateDrop);
  // drop / 0 is infinite: the percentage stays inside the float range.
  EXPECT_EQ(r.percentDrop, kFloatMax);
}

TEST(FeederEvaluationGuard, ConductorWithoutCurrentHasNoDrop) {
  FeederInputs in = Inputs(kStartState);
  in.loadCurrent = 0;
  const FeederResults r = EvaluateConductor(in);
  EXPECT_TRUE(r.computed);
  EXPECT_EQ(r.baseAmpacity, 15);
  EXPECT_EQ(r.loadRatio, 0);
  EXPECT_EQ(r.baseRatio, 0);
  EXPECT_EQ(r.tempCorrection, 0.925);
  EXPECT_EQ(r.conduitGrade, kLight);
  EXPECT_EQ(r.freeAirGrade, kLight);
  EXPECT_EQ(r.dropVolts, 0);
  EXPECT_EQ(r.percentDrop, 0.0f);
}

TEST(FeederEvaluationGuard, LengthThatIsNotANumberGivesNoDrop) {
  FeederInputs in = Inputs(kStartState);
  in.length = kNaN;
  const FeederResults r = EvaluateFeeder(in);
  EXPECT_TRUE(r.computed);
  EXPECT_EQ(r.dropVolts, 0);
  EXPECT_EQ(r.percentDrop, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The material options and the table indices

struct OptionCase {
  const char* name;
  bool copper;
  bool aluminium;
  int position;
  int row;
  int baseAmpacity;  // CEC copper 90 C in conduit of that row
};

TEST(FeederEvaluationOptions, CopperAndAluminiumOptionsAreTestedOneAfterTheOther) {
  const OptionCase cases[] = {
      {"copper last row", true, false, 20, 20, 585},
      {"copper past the end", true, false, 21, 20, 585},
      {"aluminium last position", false, true, 19, 19, 500},
      {"aluminium past the end", false, true, 20, 19, 500},
      // With both set, the copper test fails at 20 and the aluminium test then applies.
      {"both at 20", true, true, 20, 19, 500},
      {"both past 20", true, true, 21, 20, 585},
      {"neither past the end", false, false, 21, 20, 585},
      {"neither far past the end", false, false, 30000, 20, 585},
      {"neither at 20", false, false, 20, 20, 585},
      {"neither before the start", false, false, -5, 0, 15},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeederInputs in = Inputs(kStartState);
    in.copper = c.copper;
    in.aluminium = c.aluminium;
    in.wireIndex = c.position;
    const FeederResults r = EvaluateFeeder(in);
    EXPECT_EQ(r.wireIndex, c.row);
    EXPECT_EQ(r.baseAmpacity, c.baseAmpacity);
  }
}

TEST(FeederEvaluationOptions, CorrectionForCopperFollowsTheCopperOption) {
  // Copper cells (material 0), but the copper option is off: the aluminium correction applies.
  FeederInputs in = Inputs({kThree, kCEC, kCu, k90, kPf10, kMag, 1, 30, 480, 500, 300, kFeet});
  in.copper = false;
  in.aluminium = false;
  const FeederResults r = EvaluateFeeder(in);
  EXPECT_EQ(r.wireIndex, 20);
  EXPECT_EQ(r.baseAmpacity, 585);
  EXPECT_EQ(r.baseRatio, 0.8547008547008547);
  EXPECT_EQ(r.tempCorrection, 1.105);
  EXPECT_EQ(r.dropVolts, 4.719634574422874);
  EXPECT_EQ(r.percentDrop, 0.983257174f);
}

TEST(FeederEvaluationOptions, EmptyAmpacityCellsAreNeverDividedBy) {
  // Copper option with the aluminium material index on the last copper row: the aluminium
  // cells there are 0. The base ratio then divides by 1; the load ratios become infinite.
  FeederInputs in = Inputs(kStartState);
  in.wireIndex = 20;
  in.materialIndex = 1;
  in.loadCurrent = 0.5;
  const FeederResults r = EvaluateFeeder(in);
  EXPECT_EQ(r.wireIndex, 20);
  EXPECT_EQ(r.baseAmpacity, 0);
  EXPECT_EQ(r.ampacityConduit, 0);
  EXPECT_EQ(r.ampacityFreeAir, 0);
  EXPECT_EQ(r.baseRatio, 0.5);
  EXPECT_EQ(r.loadRatio, kInf);
  EXPECT_EQ(r.tempCorrection, 0.943);
  EXPECT_EQ(r.conduitGrade, kOver);
  EXPECT_EQ(r.freeAirGrade, kOver);
  EXPECT_EQ(r.impedance, static_cast<double>(0.054f));
  EXPECT_EQ(r.dropVolts, 0.00013425687492249683);
  EXPECT_EQ(r.percentDrop, 6.45465770503506e-05f);
}

struct TableIndexCase {
  double value;
  int last;
  int index;
};

TEST(TableIndex, KeepsRecordValuesInsideTheirTable) {
  const TableIndexCase cases[] = {
      {0, 1, 0},    {1, 1, 1},     {0.99, 1, 0},  {7, 1, 1},    {-1, 1, 0},
      {kNaN, 1, 0}, {kInf, 3, 3},  {-kInf, 3, 0}, {1.9, 3, 1},  {2.999, 3, 2},
      {3.9, 3, 3},  {1e300, 2, 2}, {1.5, 2, 1},   {-0.5, 2, 0}, {2, 2, 2},
  };
  for (const TableIndexCase& c : cases) {
    EXPECT_EQ(TableIndex(c.value, c.last), c.index) << c.value << " of 0.." << c.last;
  }
}

struct IndexCase {
  const char* name;
  double rating;
  double material;
  double pf;
  double column;
  double ampacityConduit;  // NEC, 8 AWG copper row
  double ampacityFreeAir;
  int baseAmpacity;
  float impedance;
};

TEST(FeederEvaluationOptions, RecordIndicesAreClampedIntoTheirTables) {
  const IndexCase cases[] = {
      // rating 90 C, copper, PF 0.9 plane, aluminium non-magnetic column
      {"above the last", 7, 0.99, 1.7, 9, 55, 80, 45, 2.421f},
      // rating 75 C, aluminium, PF 0.8 plane, copper non-magnetic column
      {"below the first", kNaN, 2, -0.5, 1.9, 50, 75, 50, 2.118f},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeederInputs in = Inputs({kThree, kNEC, kCu, k90, kPf10, kMag, 1, 3, 208, 10, 10, kFeet});
    in.ratingIndex = c.rating;
    in.materialIndex = c.material;
    in.pfIndex = c.pf;
    in.impedanceColumn = c.column;
    const FeederResults r = EvaluateFeeder(in);
    EXPECT_EQ(r.ampacityConduit, c.ampacityConduit);
    EXPECT_EQ(r.ampacityFreeAir, c.ampacityFreeAir);
    EXPECT_EQ(r.baseAmpacity, c.baseAmpacity);
    EXPECT_EQ(r.impedance, static_cast<double>(c.impedance));
  }
}

// ---------------------------------------------------------------------------------------------
// Conductor area

struct AreaCase {
  int wireIndex;
  bool copper;
  int areaRow;
  double squareInches;
  float squareMillimetres;  // 645.16 x square inches, rounded to a 32-bit float
};

TEST(ConductorArea, AluminiumRowsAreOneSizeFurtherDown) {
  const AreaCase cases[] = {
      {0, true, 0, 0.003225, 2.08064103f},  {0, false, 1, 0.005129, 3.30902553f},
      {12, false, 13, 0.1963, 126.644905f}, {19, true, 19, 0.589, 379.999237f},
      {19, false, 20, 0.7854, 506.708679f}, {20, true, 20, 0.7854, 506.708679f},
      {20, false, 20, 0.7854, 506.708679f}, {25, true, 20, 0.7854, 506.708679f},
      {-1, true, 0, 0.003225, 2.08064103f}, {-1, false, 1, 0.005129, 3.30902553f},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "wire " << c.wireIndex << (c.copper ? " Cu" : " Al"));
    const ConductorArea a = AreaOf(c.wireIndex, c.copper);
    EXPECT_EQ(a.areaRow, c.areaRow);
    EXPECT_EQ(a.squareInches, c.squareInches);
    EXPECT_EQ(a.squareMillimetres, c.squareMillimetres);
  }
}

}  // namespace
}  // namespace kestrane
