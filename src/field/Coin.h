#pragma once

#include <engine/core/Component.h>

namespace engine {
class SpriteRenderer;
class RigidBody2D;
}  // namespace engine

namespace zamborra {

// One coin on the field: thrown out of a burst ball, rolls, and once it has lain still for 2 seconds
// blinks for 3.2 seconds and goes back to its pool, unless the tank picks it up first.
class Coin : public engine::Component {
 public:
  static constexpr float kRestTime = 2.0f;
  static constexpr float kBlinkStep = 0.2f;
  static constexpr int kBlinkLoops = 15;

  int value = 1;
  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::RigidBody2D* myRigidbody2D = nullptr;
  float timer = 0.0f;
  bool tweening = false;

  void Awake() override;
  void Update() override;

  void Init(int value);
  void AddForce();
  void KillTween();

  // Lying still: the countdown only runs then, so a coin that still bounces or rolls stays.
  bool Resting() const;

 private:
  void SetAlpha(float alpha);
  float blinkElapsed_ = 0.0f;
};

}  // namespace zamborra
