// One running calculator: the form model of its five windows, their behaviour and the state
// record. Front ends create one, call Start, forward what the user does to model() and mirror
// the model back onto their widgets.
#pragma once

#include <memory>

#include "platform/form_model.h"
#include "platform/ports.h"
#include "window/calc_state.h"

namespace kestrane {

class Calculator;

class KestraneApp {
 public:
  explicit KestraneApp(Platform& platform);
  ~KestraneApp();
  KestraneApp(const KestraneApp&) = delete;
  KestraneApp& operator=(const KestraneApp&) = delete;

  // Start-up: loads and shows the calculator window.
  void Start();
  // False once the calculator window has been closed (the program ends).
  bool Running() const;

  FormModel& model() { return model_; }
  const FormModel& model() const { return model_; }
  CalcState& state();
  const CalcState& state() const;
  Calculator& calculator() { return *calculator_; }

 private:
  Platform& platform_;
  FormModel model_;
  std::unique_ptr<Calculator> calculator_;
};

}  // namespace kestrane
