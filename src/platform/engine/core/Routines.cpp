/*
 * Keeps one-shot callbacks in entries_ and runs those that are due, one kind of wait per pass.
 * Cancelling only marks an entry; the pass sweeps marked ones out at its end. Routines started
 * during a pass wait in added_ until then, so the list being walked keeps its size.
 */
#include <algorithm>

#include <engine/core/Routines.h>

namespace engine {

RoutineId Routines::Start(Component* owner, Wait wait, float seconds, std::function<void()> fn) {
  const RoutineId id = next_++;
  (ticking_ ? added_ : entries_).push_back(Entry{id, owner, wait, seconds, std::move(fn), false});
  return id;
}

void Routines::Cancel(RoutineId id) {
  // Both lists are searched, since a routine started during the current pass is still in added_.
  for (auto* list : {&entries_, &added_})
    for (auto& e : *list)
      if (e.id == id) e.cancelled = true;
}

void Routines::CancelOwnedBy(const Component* owner) {
  for (auto* list : {&entries_, &added_})
    for (auto& e : *list)
      if (e.owner == owner) e.cancelled = true;
}

bool Routines::Running(RoutineId id) const {
  for (auto* list : {&entries_, &added_})
    for (auto& e : *list)
      if (e.id == id) return !e.cancelled;
  return false;
}

std::size_t Routines::Count() const {
  std::size_t n = 0;
  for (auto* list : {&entries_, &added_})
    for (auto& e : *list) n += e.cancelled ? 0 : 1;
  return n;
}

void Routines::RunDue(Wait kind, const Time* time) {
  ticking_ = true;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.cancelled || e.wait != kind) continue;
    // End-of-frame entries ignore their seconds and run at the next such pass; `time` is null
    // there.
    if (kind != Wait::EndOfFrame) {
      e.remaining -= kind == Wait::ScaledSeconds ? time->deltaTime : time->unscaledDeltaTime;
      // The small tolerance absorbs rounding in the summed frame times. A 0.5 s wait with 0.2 s
      // frames goes 0.3, 0.1, -0.1 and runs on the third tick.
      if (e.remaining > 1e-6) continue;
    }
    // Marked before the call, so Running already answers false inside the callback.
    e.cancelled = true;
    auto fn = std::move(e.fn);
    fn();  // may start or cancel routines; entries_ is not resized while ticking
  }
  ticking_ = false;
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
  // Joining only now means a zero-second wait restarted from its own callback runs in a later pass
  // instead of looping within this one.
  for (auto& e : added_) entries_.push_back(std::move(e));
  added_.clear();
}

void Routines::Tick(const Time& time) {
  RunDue(Wait::ScaledSeconds, &time);
  RunDue(Wait::RealSeconds, &time);
}

void Routines::RunEndOfFrame() {
  RunDue(Wait::EndOfFrame, nullptr);
}

}  // namespace engine
