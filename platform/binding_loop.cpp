#include "platform/binding_loop.h"

#include <algorithm>

#include "platform/presentation.h"

namespace kestrane {

namespace {

// The kinds whose views the toolkit changes on its own (a click checks a box, a key edits a
// field, a choice moves a list): a pass that shows everything looks at them again.
bool ChangesOnItsOwn(ControlKind kind) {
  return kind == ControlKind::OptionButton || kind == ControlKind::CheckBox ||
         kind == ControlKind::TextBox || kind == ControlKind::ComboBox ||
         kind == ControlKind::DropDownList;
}

}  // namespace

bool BoundControl::ShownWithContainers() const {
  for (const BoundControl* at = this; at != nullptr; at = at->container) {
    if (!at->control->visible()) return false;
  }
  return true;
}

bool BoundControl::EnabledWithContainers() const {
  for (const BoundControl* at = this; at != nullptr; at = at->container) {
    if (!at->control->enabled()) return false;
  }
  return true;
}

PixelRect PlaceInContainer(const Control& c, int clientWidth, int clientHeight, TwipsScale scale) {
  if (DockedToBottom(c)) {
    const int height = std::max(1, scale(c.height()));
    return {0, clientHeight - height, clientWidth, clientHeight};
  }
  const int left = scale(c.left());
  const int top = scale(c.top());
  const int width = c.width() > 0 ? std::max(1, scale(c.width())) : 0;
  const int height = c.height() > 0 ? std::max(1, scale(c.height())) : 0;
  return {left, top, left + width, top + height};
}

PixelRect PlaceInForm(const BoundControl& b, int clientWidth, int clientHeight, int scrolled,
                      TwipsScale scale) {
  PixelRect rect = PlaceInContainer(*b.control, clientWidth, clientHeight, scale);
  if (DockedToBottom(*b.control)) return rect;
  int dx = 0;
  int dy = -scrolled;
  for (const BoundControl* outer = b.container; outer != nullptr; outer = outer->container) {
    dx += scale(outer->control->left());
    dy += scale(outer->control->top());
  }
  rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
  if (b.container != nullptr) {
    const PixelRect box = PlaceInForm(*b.container, clientWidth, clientHeight, scrolled, scale);
    rect.right = std::max(rect.left, std::min(rect.right, box.right));
    rect.bottom = std::max(rect.top, std::min(rect.bottom, box.bottom));
  }
  return rect;
}

bool SamePrinted(const std::vector<PrintedLine>& a, const std::vector<PrintedLine>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(), [](const PrintedLine& x, const PrintedLine& y) {
        return x.text == y.text && x.size == y.size && x.bold == y.bold && x.color == y.color;
      });
}

BindingLoop::BindingLoop(FormModel& model, BindingToolkit& toolkit)
    : model_(model), toolkit_(toolkit), mirror_(model) {
  for (const auto& form : model_.forms()) {
    auto bound = std::make_unique<BoundForm>();
    bound->form = form.get();
    int index = 0;
    for (const auto& control : form->controls()) {
      auto b = std::make_unique<BoundControl>();
      b->control = control.get();
      b->index = index++;
      controlOf_[control.get()] = b.get();
      if (control->kind() == ControlKind::Menu) bound->hasMenu = true;
      bound->controls.push_back(std::move(b));
    }
    for (auto& b : bound->controls) {
      if (const Control* container = b->control->container()) {
        const auto it = controlOf_.find(container);
        if (it != controlOf_.end()) b->container = it->second;
      }
    }
    for (auto& b : bound->controls) {
      for (const BoundControl* at = b->container; at != nullptr; at = at->container) {
        ++b->depth;
      }
      if (b->container != nullptr) b->container->holds = true;
    }
    forms_.push_back(std::move(bound));
  }
}

BoundForm* BindingLoop::FormOf(const Form& form) const {
  for (const auto& bound : forms_) {
    if (bound->form == &form) return bound.get();
  }
  return nullptr;
}

BoundForm* BindingLoop::FormNamed(std::string_view name) const {
  for (const auto& bound : forms_) {
    if (bound->form->name() == name) return bound.get();
  }
  return nullptr;
}

BoundControl* BindingLoop::ControlOf(const Control& control) const {
  const auto it = controlOf_.find(&control);
  return it != controlOf_.end() ? it->second : nullptr;
}

void BindingLoop::Start() {
  mirror_.WantFull();
  Sync();
  clockWanted_ = true;
  SetClock(true);
}

void BindingLoop::StopClock() {
  clockWanted_ = false;
  SetClock(false);
}

void BindingLoop::PaceTicks(std::function<std::uint64_t()> fingerprint) {
  pacer_ = std::make_unique<TickPacer>(model_, std::move(fingerprint));
}

void BindingLoop::SetClock(bool run) {
  if (run == clockRunning_) return;
  clockRunning_ = toolkit_.RunClock(run);
}

void BindingLoop::Forward(const std::function<void()>& event, bool full) {
  event();
  if (full) mirror_.WantFull();
  if (pacer_ && !mirror_.mainClosed()) {
    // The result of the input shows at once, not at the next tick of the clock. The clock
    // runs on only when that tick changed something: one that changed nothing (a focus moved,
    // a pointer over a control) would be repeated exactly by the next.
    pacer_->AfterUserEvent();
    if (clockWanted_) SetClock(!pacer_->paused());
  }
  Sync();
}

bool BindingLoop::TimerTick() {
  const bool ticked = pacer_ ? pacer_->OnClock() : model_.Tick();
  Sync();
  // Nothing changed: the next tick would repeat this one; rest until the user does something.
  if (pacer_ && pacer_->paused()) SetClock(false);
  return ticked;
}

void BindingLoop::Sync() {
  if (syncing_) return;
  if (!mirror_.BeginPass()) {
    mirror_.FinishModalLoops();
    return;
  }
  syncing_ = true;
  const bool full = mirror_.full();
  for (auto& bound : forms_) SyncForm(*bound, full);
  SyncFocus();
  syncing_ = false;
  if (mirror_.EndPass()) {
    clockWanted_ = false;
    SetClock(false);
    if (onMainClosed_) onMainClosed_();
  }
  mirror_.FinishModalLoops();
}

void BindingLoop::Drop(BoundForm& bound) {
  if (bound.view == nullptr) return;
  toolkit_.DropWindow(bound);
  for (auto& b : bound.controls) {
    if (syncedFocus_ == b->control) syncedFocus_ = nullptr;
    b->view.reset();
  }
  bound.view.reset();
  bound.modal = false;
  bound.printed.clear();
}

void BindingLoop::SyncForm(BoundForm& bound, bool full) {
  Form& form = *bound.form;
  if (!form.loaded()) {
    Drop(bound);
    return;
  }
  const bool wanted = form.visible();
  bool created = false;
  if (bound.view == nullptr) {
    if (!wanted) return;
    bound.printed.clear();
    toolkit_.MakeWindow(bound);
    if (bound.view == nullptr) return;
    created = true;
    // Nothing of a window made anew is shown yet.
    mirror_.Forget(form);
    for (auto& b : bound.controls) mirror_.Forget(*b->control);
  }
  const bool formChanged = mirror_.FormChanged(form);
  if (created || full || formChanged) {
    const bool printedChanged = created || !SamePrinted(form.printed(), bound.printed);
    if (printedChanged) bound.printed = form.printed();
    toolkit_.ShowForm(bound, printedChanged);
    for (auto& b : bound.controls) b->changed = mirror_.ControlChanged(*b->control);
    for (auto& b : bound.controls) {
      if (b->view == nullptr || b->control->kind() == ControlKind::Menu) continue;
      // A container's visibility, usability and place reach what it holds.
      bool containerChanged = false;
      for (const BoundControl* at = b->container; at != nullptr; at = at->container) {
        containerChanged = containerChanged || at->changed;
      }
      const bool always = full && ChangesOnItsOwn(b->control->kind());
      if (created || always || b->changed || containerChanged) toolkit_.ShowControl(bound, *b);
    }
    if (bound.hasMenu) toolkit_.ShowMenu(bound, created, full);
  }
  toolkit_.ShowVisible(bound, wanted);
  if (mirror_.FrontRequested(form) && wanted && !created) toolkit_.BringToFront(bound);
}

void BindingLoop::SyncFocus() {
  const Control* focus = model_.focus();
  if (focus == syncedFocus_) return;
  if (focus == nullptr) {
    syncedFocus_ = nullptr;
    return;
  }
  BoundForm* form = FormOf(focus->form());
  BoundControl* b = ControlOf(*focus);
  if (form == nullptr || b == nullptr || form->view == nullptr || b->view == nullptr) return;
  if (toolkit_.ShowFocus(*form, *b)) syncedFocus_ = focus;
}

bool BindingLoop::OpenModal(Form& form) {
  BoundForm* bound = FormOf(form);
  if (bound == nullptr) return false;
  bound->modal = true;
  mirror_.WantFull();
  Sync();
  return form.loaded();
}

}  // namespace kestrane
