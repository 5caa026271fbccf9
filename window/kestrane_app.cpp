#include "window/kestrane_app.h"

#include "window/calculator.h"
#include "window/forms.h"

namespace kestrane {

KestraneApp::KestraneApp(Platform& platform)
    : platform_(platform),
      model_(KestraneForms()),
      calculator_(std::make_unique<Calculator>(model_, platform_)) {}

KestraneApp::~KestraneApp() = default;

void KestraneApp::Start() {
  FormModel::BusyScope busy(model_);
  calculator_->Start();
}

bool KestraneApp::Running() const {
  return model_["Dizav"].loaded();
}

CalcState& KestraneApp::state() {
  return calculator_->state();
}
const CalcState& KestraneApp::state() const {
  return calculator_->state();
}

}  // namespace kestrane
