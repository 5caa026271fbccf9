// The About window: opened from the calculator's button (a second press brings it to the
// front); it names the program and its version and leads to the disclaimer.
#pragma once

#include "window/area.h"
#include "window/calculator.h"

namespace kestrane {

class AboutWindow final : public Area {
 public:
  explicit AboutWindow(Calculator& w);

  // Shows the window, or brings it to the front when it is open.
  void Open();

 private:
  Calculator& w_;
  Form& about_;
};

}  // namespace kestrane
