// When a desktop front end ticks the form model. Results follow an input at once: ticks run
// right after each user event until one changes nothing at all (no property of the model, no
// field of the state, no timer), a few at most: the model is deterministic, so the next tick
// would repeat that one exactly, and the ticks the clock would have run one by one show the
// same result at once. The 50 ms clock runs only when they did not settle, while ticks change
// something, and pauses after a tick that changed nothing. kestrane-script keeps the plain
// 50 ms ticks.
//
// "Changed" is judged by the values, not by the model's revision: a tick may write a property
// and then write it back (the drop in volts, then "-" when the percent drop is too high to
// show), which counts two writes but leaves the model as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/form_model.h"

namespace kestrane {

// A fingerprint of every property of every form and control of the model, and of the focus.
inline std::uint64_t ModelFingerprint(const FormModel& model) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  auto bytes = [&hash](const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  };
  auto value = [&bytes](auto v) { bytes(&v, sizeof v); };
  auto text = [&bytes, &value](const std::string& s) {
    value(s.size());  // keeps "ab","c" apart from "a","bc"
    bytes(s.data(), s.size());
  };
  for (const auto& form : model.forms()) {
    value(form->loaded());
    value(form->visible());
    text(form->caption());
    value(form->left());
    value(form->top());
    value(form->width());
    value(form->height());
    value(form->frontRequests());
    value(form->printed().size());
    for (const PrintedLine& line : form->printed()) {
      text(line.text);
      value(line.size);
      value(line.bold);
      value(line.color);
    }
    for (const auto& c : form->controls()) {
      text(c->text());
      text(c->caption());
      value(c->color());
      value(c->value());
      value(c->visible());
      value(c->enabled());
      value(c->highlight());
      value(c->selStart());
      value(c->selLength());
      value(c->left());
      value(c->top());
      value(c->width());
      value(c->height());
      value(c->items().size());
      for (const std::string& item : c->items()) text(item);
      value(c->listIndex());
      value(c->timerEnabled());
      value(c->interval());
    }
  }
  value(model.focus());
  return hash;
}

class TickPacer {
 public:
  // `fingerprint` sums up the state that the model's properties do not show.
  TickPacer(FormModel& model, std::function<std::uint64_t()> fingerprint)
      : model_(model), fingerprint_(std::move(fingerprint)) {}

  // The most ticks run at once after a user event.
  static constexpr int kSettleTicks = 8;

  // After a user event: ticks at once until one changes nothing (paused() then holds) or
  // kSettleTicks have run. False when the model was busy (a handler or a box is still open)
  // and no tick could run.
  bool AfterUserEvent() {
    paused_ = false;
    if (!Tick()) return false;
    for (int i = 1; i < kSettleTicks && !paused_; ++i) {
      if (!Tick()) break;
    }
    return true;
  }

  // A tick of the clock; afterwards paused() tells whether the clock can stop.
  bool OnClock() { return Tick(); }

  bool paused() const { return paused_; }

 private:
  bool Tick() {
    const std::uint64_t shown = Shown();
    const std::uint64_t state = fingerprint_ ? fingerprint_() : 0;
    if (!model_.Tick()) return false;
    // Only a tick that changed nothing lets the clock rest; one that could not run (a box is
    // open) keeps it going.
    paused_ = Shown() == shown && (fingerprint_ ? fingerprint_() : 0) == state;
    return true;
  }

  // The fingerprint of the model's properties, taken again only after a write.
  std::uint64_t Shown() {
    if (model_.revision() != shownRevision_) {
      shown_ = ModelFingerprint(model_);
      shownRevision_ = model_.revision();
    }
    return shown_;
  }

  FormModel& model_;
  std::function<std::uint64_t()> fingerprint_;
  bool paused_ = false;
  std::uint64_t shownRevision_ = ~std::uint64_t{0};
  std::uint64_t shown_ = 0;
};

}  // namespace kestrane
