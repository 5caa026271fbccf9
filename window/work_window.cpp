#include "window/work_window.h"

#include <vector>

#include "engine/code_editions.h"
#include "engine/feeder.h"
#include "engine/number_text.h"
#include "engine/units.h"
#include "engine/utf8.h"
#include "report/keystrokes.h"
#include "window/calculator.h"
#include "window/drop_captions.h"
#include "window/form_design.h"
#include "window/solve_window.h"

namespace kestrane {
namespace {

using K = ControlKind;
using namespace design;

std::vector<ControlDesign> MakeControls() {
  std::vector<ControlDesign> controls;
  ControlDesign steps =
      Back(Make("Steps", K::TextBox, {}, 120, 120, 7800, 3540), colors::kWindowBackground);
  steps.multiLine = true;
  steps.readOnly = true;
  controls.push_back(steps);
  controls.push_back(
      Make("WorkInReport", K::CheckBox, {}, 120, 3810, 4200, 300, "Add these lines to the report"));
  controls.push_back(Make("CopyWork", K::PushButton, {}, 4560, 3780, 1500, 360, "Copy"));
  controls.push_back(Make("CloseWork", K::PushButton, {}, 6420, 3780, 1500, 360, "Close"));
  return controls;
}

// A number in its plain form, at most `digits` significant digits.
std::string N(double x, int digits = 7) {
  return NumberToText(x, digits);
}

}  // namespace

namespace {

// Whether the breaker protects the present conductors, with the rule that says so.
std::string ProtectionLine(const FeederInputs& in, int wire, const SizingRow& row) {
  const Protection& p = *row.protection;
  const int runs = row.runs;
  const std::string device = "the " + Amperes(*row.breaker) + " breaker";
  const std::string conductors =
      runs == 1 ? "the conductors (" + Amperes(p.ampacity) + ")"
                : "the " + std::to_string(runs) + " runs together (" + Amperes(p.ampacity) + ")";
  if (!p.bySize) {
    return "Protection (" + std::string(editions::SmallConductors(in.nec)) +
           "): " + SizeText(wire, in.copper) + " " + (in.copper ? "copper" : "aluminium") +
           " may be protected at no more than " + Amperes(*p.smallLimit) + "; " + device +
           " does not protect it, whatever its ampacity.";
  }
  const std::string rule = "Protection (" + std::string(editions::Protection(in.nec)) + "): ";
  if (!p.byAmpacity) {
    return rule + device + " does not protect " + conductors + ": a device of at most " +
           Amperes(p.largest) + " does" +
           (p.roundsUp ? "." : "; the load exceeds their ampacity, so no rating above it may.");
  }
  return rule + device + " protects " + conductors + "; a device of up to " + Amperes(p.largest) +
         " would.";
}

}  // namespace

// The impedance, the drop formula and its numbers by NEC 2023 Chapter 9 Table 9.
void AddTable9Lines(const FeederInputs& in, const FeederResults& r,
                    std::vector<std::string>& lines) {
  const Table9Impedance& z = *r.table9;
  const int impedanceColumn = TableIndex(in.impedanceColumn, 3);
  const bool magnetic = impedanceColumn == 0 || impedanceColumn == 2;
  const int runs = std::max(in.runs, 1);
  const double feet =
      in.lengthFactor == kMetresPerFoot ? in.length : in.length * in.lengthFactor / kMetresPerFoot;
  lines.push_back(std::string("Impedance (") + std::string(editions::kNecTable9) + ", " +
                  (in.copper ? "copper" : "aluminium") + " in " +
                  (magnetic ? "steel conduit" : "PVC conduit (aluminium conduit is read as PVC)") +
                  ", 75 °C): R = " + N(z.resistance) + ", XL = " + N(z.reactance) +
                  " ohm to neutral per 1000 ft; Z = R x PF + XL x " + "sin(arccos PF) = " +
                  N(z.resistance) + " x " + N(z.powerFactor) + " + " + N(z.reactance) + " x " +
                  N(z.sine, 4) + " = " + N(z.impedance, 4) + " ohm per 1000 ft.");
  lines.push_back("Temperature correction: none; the table is at 75 °C.");
  lines.push_back(std::string("Drop = k x I x Z x length in ft / 1000 / runs, k = ") +
                  (in.phaseFactor == kSinglePhaseFactor ? "2 single-phase" : "1.732 three-phase"));
  lines.push_back("     = " + N(r.table9K, 4) + " x " + N(in.loadCurrent) + " x " +
                  N(z.impedance, 4) + " x " + N(feet) + " / 1000 / " + N(runs) + " = " +
                  DropVoltsText(r.dropVolts) + " V");
}

// The corrections of the Size and Length window's conditions, for the present size and runs.
void AddCorrectionLines(Calculator& w, const FeederInputs& in, const FeederResults& r,
                        std::vector<std::string>& lines) {
  const std::string code = in.nec ? "NEC" : "CEC";
  const std::optional<InstallConditions> c = ParseConditions(w.conditionTexts, in.nec);
  if (!c) {
    lines.push_back("Corrections (" + code +
                    "): the conditions entered in Size and Length are not usable.");
    return;
  }
  const RatingColumn column = ConductorColumn(in);
  const CorrectedAmpacity a = CorrectAmpacity(in, r.wireIndex, *c);
  const std::string conductors = column == RatingColumn::C90 ? "90 °C" : "75 °C";
  lines.push_back("Corrections: ambient " + GroupedNumber(c->ambientC) + " °C, factor " +
                  (a.ambient ? FormatByPattern(*a.ambient, "0.00") : std::string("not permitted")) +
                  " for " + conductors + " conductors (" + std::string(editions::Ambient(in.nec)) +
                  "); " + N(c->carrying) + " current-carrying conductors in a raceway, factor " +
                  FormatByPattern(a.count, "0.00") + " (" +
                  std::string(editions::Adjustment(in.nec)) + "); " +
                  std::string(ColumnText(c->terminals)) + " terminals" +
                  (ReadsNec2023(in) ? "." : " (the ampacity tables have no 60 °C column)."));
  lines.push_back("Corrected ampacity: " + CorrectedText(in, *c) + ".");

  const double design = DesignCurrent(in.loadCurrent, *c);
  const std::optional<double> breaker = BreakerFor(design, *c);
  std::string designLine = "Design current: " + Amperes(in.loadCurrent);
  if (c->continuous) designLine += " × 1.25 (continuous load) = " + Amperes(design);
  designLine += "; breaker " + (breaker ? Amperes(*breaker) : std::string("none")) +
                (c->breaker ? ", as entered."
                            : ", the next standard rating (" +
                                  std::string(editions::kStandardRatings) + ").");
  lines.push_back(designLine);

  const std::string material = in.copper ? "copper" : "aluminium";
  const SizingRow present = PresentRow(in, *c);
  if (present.protection) lines.push_back(ProtectionLine(in, r.wireIndex, present));
  const RunsSizing& sizing = present.sizing;
  if (sizing.decides == Decider::BreakerLimit && breaker && *sizing.carryingSize != r.wireIndex) {
    // The smaller size carries the load, but its own limit is below the breaker.
    const int held = *sizing.carryingSize;
    lines.push_back(
        "Small conductors (" + std::string(editions::SmallConductors(in.nec)) +
        "): " + SizeText(held, in.copper) + " " + material +
        " carries the load but may be protected at no more than " +
        Amperes(SmallConductorLimit(WireRowOf(held, in.copper), in.copper).value_or(0)) +
        ", below the " + Amperes(*breaker) + " breaker: " + SizeText(*sizing.ampSize, in.copper) +
        " is the smallest size to use.");
  }
  if (!sizing.ampSize) {
    lines.push_back(
        "Grounding conductor: no size carries the design current under these "
        "conditions.");
    return;
  }
  if (!present.grounding) {
    lines.push_back("Grounding conductor: the table has no row for the breaker.");
    return;
  }
  lines.push_back("Grounding conductor: " + present.grounding->size + " " + material + ". " +
                  GroundingWhy(in, present));
}

std::vector<std::string> CalculationLines(Calculator& w) {
  const CalcState& s = w.state();
  const FeederInputs in = w.PresentFeeder();
  std::vector<std::string> lines;
  if (in.supplyVoltage == 0 || in.loadCurrent == 0) {
    lines.push_back("Enter a supply voltage and a load current: there is nothing to calculate.");
    return lines;
  }
  const bool single = w["SPh"].value();
  const bool metric = w.Metric();
  const double pf = Val(s.PowerFactor);
  const FeederResults r = EvaluateConductor(in);
  const std::string material = in.copper ? "copper" : "aluminium";
  const std::string rating = w["Opt75C"].value() ? "75 °C" : "90 °C";
  const std::string conduit = w["OptMAG"].value() ? "magnetic" : "non-magnetic";
  const std::string size = SizeText(r.wireIndex, in.copper);
  const int runs = in.runs > 0 ? in.runs : 1;
  const std::string volts = GroupedNumber(in.supplyVoltage) + " V";
  const std::string amperes = GroupedNumber(in.loadCurrent) + " A";

  lines.push_back("Supply: " + volts + ", " + s.PhaseText + "; phase factor " + N(in.phaseFactor) +
                  " in the drop formula.");
  if (Val(s.MotorMode) != 0) {
    lines.push_back("Load current: " + amperes + ", the full-load current of a " +
                    Trimmed(w["ComHP"].text()) + " motor (table at 240 V, scaled to " + volts +
                    ").");
  } else if (w["Timer2"].timerEnabled()) {
    lines.push_back("Load current: " + amperes + ", from the power " + w["W"].text() + " " +
                    w["VA"].caption() + ": P / (" + (single ? "" : "1.73 x ") + "U x PF).");
  } else {
    lines.push_back("Load current: " + amperes + ", as typed (power " + w["W"].text() + " " +
                    w["VA"].caption() + ").");
  }
  lines.push_back("Conductor: " + N(runs) + (runs == 1 ? " run" : " parallel runs") + " of " +
                  size + " " + material + ", rated " + rating + ", in " + conduit +
                  " conduit; power factor " + N(pf) + ".");
  const std::string loadShare = FormatByPattern(r.loadRatio * 100, "0.0") + " %";
  if (runs == 1) {
    lines.push_back("Ampacity (" + std::string(editions::AmpacityTables(in)) + ", " + rating +
                    " column): " + N(r.ampacityConduit) + " A in conduit, " + N(r.ampacityFreeAir) +
                    " A in free air. The load is " + loadShare + " of the ampacity in conduit.");
  } else {
    const std::string forRuns = " A for the " + N(runs) + " runs";
    lines.push_back("Ampacity (" + std::string(editions::AmpacityTables(in)) + ", " + rating +
                    " column): " + N(r.ampacityConduit / runs) + " A a run in conduit, " +
                    N(r.ampacityConduit) + forRuns + "; " + N(r.ampacityFreeAir / runs) +
                    " A a run in free air, " + N(r.ampacityFreeAir) + forRuns + ". The load is " +
                    loadShare + " of the ampacity of the " + N(runs) + " runs in conduit.");
  }
  AddCorrectionLines(w, in, r, lines);
  if (r.table9) {
    AddTable9Lines(in, r, lines);
  } else {
    lines.push_back("Impedance: " + N(r.impedance, 4) + " ohm per 1000 m (" +
                    N(r.impedance * kMetresPerFoot, 4) +
                    " ohm per 1000 ft) of one conductor, from the " +
                    "impedance table for power factor " + N(pf) + ", " + material + " in " +
                    conduit + " conduit.");
    // The method takes the load ratio of the correction from the CEC table, the whole load on
    // one run, whichever code's tables show the ampacity: said so, as it differs from the load
    // share above.
    lines.push_back("Temperature correction: " + N(r.tempCorrection) + ", for the whole load on " +
                    "one run: " + amperes + " is " + FormatByPattern(r.baseRatio * 100, "0.0") +
                    " % of " + N(r.baseAmpacity) +
                    " A, one run's ampacity in conduit in the CEC 2002 table, which the " +
                    "calculator's method reads " +
                    (in.nec ? "under the NEC too." : "whatever the number of runs."));
    lines.push_back(
        "Drop = length x metres per unit x (1 / runs) x I x phase factor x impedance x "
        "correction / 1000");
    lines.push_back("     = " + N(in.length) + " x " + N(in.lengthFactor) + " x (1 / " + N(runs) +
                    ") x " + N(in.loadCurrent) + " x " + N(in.phaseFactor) + " x " +
                    N(r.impedance, 4) + " x " + N(r.tempCorrection) +
                    " / 1000 = " + DropVoltsText(r.dropVolts) + " V");
  }
  lines.push_back("Percent = " + DropVoltsText(r.dropVolts) + " V / " + volts + " x 100 = " +
                  // A number even where the calculator's caption reads "To high": it ends a
                  // line of arithmetic.
                  PercentDropText(r.percentDrop) + " %");
  const double metres = in.length * in.lengthFactor;
  lines.push_back("Length: " +
                  (metric ? N(in.length) + " m = " +
                                FormatByPattern(in.length / kMetresPerFoot, "#,##0.0") + " ft"
                          : N(in.length) + " ft = " + FormatByPattern(metres, "#,##0.00") + " m") +
                  ".");
  return lines;
}

namespace {

// The span points into a static vector that is not changed once built, so callers may keep it.
std::span<const ControlDesign> WorkControls() {
  // Built at its first use: the list of forms that holds it is itself a static.
  static const std::vector<ControlDesign> controls = MakeControls();
  return controls;
}

FormDesign WorkFormDesign() {
  FormDesign f;
  f.name = "Work";
  f.caption = "Calculation";
  f.width = 8100;
  f.height = 4485;
  f.clientWidth = 8040;
  f.clientHeight = 4260;
  f.controls = WorkControls();
  f.closeBox = true;
  f.cancelButton = "CloseWork";
  return f;
}

class WorkWindow final : public Area {
 public:
  explicit WorkWindow(Calculator& w);

 private:
  void Update();

  Calculator& w_;
  Form& work_;
  bool inReport_ = false;  // "Add these lines to the report", kept while the program runs
};

}  // namespace

WorkWindow::WorkWindow(Calculator& w) : w_(w), work_(w.model()["Work"]) {
  work_.on.load += [this] {
    w_.CenterOnCalculator(work_, work_.design().width, work_.design().height);
    work_["WorkInReport"].SetValue(inReport_);
    Update();
  };
  w.recomputed += [this] { Update(); };
  work_["WorkInReport"].on.click += [this] { inReport_ = work_["WorkInReport"].value(); };
  work_["CopyWork"].on.click +=
      [this] { w_.platform().system.SetClipboard(work_["Steps"].text()); };
  work_["CloseWork"].on.click += [this] { work_.Unload(); };
  w.window().on.unload += [this] {
    if (work_.loaded()) work_.Unload();
  };
  // The lines after each feeder block of the report, while the box is ticked.
  w.reportBlockTyped += [this](std::vector<std::string>& batches) {
    if (!inReport_) return;
    for (const std::string& line : CalculationLines(w_)) {
      batches.push_back(keys::Literal(line) + "{ENTER}");
    }
  };
}

void WorkWindow::Update() {
  // CalculationLines does a full evaluation, which is pointless without a loaded form to show it.
  if (!work_.loaded()) return;
  std::string text;
  for (const std::string& line : CalculationLines(w_)) {
    // The break goes before each line except the first, so the copied text does not end in an
    // empty line.
    if (!text.empty()) text += '\n';
    text += line;
  }
  work_["Steps"].SetText(text);
}

constinit const WindowRegistration kWorkWindow = {
    .design = &WorkFormDesign,
    .menu = {"MnuWork", MenuSection::Tools, "Show &Calculation..."},
    .build = &BuildUnit<WorkWindow>,
    .show = nullptr,
};

}  // namespace kestrane
