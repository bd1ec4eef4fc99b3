#pragma once

#include <functional>

#include <engine/tween/Tween.h>

namespace engine {

// A timeline of tweens and callbacks that plays as one tween. A step's time runs through every element
// it passes, so a long frame completes the earlier elements and goes on into the later ones.
// Its curve applies to the timeline and defaults to Linear. Elements are added before it first steps.
class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(Tween tween);  // after everything appended so far
  Sequence& Insert(float atTime, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

 private:
  friend class Tweens;
  Sequence(Tweens* owner, std::uint32_t index, std::uint32_t generation) : Tween(owner, index, generation) {}
};

}  // namespace engine
