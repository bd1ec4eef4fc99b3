#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <engine/tween/Ease.h>
#include <engine/tween/LoopType.h>

namespace engine {

class Tweens;
struct TweenRecord;

// A checked handle on a running tween (slot index + generation). Every setter returns the handle so
// calls chain; once the tween has completed or been killed the handle goes quiet and does nothing.
// Setters take effect before the tween's first step (the frame's animate phase), so set them right away.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetEase(std::string_view name);  // an unknown name logs a warning and keeps the curve
  Tween& SetDelay(float seconds);
  // Number of plays in all (1 = once); -1 repeats without end. Yoyo plays every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetId(std::string id);
  Tween& SetUpdate(bool unscaledTime);  // true: runs on real time, also while the time scale is 0
  // The end value counts from the value at the start (move by instead of move to).
  Tween& SetRelative(bool relative = true);
  // Plays from the given end value back to the value the target had at the start.
  Tween& From();
  Tween& SetSnapping(bool snap = true);  // values rounded to whole numbers
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);  // after every step
  Tween& OnComplete(std::function<void()> fn);

  // Stops it; with complete, first sets its end value and calls OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  bool IsActive() const;  // neither finished nor killed
  explicit operator bool() const { return IsActive(); }
  float Duration() const;  // one loop, without the delay
  double Elapsed() const;  // seconds played, delay included

  bool operator==(const Tween&) const = default;

 protected:
  friend class Tweens;
  Tween(Tweens* owner, std::uint32_t index, std::uint32_t generation)
      : owner_(owner), index_(index), generation_(generation) {}
  TweenRecord* Record() const;

  Tweens* owner_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
