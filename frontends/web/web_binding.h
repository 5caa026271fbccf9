// The binding of the form model to the page. It forwards what the user does (events the page
// queued, one at a time) to the model through the platform's binding loop, which ticks it and
// mirrors what changed; the page's side of the loop is a list of view operations for the
// page's script, which makes and updates the elements.
// The binding holds no state of the calculator: the model is the only source of truth.
//
// One event pump: the page never calls into the program. Each handler of the page queues a
// plain record; the program waits for the next record, runs it, and sends the changes back.
// A modal window, a message box or a prompt waits in a pump of its own until it is answered.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "frontends/web/page_event.h"
#include "frontends/web/view_ops.h"
#include "platform/binding_loop.h"
#include "platform/form_model.h"
#include "platform/input_policy.h"

namespace kestrane::web {

// What the binding needs of the page: the next event, the view operations, the clock.
class Page {
 public:
  virtual ~Page() = default;
  // Waits for the next event the user made (or a tick of the clock).
  virtual PageEvent NextEvent() = 0;
  // Applies a list of view operations (a JSON array).
  virtual void Apply(const std::string& ops) = 0;
  virtual void StartClock() = 0;
  virtual void StopClock() = 0;
};

// The page as the toolkit of the platform's binding loop: each window a section (or, for a
// modal one, a dialog) of the page, each control an element of its kind, all of it made and
// shown through view operations.
class WebBinding final : public ModalRunner, private BindingToolkit {
 public:
  WebBinding(FormModel& model, Page& page, Clipboard& clipboard);

  // Paced ticks (see TickPacer); without them ticks come only from the page's tick events.
  void PaceTicks(std::function<std::uint64_t()> fingerprint) {
    loop_.PaceTicks(std::move(fingerprint));
  }
  // Becomes the model's modal runner, mirrors the model and starts the clock.
  void Start();
  // Runs events until `done` holds (the main window closed, a box answered).
  void Pump(const std::function<bool()>& done);
  // Runs one event; false for an event of a box, which a box's own pump takes.
  bool Dispatch(const PageEvent& event);
  // Mirrors onto the page whatever changed in the model since the last time.
  void Sync();
  // One tick of the model, then the mirror.
  bool TimerTick();
  bool mainClosed() const { return mainClosed_; }

  // The answer of a box that the page sent (the pump of a box waits for it).
  const PageEvent* answer() const { return answer_.get(); }
  void TakeAnswer() { answer_.reset(); }

  void RunModal(Form& form) override;

 private:
  // BindingToolkit: view operations for the page.
  void MakeWindow(BoundForm& form) override;
  void DropWindow(BoundForm& form) override;
  void ShowForm(BoundForm& form, bool printedChanged) override;
  void ShowControl(BoundForm& form, BoundControl& control) override;
  void ShowMenu(BoundForm& form, bool created, bool full) override;
  void ShowVisible(BoundForm& form, bool visible) override;
  void BringToFront(BoundForm& form) override;
  bool ShowFocus(BoundForm& form, BoundControl& control) override;
  bool RunClock(bool run) override;

  // Runs a user event of a control: the control is shown again whether or not the model
  // changed it (the page changes some elements on its own: a typed text, a chosen entry).
  void Forward(Control& control, const std::function<void()>& event);
  void Key(Control* control, Form& form, const PageEvent& event);
  // Sends the view operations of the pass to the page.
  void Flush();
  // The number of the control's table of keys (KeyTable); a table the page does not have yet
  // goes to it first. The windows' hundred controls share a handful of tables.
  int KeysOf(const Control& c);

  FormModel& model_;
  Page& page_;
  Clipboard& clipboard_;
  BindingLoop loop_;
  ViewOps ops_;
  bool mainClosed_ = false;
  std::string timersShown_;  // the timers' states last told to the page (JSON)
  std::unique_ptr<PageEvent> answer_;
  std::map<std::string, int> keyTables_;  // the page's tables of keys (by their routes): numbers
};

}  // namespace kestrane::web
