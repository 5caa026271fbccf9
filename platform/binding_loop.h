// The loop every desktop (and browser) front end runs around the form model: user events
// forwarded to the model, then the changed properties mirrored onto the toolkit's windows; the
// 50 ms clock ticking the model, paced (tick_pacer.h) and held while a handler or a modal box is
// open; the bound tree of forms and controls with their containers; the focus and the close of
// the main window. A front end implements BindingToolkit: make a window for a form (a view for
// each control of its kind), show a form's or a control's properties, show or hide a window,
// run the clock. It hands what the user does to Forward as the model's events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/form_model.h"
#include "platform/mirror.h"
#include "platform/tick_pacer.h"

namespace kestrane {

// What a front end keeps of a control while its form has a window (a widget, a window of the
// system, an element of a page), and of the form's window itself.
class ControlView {
 public:
  virtual ~ControlView() = default;
};

class FormView {
 public:
  virtual ~FormView() = default;
};

// A control of a bound form: its place in the tree of containers and its view.
struct BoundControl {
  Control* control = nullptr;
  BoundControl* container = nullptr;  // the frame or panel it lies on; null: the form
  int index = 0;                      // in the form's design
  int depth = 0;                      // how many containers hold it
  bool holds = false;                 // it is the container of other controls
  std::unique_ptr<ControlView> view;  // null while the form has no window, or for a kind with none
  bool changed = false;               // in the model since the last pass of the mirror

  template <class View>
  View& As() const {
    return static_cast<View&>(*view);
  }

  // Visible (usable) here and in every container.
  bool ShownWithContainers() const;
  bool EnabledWithContainers() const;
};

struct BoundForm {
  Form* form = nullptr;
  std::vector<std::unique_ptr<BoundControl>> controls;  // in design order
  std::unique_ptr<FormView> view;                       // null: no window
  bool modal = false;                                   // its window is made for a modal box
  bool hasMenu = false;                                 // it has items of kind menu
  std::vector<PrintedLine> printed;                     // the lines its window shows

  template <class View>
  View& As() const {
    return static_cast<View&>(*view);
  }
};

// Where a control stands, in pixels.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PixelRect&) const = default;
};
// Twips (1/1440 inch) to pixels at the screen's dots per inch.
using TwipsScale = int (*)(double twips);

// The control's place within its container (within the form's client area, `clientWidth` x
// `clientHeight` pixels, for one without): its twips, a width or height above 0 at least one
// pixel. The status line lies along the bottom edge of the client area, wherever its design
// places it.
PixelRect PlaceInContainer(const Control& control, int clientWidth, int clientHeight,
                           TwipsScale scale);
// The control's place in the form's client area: its containers' places added, cut off at each
// container's edge (as a child window is), moved up by what the form is `scrolled` (pixels).
PixelRect PlaceInForm(const BoundControl& control, int clientWidth, int clientHeight, int scrolled,
                      TwipsScale scale);

// The same printed lines: text, size, weight and colour.
bool SamePrinted(const std::vector<PrintedLine>& a, const std::vector<PrintedLine>& b);

// What a toolkit does for the loop. Every call comes from a pass of the mirror (syncing()).
class BindingToolkit {
 public:
  // Makes the form's window and the views of its controls (form.view, control.view); leaves
  // form.view null when the system refuses the window.
  virtual void MakeWindow(BoundForm& form) = 0;
  // Destroys the form's window; the loop then drops the views.
  virtual void DropWindow(BoundForm& form) = 0;
  // Shows the form's caption and place; its printed lines again when `printedChanged`.
  virtual void ShowForm(BoundForm& form, bool printedChanged) = 0;
  // Shows the control's properties (place, visibility, usability, text, caption, value,
  // entries, selection, colours), each only where the view shows it otherwise.
  virtual void ShowControl(BoundForm& form, BoundControl& control) = 0;
  // Shows the items of the form's menu bar; control.changed tells which changed.
  virtual void ShowMenu(BoundForm& form, bool created, bool full) = 0;
  // Shows (and activates) or hides the window, where it is not so already.
  virtual void ShowVisible(BoundForm& form, bool visible) = 0;
  // Brings the shown window to the front: the form asked for it.
  virtual void BringToFront(BoundForm& form) = 0;
  // Gives the control the toolkit's focus; false when its window cannot take it yet (not
  // shown), so that the loop tries again at the next pass.
  virtual bool ShowFocus(BoundForm& form, BoundControl& control) = 0;
  // Starts or stops the 50 ms clock whose ticks go to TimerTick; answers whether it runs.
  virtual bool RunClock(bool run) = 0;

 protected:
  ~BindingToolkit() = default;
};

class BindingLoop {
 public:
  BindingLoop(FormModel& model, BindingToolkit& toolkit);
  BindingLoop(const BindingLoop&) = delete;
  BindingLoop& operator=(const BindingLoop&) = delete;

  FormModel& model() const { return model_; }
  Mirror& mirror() { return mirror_; }
  const std::vector<std::unique_ptr<BoundForm>>& forms() const { return forms_; }
  BoundForm* FormOf(const Form& form) const;
  BoundForm* FormNamed(std::string_view name) const;
  BoundControl* ControlOf(const Control& control) const;

  // Mirrors the whole model and starts the clock.
  void Start();
  // Stops the clock for good: ticks come only from TimerTick (a test that ticks by hand).
  void StopClock();
  // Paced ticks: a tick at once after every user event, and the clock runs only while ticks
  // change something. `fingerprint` sums up the state the model's properties do not show.
  void PaceTicks(std::function<std::uint64_t()> fingerprint);
  bool clockRunning() const { return clockRunning_; }

  // Runs a user event on the model and mirrors the result; `full` also rechecks the views that
  // the toolkit changes on its own (options, check boxes, lists, text fields).
  void Forward(const std::function<void()>& event, bool full = true);
  // The clock's work: one tick of the model, then the mirror. False when the model refused the
  // tick because a handler or a modal box it opened is still open.
  bool TimerTick();
  // Mirrors onto the windows whatever changed in the model since the last pass.
  void Sync();
  // Mirrors everything again (the focus has settled, the screen's DPI changed).
  void SyncAll() {
    mirror_.WantFull();
    Sync();
  }
  // True during a pass of the mirror: what the toolkit reports then is no user's doing.
  bool syncing() const { return syncing_; }
  void SetSyncing(bool syncing) { syncing_ = syncing; }

  // Destroys the form's window and forgets its views.
  void Drop(BoundForm& form);

  // The toolkit's focus is on the control now (the user put it there): the mirror moves it on
  // only when the model's focus goes elsewhere.
  void FocusShown(const Control* control) { syncedFocus_ = control; }

  // Before a modal loop of the toolkit: the form's window is made (anew) for a modal box and
  // shown. False when there is nothing to wait for (the form is not bound, or closed already).
  bool OpenModal(Form& form);

  // Called once when the first form of the model (the main window) has been unloaded.
  void SetOnMainClosed(std::function<void()> callback) { onMainClosed_ = std::move(callback); }

 private:
  void SyncForm(BoundForm& form, bool full);
  void SyncFocus();
  void SetClock(bool run);

  FormModel& model_;
  BindingToolkit& toolkit_;
  Mirror mirror_;
  std::vector<std::unique_ptr<BoundForm>> forms_;
  std::unordered_map<const Control*, BoundControl*> controlOf_;
  std::unique_ptr<TickPacer> pacer_;  // null: plain 50 ms ticks
  bool clockWanted_ = false;          // started and not stopped for good
  bool clockRunning_ = false;
  bool syncing_ = false;
  const Control* syncedFocus_ = nullptr;
  std::function<void()> onMainClosed_;
};

}  // namespace kestrane
