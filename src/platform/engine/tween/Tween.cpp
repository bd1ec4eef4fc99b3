/*
 * The handle side of a tween: each call looks up the pooled record afresh by index and generation,
 * then changes or reads it there. No pointer to a record is kept between calls, so a handle left
 * over from an earlier tween finds nothing and the call has no effect. Settings that shape the
 * timeline are refused once started is set; the curve, id, clock, snapping and callbacks can still
 * be replaced.
 */
#include <engine/core/Log.h>
#include <engine/tween/Tween.h>
#include <engine/tween/Tweens.h>

namespace engine {

TweenRecord* Tween::Record() const {
  return owner_ ? owner_->Find(index_, generation_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = Record()) r->ease = ease;
  return *this;
}

Tween& Tween::SetEase(std::string_view name) {
  if (auto* r = Record()) {
    if (auto ease = EaseFromName(name))
      r->ease = *ease;
    else
      Log::Warningf("tweens: unknown easing curve \"{}\", keeping {}", name, EaseName(r->ease));
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // A negative delay, or one that is not a number, becomes 0.
  if (auto* r = Record(); r && !r->started) r->delay = seconds > 0 ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* r = Record(); r && !r->started) {
    // Negative counts become -1, so -3 is endless too; a tween already nested in a sequence gets 1
    // instead, as an endless child would leave the sequence without an end.
    r->loops = loops < 0 ? (r->nested ? 1 : -1) : loops;
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto* r = Record()) r->id = std::move(id);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (auto* r = Record()) r->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* r = Record(); r && !r->started) r->relative = relative;
  return *this;
}

Tween& Tween::From() {
  if (auto* r = Record(); r && !r->started && r->kind == TweenKind::Value) r->from = true;
  return *this;
}

Tween& Tween::SetSnapping(bool snap) {
  if (auto* r = Record()) r->snapping = snap;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (auto* r = Record()) r->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto* r = Record()) r->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* r = Record()) r->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (Record()) owner_->KillOne(index_, complete);
}

bool Tween::IsActive() const {
  const TweenRecord* r = Record();
  // The record can outlast its target, so the target's life is checked as well.
  return r && !r->target.Dead();
}

float Tween::Duration() const {
  const TweenRecord* r = Record();
  return r ? r->duration : 0.0f;
}

double Tween::Elapsed() const {
  const TweenRecord* r = Record();
  return r ? r->elapsed : 0.0;
}

}  // namespace engine
