// The state record of the calculator window: every value that its handlers share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/config_file.h"

namespace kestrane {

// A number that may be empty; an empty number reads as 0 in arithmetic and comparisons.
using Number = std::optional<double>;
inline double Val(const Number& n) {
  return n.value_or(0.0);
}

// Every field of the state record, in order: its type and its name. The record and its
// description for the dump are both made from this one list, so no field can be left out.
#define KESTRANE_CALC_STATE_FIELDS(X)                        \
  /* Public values of the calculator window. */              \
  X(std::string, Program)                                    \
  X(std::string, Version)                                    \
  X(std::string, Mypathname)                                 \
  X(std::string, Myfilename)                                 \
  X(std::string, Country)                                    \
  X(std::int16_t, metric)                                    \
  X(NumberOrText, HDAY)                                      \
  X(NumberOrText, DWEEK)                                     \
  X(float, EDOLL)                                            \
  /* Load and feeder inputs. */                              \
  X(Number, SupplyVoltage)                                   \
  X(Number, LoadCurrent)                                     \
  X(Number, LoadPower)                                       \
  X(Number, PowerFactor)                                     \
  X(Number, PFIndex)                                         \
  X(Number, PhaseFactor)                                     \
  X(Number, PhaseFlag)                                       \
  X(Number, MotorMode)                                       \
  X(Number, MotorIndex)                                      \
  X(Number, LengthFactor)                                    \
  X(std::int32_t, WireIndex)                                 \
  X(std::int16_t, Runs)                                      \
  X(std::int16_t, RunsHintShown)                             \
  X(Number, MaterialIndex)                                   \
  X(Number, RatingIndex)                                     \
  X(Number, ImpedanceColumn)                                 \
  X(Number, InsulationIndex)                                 \
  X(Number, WireCountIndex)                                  \
  /* Results of the recompute. */                            \
  X(Number, TempCorrection)                                  \
  X(Number, Impedance)                                       \
  X(Number, AmpacityConduit)                                 \
  X(Number, AmpacityFreeAir)                                 \
  X(std::int16_t, BaseAmpacity)                              \
  X(Number, DropVolts)                                       \
  X(float, PercentDrop)                                      \
  X(std::int16_t, AreaRow)                                   \
  X(Number, WireAreaSqIn)                                    \
  X(float, WireAreaMm2)                                      \
  /* Report phrases. */                                      \
  X(std::string, PhaseText)                                  \
  X(std::string, RunsText)                                   \
  X(std::string, MaterialText)                               \
  X(std::string, RatingText)                                 \
  X(std::string, ConduitText)                                \
  X(std::string, ConduitSizeText3)                           \
  X(std::string, ConduitSizeText4)                           \
  X(std::string, InsulationText)                             \
  X(std::string, MotorText)                                  \
  X(std::string, AmpacityNote)                               \
  X(std::int16_t, FeederCount)                               \
  X(std::string, JobName)                                    \
  X(std::string, FeederNumber)                               \
  X(std::string, EditorTitle1)                               \
  X(std::string, ReportBody)                                 \
  /* Energy estimate of the feeder and of the next gauge. */ \
  X(Number, LossPhaseFactor)                                 \
  X(Number, AnnualLossCost)                                  \
  X(std::int16_t, NextWireIndex)                             \
  X(Number, NextBaseAmpacity)                                \
  X(Number, NextLoadRatio)                                   \
  X(Number, NextTempCorrection)                              \
  X(Number, NextGaugeDrop)                                   \
  X(Number, NextGaugeSaving)                                 \
  X(std::string, SavingText)                                 \
  X(std::string, EnergyTipText)

struct CalcState {
#define KESTRANE_DECLARE_FIELD(type, name) type name{};
  KESTRANE_CALC_STATE_FIELDS(KESTRANE_DECLARE_FIELD)
#undef KESTRANE_DECLARE_FIELD
};

// A field's value as it is shown: empty (null), a number, or a text.
using StateValue = std::variant<std::monostate, double, std::string>;

// A hash of every field's value, made without allocating: equal records give equal prints, and
// any change of a field changes it (but for hash collisions).
std::uint64_t StateFingerprint(const CalcState& state);

// Every field by its name, in declaration order.
std::vector<std::pair<std::string_view, StateValue>> DescribeState(const CalcState& state);

}  // namespace kestrane
