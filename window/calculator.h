// Behaviour of the calculator window Dizav: start-up and shut-down, the recompute, the two
// load-relation timers and the four entry fields.
#pragma once

#include <string>

#include "platform/form_model.h"
#include "platform/ports.h"
#include "window/calc_state.h"

namespace kestrane {

class Calculator {
 public:
  Calculator(FormModel& model, Platform& platform);
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  CalcState& state() { return s_; }
  const CalcState& state() const { return s_; }

  // Loads and shows the window; the keyboard focus starts in the voltage field.
  void Start();

  // The recompute: results, colours, conduit lines, area and report phrases from the state.
  void TiCommon();
  // Tick of Timer1: the power follows the current.
  void PowerFollowsCurrent();
  // Tick of Timer2: the current follows the power.
  void CurrentFollowsPower();
  void CurrentDrives();
  void PowerDrives();

  void EndMotorMode();
  void RebuildMotorList();

  // Places `form` (of the given size, twips) centred over the calculator, kept on the screen.
  void CenterOnCalculator(Form& form, double width, double height);

 private:
  void InstallHandlers();
  void StartUp();
  void ShutDown();
  void LoadConfiguration();
  void OutOfRange(std::string_view text);

  // Entry fields.
  void SelectByValueRule(Control& field, double value);
  void VoltageChanged();
  void CurrentChanged();
  void PowerChanged();
  void LengthChanged();
  void VoltageEnter();
  void CurrentEnter();
  void PowerEnter();
  void LengthEnter();
  void VoltageLeave();
  void PowerLeave();
  void FieldKeyPress(int& keyAscii);

  void SetStatus(std::string_view text);

  FormModel& m_;
  Platform& p_;
  Form& dizav_;
  CalcState s_;

  // Controls used on every tick.
  Control& V_;
  Control& A_;
  Control& W_;
  Control& L_;
  Control& TPh_;
  Control& SPh_;
  Control& OptCU_;
  Control& OptAL_;
  Control& OpT_;
  Control& ComWS_;
  Control& NECCommd_;
  Control& CmdUnit_;
  Control& Text3_;
  Control& Timer1_;
  Control& Timer2_;
  Control& Frame3D2_;
  Control& Frame3D3_;
  Control& Ampacit_;
  Control& Ampacitf_;
  Control& VDL_;
  Control& VDPR_;
  Control& FrameCS_;
  Control& Label12_;
  Control& Label8_;
  Control& Label13_;
  Control& Label11_;
  Control& WireArea_;
  Control& Stat_;

  // Scratch texts reused by every recompute, so that a tick allocates nothing.
  std::string scratch_;
  std::string scratch2_;
  std::string number_;
};

}  // namespace kestrane
