// A unit of the calculator's behaviour: an area of the calculator window or a window of its
// own. Built once over the shared context (the Calculator), it adds its handlers to the events
// of its form's controls. The units are built in the order of BuildAreas, which is the order
// in which their handlers run for the same event.
#pragma once

#include <memory>
#include <vector>

namespace kestrane {

class Calculator;

class Area {
 public:
  Area() = default;
  virtual ~Area() = default;
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;
};

// Builds every unit of the calculator into `areas`, in order (window/units.cpp); a unit finds
// the units built before it. A new window is a unit of its own, added to this list.
void BuildAreas(Calculator& w, std::vector<std::unique_ptr<Area>>& areas);

}  // namespace kestrane
