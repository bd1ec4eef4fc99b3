#pragma once

#include <functional>
#include <span>
#include <vector>

#include <engine/core/Component.h>

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace zamborra {

// The full-screen fade between a level's end and the main menu, and the short screen shake of a hit.
class ScreenEffects : public engine::Component {
 public:
  // Five swings a second, snapped to whole units. Each punch of a rectangle swings fully past its
  // rest (elasticity is 0..1); the camera's swings may each turn up to 90 degrees from straight back.
  static constexpr int kShakeVibrato = 5;
  static constexpr float kPunchElasticity = 1.0f;
  static constexpr float kCameraShakeRandomness = 90.0f;

  void Deserialize(const engine::Fields& f) override;

  // The fade clears (0.2 s, after 0.1 s).
  void FadeIn();
  // The fade turns opaque (0.25 s); `done` runs behind it.
  void FadeOut(std::function<void()> done);

  // Shakes the shaken rectangles of the layout and the camera's drawn view.
  void Shake(float duration);
  // Punches each rectangle out and back and shakes the camera; a rectangle still shaking is left alone.
  void ShakePositions(std::span<engine::RectTransform* const> rects, float duration);

 private:
  engine::Image* fade_ = nullptr;
  // Skyline: its container and background rectangles join the floor here once the skyline has them.
  std::vector<engine::RectTransform*> shaken_;
};

}  // namespace zamborra
