// What a desktop front end has shown of the form model, so that each pass of its mirror
// touches only what changed: the revision of each form and control last mirrored, the requests
// to bring a form to the front already answered, whether the main form (the first) has closed,
// and the modal loops that wait for their form to close. Toolkit-free: each desktop front end
// keeps one beside its windows and asks it what to show again.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/form_model.h"

namespace kestrane {

class Mirror {
 public:
  explicit Mirror(const FormModel& model) : model_(model) {}

  // The next pass mirrors everything (start-up, a window made anew for a modal box).
  void WantFull() { wantFull_ = true; }

  // Starts a pass of the mirror: false when nothing changed in the model since the last pass
  // and no full one is wanted; the front end then has nothing to show again.
  bool BeginPass();
  // Whether this pass mirrors everything.
  bool full() const { return passFull_; }
  // Whether the form (its caption, place, printed lines) or the control changed since it was
  // last mirrored; either way it counts as mirrored now.
  bool FormChanged(const Form& form) { return Take(&form, form.revision()); }
  bool ControlChanged(const Control& control) { return Take(&control, control.revision()); }
  // The front end showed the change itself (the user moved the window and the form followed).
  void Mirrored(const Form& form) { revisions_[&form] = form.revision(); }
  // The front end made the form's window or the control's widget anew: nothing of it is shown.
  void Forget(const Form& form) { revisions_.erase(&form); }
  void Forget(const Control& control) { revisions_.erase(&control); }
  // Whether the form asked to be brought to the front since the last answer.
  bool FrontRequested(const Form& form);
  // Ends the pass: true once, the first time the main form is seen closed after it was open.
  bool EndPass();
  bool mainClosed() const { return mainClosed_; }

  // A modal loop of the front end that runs while `form` is open; `quit` ends it.
  int AddModalLoop(const Form& form, std::function<void()> quit);
  void RemoveModalLoop(int id);
  // Ends the loops whose form has closed, and every loop once the main form has closed.
  void FinishModalLoops();

 private:
  bool Take(const void* key, std::uint64_t revision);

  struct ModalLoop {
    int id;
    const Form* form;
    std::function<void()> quit;
  };

  const FormModel& model_;
  std::unordered_map<const void*, std::uint64_t> revisions_;
  std::unordered_map<const Form*, std::uint64_t> frontRequests_;
  bool wantFull_ = true;
  bool passFull_ = false;
  bool synced_ = false;
  std::uint64_t syncedRevision_ = 0;
  bool mainSeen_ = false;
  bool mainClosed_ = false;
  std::vector<ModalLoop> loops_;
  int nextLoop_ = 0;
};

}  // namespace kestrane
