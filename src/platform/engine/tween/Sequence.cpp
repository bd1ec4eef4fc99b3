/*
 * Adds elements to a timeline through the owning Tweens; on a handle without a record the calls do
 * nothing and still return the sequence for chaining.
 */
#include <engine/tween/Sequence.h>
#include <engine/tween/Tweens.h>

namespace engine {

Sequence& Sequence::Append(Tween tween) {
  if (auto* r = Record()) owner_->AddToSequence(index_, r->appendEnd, tween);
  return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
  if (Record()) owner_->AddToSequence(index_, atTime, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // A pause is no entry: it moves appendEnd, the time Append passes for the next tween.
  if (auto* r = Record(); r && !r->started && seconds > 0) r->appendEnd += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (Record()) owner_->AddCallback(index_, 0.0, std::move(fn), true);
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (Record()) owner_->AddCallback(index_, atTime, std::move(fn), false);
  return *this;
}

}  // namespace engine
