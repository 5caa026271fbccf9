// The areas of the calculator window's behaviour. Each one adds its handlers to the controls'
// events when it is built and works through the shared context, the Calculator.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "platform/form_model.h"
#include "report/keystrokes.h"
#include "window/area.h"
#include "window/calculator.h"

namespace kestrane {

// The voltage, current, power and length fields: what typing, entering and leaving them does.
class EntryFields final : public Area {
 public:
  explicit EntryFields(Calculator& w);

  // Enter handling of the fields, which the steppers' focus moves also run.
  void LengthEnter();

 private:
  void SelectByValueRule(Control& field, double value);
  void VoltageChanged();
  void CurrentChanged();
  void PowerChanged();
  void LengthChanged();
  void VoltageEnter();
  void CurrentEnter();
  void PowerEnter();
  void VoltageLeave();
  void PowerLeave();

  Calculator& w_;
  CalcState& s_;
  Control& V_;
  Control& A_;
  Control& W_;
  Control& L_;
};

// A phase system as its option selects it.
struct PhaseSystem {
  std::string_view option;
  bool singlePhase;
  std::string_view phrase;          // of the report
  std::string_view voltageCaption;  // of the voltage field's frame
  int wireCountIndex;               // conductors in the conduit table: 0 two, 1 three
};

// The seven option groups and the NEC/CEC toggle.
class OptionGroups final : public Area {
 public:
  explicit OptionGroups(Calculator& w);

 private:
  void Phase(const PhaseSystem& system);
  void Material(bool copper);
  void Runs(int runs, std::string_view phrase);

  Calculator& w_;
  CalcState& s_;
};

// The motor list: its refill for the phase system, the selection of a motor and the end of the
// motor mode.
class MotorLoads final : public Area {
 public:
  explicit MotorLoads(Calculator& w);

  void RebuildMotorList();
  void EndMotorMode();
  void SelectMotor();

 private:
  Calculator& w_;
  CalcState& s_;
  Control& ComHP_;
  Control& Text3_;
};

// The spin buttons and arrow keys of the fields, the wire-size steps and the length unit.
class Steppers final : public Area {
 public:
  explicit Steppers(Calculator& w);

  void StepVoltage(bool up);
  void StepCurrent(bool up);
  void StepPower(bool up);
  void StepLength(bool up);
  void StepWireSize(bool larger);
  void ToggleLengthUnit();

 private:
  // The new text of a field, the focus into it and the whole text selected.
  void Show(Control& field, std::string_view text);
  // The same for a value shown by a pattern (none: its plain text).
  void Show(Control& field, double value, std::string_view pattern);

  Calculator& w_;
  CalcState& s_;
  Control& V_;
  Control& A_;
  Control& W_;
  Control& L_;
};

// The status line's hints on pointer moves and focus, the options' focus highlight, and the
// clicks on the status line and on the two frames that explain themselves.
class StatusHelp final : public Area {
 public:
  explicit StatusHelp(Calculator& w);

 private:
  Calculator& w_;
};

// The "Feeder Efficiency Tip" button: what the energy lost in the feeder costs a year, and
// whether one conductor size larger would pay.
class EnergyTip final : public Area {
 public:
  explicit EnergyTip(Calculator& w);

  // The estimate on a pointer move over the button.
  void Estimate();
  // The explanation on a click.
  void Explain();

 private:
  Calculator& w_;
  CalcState& s_;
};

// The configuration dialog EffCon: the start-up choices and the energy assumptions, read from
// and saved to the configuration file.
class ConfigurationDialog final : public Area {
 public:
  explicit ConfigurationDialog(Calculator& w);

  void Open();

 private:
  void Load();
  void Save();
  // A refused entry: its message, the default put back and partly selected.
  void Refuse(Control& box, std::string_view message, std::string_view fallback, int selected);

  Calculator& w_;
  Form& dialog_;
  // What the dialog holds while it is open.
  std::string CfgCode;
  NumberOrText CfgHours;
  NumberOrText CfgDays;
  float CfgCost = 0;
};

// "Paste to Notepad": the report of the calculation typed into the text editor, one feeder
// block a press, with the header of a new document, the prompts, the counters and warnings,
// and a new document when the old one cannot be reached.
class ReportPaste final : public Area {
 public:
  explicit ReportPaste(Calculator& w);

  void PasteToEditor();
  // Fills ReportBody from the state and the window's texts.
  void ComposeReport();
  // What is typed after each feeder block (the windows that add lines to the report).
  void SetAfterBlock(std::function<std::vector<std::string>()> batches) {
    afterBlock_ = std::move(batches);
  }
  // The report of this run of the program as the editor shows it: every document the program
  // typed into, in order, lines joined by "\n". Empty until something was typed.
  std::string ReportText() const;
  // Raised after each batch of keys typed into the editor.
  Event<> sent;

 private:
  // Starts the editor and types a header into its new document, retrying the activation
  // (and switching to the other title of a new document) while its window comes up. False
  // when the editor cannot be started or reached; the start failure has then been shown.
  bool NewDocument(const std::vector<std::string>& header);
  // The block's activation and batches; false at the first failure.
  bool TypeBlock();
  void AskJobName();
  void StartFailure();
  void ActivateCalculator();
  // Sends keys to the editor and records what they type; false when they cannot be delivered.
  bool Send(std::string_view keys);

  Calculator& w_;
  CalcState& s_;
  Editor& editor_;
  std::vector<keys::Document> record_;  // one per editor document started
  std::function<std::vector<std::string>()> afterBlock_;
};

}  // namespace kestrane
