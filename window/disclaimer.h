// The disclaimer Discl, shown modally from the About window: printed anew at each
// activation; its button, a click on it or a key closes it.
#pragma once

#include "window/area.h"
#include "window/calculator.h"

namespace kestrane {

class Disclaimer final : public Area {
 public:
  explicit Disclaimer(Calculator& w);

 private:
  void Print();

  Calculator& w_;
  Form& discl_;
};

}  // namespace kestrane
