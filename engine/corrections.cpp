#include "engine/corrections.h"

#include <cmath>

#include "engine/code_tables.h"

namespace kestrane {

const std::array<int, 38> StandardRatings = {
    10,  15,  20,  25,   30,   35,   40,   45,   50,   60,   70,   80,   90,
    100, 110, 125, 150,  175,  200,  225,  250,  300,  350,  400,  450,  500,
    600, 700, 800, 1000, 1200, 1600, 2000, 2500, 3000, 4000, 5000, 6000,
};

namespace {

// The factor as the code prints it, two decimals: 0.8, not the single-precision 0.800000012.
double Printed(float factor) {
  return std::round(static_cast<double>(factor) * 100) / 100;
}

std::optional<double> Permitted(float factor) {
  if (factor <= 0) return std::nullopt;  // "not permitted" in this column
  return Printed(factor);
}

}  // namespace

std::optional<double> AmbientFactor(double ambientC, RatingColumn column, bool nec) {
  if (!std::isfinite(ambientC)) return std::nullopt;
  const auto k = static_cast<std::size_t>(column);
  if (nec) {
    const double whole = std::ceil(ambientC);
    for (const NecAmbientRow& row : NecAmbientTable) {
      if ((row.fromC == kNoBound || whole >= row.fromC) && whole <= row.toC) {
        return Permitted(row.factor[k]);
      }
    }
    return std::nullopt;
  }
  if (ambientC <= 30) return 1.0;
  for (const CecAmbientRow& row : CecAmbientTable) {
    if (row.ambientC >= ambientC) return Permitted(row.factor[k]);
  }
  return std::nullopt;
}

std::optional<double> ConductorCountFactor(int conductors, bool nec) {
  if (conductors < 1 || conductors > 100) return std::nullopt;
  const auto find = [conductors](const auto& table) -> std::optional<double> {
    for (const ConductorCountRow& row : table) {
      if (conductors >= row.from && (row.to == 0 || conductors <= row.to)) {
        return Printed(row.factor);
      }
    }
    return std::nullopt;
  };
  return nec ? find(NecAdjustmentTable) : find(CecAdjustmentTable);
}

std::optional<int> NextStandardRating(double amperes) {
  if (!(amperes >= 0)) return std::nullopt;
  for (int rating : StandardRatings) {
    if (rating >= amperes) return rating;
  }
  return std::nullopt;
}

std::optional<int> SmallConductorLimit(int wireRow, bool copper) {
  // Rows: 0 = 14 AWG, 1 = 12 AWG, 2 = 10 AWG.
  if (copper) {
    switch (wireRow) {
      case 0:
        return 15;
      case 1:
        return 20;
      case 2:
        return 30;
      default:
        return std::nullopt;
    }
  }
  switch (wireRow) {
    case 1:
      return 15;
    case 2:
      return 25;
    default:
      return std::nullopt;
  }
}

}  // namespace kestrane
