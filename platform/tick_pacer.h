// When a desktop front end ticks the form model. Results follow an input at once: a tick runs
// right after each user event. The 50 ms clock then runs while ticks change something, and
// pauses after a tick that changed nothing at all (no property of the model, no field of the
// state, no timer): the model is deterministic, so the next tick would repeat it exactly. The
// next user event resumes it. kestrane-script keeps the plain 50 ms ticks.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/form_model.h"

namespace kestrane {

class TickPacer {
 public:
  // `fingerprint` sums up the state that the model's properties do not show.
  TickPacer(FormModel& model, std::function<std::uint64_t()> fingerprint)
      : model_(model), fingerprint_(std::move(fingerprint)) {}

  // After a user event: a tick at once, and the clock runs again. False when the model was
  // busy (a handler or a box is still open) and no tick could run.
  bool AfterUserEvent() {
    paused_ = false;
    return Tick();
  }

  // A tick of the clock; afterwards paused() tells whether the clock can stop.
  bool OnClock() { return Tick(); }

  bool paused() const { return paused_; }

 private:
  bool Tick() {
    const std::uint64_t revision = model_.revision();
    const std::uint64_t state = fingerprint_ ? fingerprint_() : 0;
    if (!model_.Tick()) return false;
    // Only a tick that changed nothing lets the clock rest; one that could not run (a box is
    // open) keeps it going.
    paused_ = model_.revision() == revision && (fingerprint_ ? fingerprint_() : 0) == state;
    return true;
  }

  FormModel& model_;
  std::function<std::uint64_t()> fingerprint_;
  bool paused_ = false;
};

}  // namespace kestrane
