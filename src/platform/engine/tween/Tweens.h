#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/System.h>
#include <engine/core/Transform.h>
#include <engine/tween/Sequence.h>
#include <engine/tween/Tween.h>
#include <engine/tween/TweenRecord.h>
#include <engine/tween/TweenTarget.h>

namespace engine {

class Engine;

// The engine's tween runner. Tweens step in the frame's animate phase, after Update: scaled ones on
// the frame's scaled time, unscaled ones (SetUpdate(true)) on real time. A tween starts on its first
// step: it reads the start value then, so tweens queued on one property chain naturally.
// A tween of duration 0 sets its end value on that first step and completes.
//
// Records are pooled. Each update walks only the tweens that existed when it began (tweens made in
// callbacks start on the next frame); kills asked for during an update take effect after it.
class Tweens : public Extension, public System {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  static Tweens& Of(Engine& engine);

  // A property of any animatable type, through a getter and a setter. T is float, int, Vector2,
  // Vector3 or Color; ints are rounded to the nearest step.
  template <typename T>
  Tween To(TweenTarget target, std::type_identity_t<std::function<T()>> get,
           std::type_identity_t<std::function<void(T)>> set, T endValue, float duration) {
    auto [handle, r] = Create(TweenKind::Value, std::move(target), duration);
    r.access.template emplace<TweenAccess<T>>(TweenAccess<T>{std::move(get), std::move(set)});
    r.end = ToTweenValue(endValue);
    return handle;
  }

  // A plain value from `from` to `to`, handed to onStep on every step (count-ups, the time scale).
  // Without a target it outlives every scene: pass the component whose state it changes as the target
  // so that it stops when the component goes.
  Tween To(float from, float to, float duration, std::function<void(float)> onStep) {
    return To(TweenTarget{}, from, to, duration, std::move(onStep));
  }
  Tween To(int from, int to, float duration, std::function<void(int)> onStep) {
    return To(TweenTarget{}, from, to, duration, std::move(onStep));
  }
  Tween To(TweenTarget target, float from, float to, float duration, std::function<void(float)> onStep);
  Tween To(TweenTarget target, int from, int to, float duration, std::function<void(int)> onStep);

  // A kick by `punch` that swings back and settles on the start value. vibrato: swings per second
  // (at least one out and back); elasticity 0..1: how far each swing goes past the start (capped at 1).
  template <typename T>
  Tween Punch(TweenTarget target, std::type_identity_t<std::function<T()>> get,
              std::type_identity_t<std::function<void(T)>> set, T punch, float duration, int vibrato = 10,
              float elasticity = 1.0f) {
    static_assert(!std::is_same_v<T, int> && !std::is_same_v<T, Color>, "punch a float or a vector");
    auto [handle, r] = Create(TweenKind::Punch, std::move(target), duration);
    r.access.template emplace<TweenAccess<T>>(TweenAccess<T>{std::move(get), std::move(set)});
    r.strength = ToVector3(punch);
    r.vibrato = vibrato;
    r.elasticity = elasticity < 0 ? 0 : (elasticity > 1 ? 1 : elasticity);
    return handle;
  }

  // A random jitter of up to `strength` around the start value, ending on it. vibrato: swings per
  // second; randomness 0..180: degrees each swing may turn away from straight back; fadeOut: the
  // swings shrink to nothing. The directions come from the engine's seeded Random.
  template <typename T>
  Tween Shake(TweenTarget target, std::type_identity_t<std::function<T()>> get,
              std::type_identity_t<std::function<void(T)>> set, T strength, float duration, int vibrato = 10,
              float randomness = 90.0f, bool fadeOut = true) {
    static_assert(!std::is_same_v<T, int> && !std::is_same_v<T, Color>, "shake a float or a vector");
    auto [handle, r] = Create(TweenKind::Shake, std::move(target), duration);
    r.access.template emplace<TweenAccess<T>>(TweenAccess<T>{std::move(get), std::move(set)});
    r.strength = ToVector3(strength);
    r.vibrato = vibrato;
    r.randomness = randomness;
    r.fadeOut = fadeOut;
    return handle;
  }

  // Transform shortcuts. Move* and Rotate work in world space, LocalMove* in the parent's space.
  Tween Move(Transform& t, Vector3 to, float duration);
  Tween MoveX(Transform& t, float x, float duration);
  Tween MoveY(Transform& t, float y, float duration);
  Tween LocalMove(Transform& t, Vector3 to, float duration);
  Tween LocalMoveX(Transform& t, float x, float duration);
  Tween LocalMoveY(Transform& t, float y, float duration);
  Tween Scale(Transform& t, Vector3 to, float duration);
  Tween Scale(Transform& t, float uniform, float duration);
  Tween Rotate(Transform& t, float degrees, float duration);
  Tween LocalRotate(Transform& t, float degrees, float duration);
  Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween PunchRotation(Transform& t, float degrees, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
  Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
  Tween ShakeRotation(Transform& t, float duration, float degrees = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

  Sequence NewSequence();

  // Stop tweens (not those inside sequences: stop the sequence). With complete, each first jumps to its
  // end and calls OnComplete. Answer how many were stopped.
  int Kill(std::string_view id, bool complete = false);
  int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
  int Kill(const TweenTarget& target, bool complete = false);        // same key
  int KillObject(const SceneObject& object, bool complete = false);  // every key on that object
  int Kill(const SceneObject& object, bool complete = false) { return KillObject(object, complete); }
  bool IsTweening(std::string_view id) const;
  bool IsTweening(const char* id) const { return IsTweening(std::string_view(id)); }
  bool IsTweening(const TweenTarget& target) const;
  bool IsTweening(const SceneObject& object) const;  // any key on that object

  std::size_t ActiveCount() const;  // running top-level tweens and sequences
  std::size_t PoolSize() const { return records_.size(); }

  // One update by hand (the engine calls it from Animate).
  void Step(float scaledSeconds, float unscaledSeconds);
  void Animate(Engine& engine) override;

 private:
  friend class Tween;
  friend class Sequence;

  struct Created {
    Tween handle;
    TweenRecord& record;
  };
  Created Create(TweenKind kind, TweenTarget target, float duration);
  TweenRecord* Find(std::uint32_t index, std::uint32_t generation);
  const TweenRecord* Find(std::uint32_t index, std::uint32_t generation) const;
  void AddToSequence(std::uint32_t sequence, double at, const Tween& child);
  void AddCallback(std::uint32_t sequence, double at, std::function<void()> fn, bool append);

  // Plays record i at `t` seconds since it began (delay included); answers true once it is finished.
  bool Goto(std::uint32_t i, double t);
  bool GotoSequence(std::uint32_t i, double local);
  void StartRecord(TweenRecord& r);
  void Apply(TweenRecord& r, double pos, bool atEnd);
  void RenderSequenceAt(std::uint32_t i, double pos, bool forward, bool atEnd);
  void CompleteNow(std::uint32_t i);
  void KillOne(std::uint32_t i, bool complete);
  void ResetForLoop(std::uint32_t i);
  double Length(std::uint32_t i) const;  // delay + every loop; a sequence's from its elements
  void MakeWaypoints(TweenRecord& r);
  void MarkKilled(std::uint32_t i);
  void Free(std::uint32_t i);
  void Compact();
  void EndBusy();

  template <typename T>
  static Vector3 ToVector3(T v) {
    if constexpr (std::is_same_v<T, float>) {
      return {v, 0, 0};
    } else {
      return Vector3(v);
    }
  }

  Engine& engine_;
  std::deque<TweenRecord> records_;  // a deque: records stay put while callbacks add more
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> active_;  // top-level tweens in creation order
  int busy_ = 0;                       // > 0 while stepping or calling back: frees wait until it drops to 0
  bool needsCompact_ = false;
};

}  // namespace engine
