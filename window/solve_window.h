// The "Size and Length" window Solve: for the calculator's present feeder, the smallest
// conductor that keeps the drop within a limit and the smallest that carries the load, for one
// to six parallel runs, which of them decides, and the longest run the present size allows.
// Modeless, one at a time, placed over the calculator and closed with it; it follows the
// calculator at every tick, and "Use in Calculator" puts a row's runs and size into it.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "engine/sizing.h"
#include "window/area.h"
#include "window/calculator.h"

namespace kestrane {

class SolveWindow final : public Area {
 public:
  explicit SolveWindow(Calculator& w);

  // Shows the window, or brings it to the front when it is open.
  void Open();
  // The answers from the calculator's present inputs.
  void Update();

 private:
  void Apply();
  int PickedRuns() const;

  Calculator& w_;
  Form& solve_;
  std::string limit_;  // what the user typed into the limit, kept while the program runs
  std::array<std::optional<RunsSizing>, kMostRuns> answers_;
  bool copper_ = true;
  std::string scratch_;
};

// The design of the window.
std::span<const ControlDesign> SolveControls();
FormDesign SolveFormDesign();

}  // namespace kestrane
