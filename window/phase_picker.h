// The phase-system picker Phases: opened from the caption of the phase frame (or F1 on a
// control of that frame); a click on a picture, or a key, selects a phase option as a click on
// it would.
#pragma once

#include "window/area.h"
#include "window/calculator.h"

namespace kestrane {

class PhasePicker final : public Area {
 public:
  explicit PhasePicker(Calculator& w);

  void Show();

 private:
  Calculator& w_;
  Form& phases_;
};

}  // namespace kestrane
