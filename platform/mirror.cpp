/*
 * Compares the model's revision counters with those remembered from earlier passes, so that a
 * front end can skip what has not changed. A pass runs from a BeginPass that returned true to
 * EndPass, which stores the revision the next BeginPass compares with.
 */
#include "platform/mirror.h"

#include <algorithm>

namespace kestrane {

bool Mirror::Take(const void* key, std::uint64_t revision) {
  // A key without an entry, new or dropped by Forget, counts as changed whatever its revision.
  auto [it, added] = revisions_.try_emplace(key, revision);
  if (added) return true;
  const bool changed = it->second != revision;
  it->second = revision;
  return changed;
}

bool Mirror::BeginPass() {
  if (!wantFull_ && synced_ && model_.revision() == syncedRevision_) return false;
  // The request moves into passFull_ here, so a WantFull made during the pass holds for the next
  // one.
  passFull_ = wantFull_;
  wantFull_ = false;
  return true;
}

bool Mirror::FrontRequested(const Form& form) {
  std::uint64_t& answered = frontRequests_[&form];
  if (form.frontRequests() == answered) return false;
  answered = form.frontRequests();
  return true;
}

bool Mirror::EndPass() {
  synced_ = true;
  syncedRevision_ = model_.revision();
  passFull_ = false;
  if (model_.forms().empty()) return false;
  const Form& main = *model_.forms().front();
  if (main.loaded()) mainSeen_ = true;
  // mainSeen_ keeps a main form that has not been loaded yet from counting as closed.
  if (mainSeen_ && !main.loaded() && !mainClosed_) {
    mainClosed_ = true;
    return true;
  }
  return false;
}

int Mirror::AddModalLoop(const Form& form, std::function<void()> quit) {
  loops_.push_back(ModalLoop{nextLoop_, &form, std::move(quit)});
  return nextLoop_++;
}

void Mirror::RemoveModalLoop(int id) {
  loops_.erase(std::remove_if(loops_.begin(), loops_.end(),
                              [id](const ModalLoop& loop) { return loop.id == id; }),
               loops_.end());
}

void Mirror::FinishModalLoops() {
  // A loop may be removed while it ends: walk a copy.
  const std::vector<ModalLoop> loops = loops_;
  for (const ModalLoop& loop : loops) {
    if (!loop.form->loaded() || mainClosed_) loop.quit();
  }
}

}  // namespace kestrane
