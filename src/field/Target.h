#pragma once

#include <cstdint>
#include <string>

#include <engine/core/Component.h>
#include <engine/core/Event.h>
#include <engine/core/Routines.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>

#include "base/TargetSize.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class RigidBody2D;
class Text;
class Canvas;
}  // namespace engine

namespace zamborra {

class TargetParticles;

// One numbered ball: slides in from a side, falls, bounces at its size's speed, keeps a sideways
// speed of 4, loses hit points to bullets, splits in two or bursts into coins.
// The object carries the Target and the body; the ball (sprite and collider) is a child scaled by size.
class Target : public engine::Component {
 public:
  // A ball asks for the camera to shake (seconds); the screen effects listen.
  static inline engine::Event<float> CameraShakeRequested;

  static inline engine::Event<> Destroyed;

  static constexpr float kSideSpeed = 4.0f;
  static constexpr float kGravityScale = 1.5f;
  // A bullet's hit turns the ball this far towards white, easing back to its colour in this time.
  static constexpr float kFlashWhiteness = 0.6f;
  static constexpr float kFlashSeconds = 0.12f;

  TargetSize size = TargetSize::Small;
  float hp = 0.0f;
  int startHP = 0;
  TargetParticles* targetParticles = nullptr;
  float maxAngularVel = 360.0f;
  engine::SpriteRenderer* sprite = nullptr;
  engine::SpriteRenderer* glowSprite = nullptr;
  engine::SpriteRenderer* shineSprite = nullptr;
  engine::SpriteRenderer* christmasThingie = nullptr;
  engine::RigidBody2D* myRigidbody2D = nullptr;
  engine::SceneObject* label = nullptr;
  engine::Text* labelText = nullptr;
  float xVel = 0.0f;
  bool splitTarget = false;
  bool bouncedOnce = false;
  int sortingOrder = 0;
  bool frozen = false;
  engine::Vector2 prevVel{};
  float prevAngularVel = 0.0f;

  // The values of one size (table of the field's design).
  struct SizeValues {
    float ballScale;
    float decorationScale;
    float labelScale;  // 0: the label keeps the 1 it has from its pool
    float bounceSpeed;
    float explosionScale;
    float slideInset;
    float slideTime;
    const char* floorSound;
    float floorShake;  // 0: none
  };
  static const SizeValues& ValuesFor(TargetSize size);

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  void SetPositionAndVelocity(engine::Vector3 position, TargetSize size, bool leftRight, bool split);
  void Init(int hp, TargetSize size, int sortingOrder);
  void ReduceHP(float damage, engine::Vector3 hitPos);
  void Split();
  void RemoveFromPlay();
  void Bounce();
  engine::Vector2 ExplosionSize() const;
  void Freeze(float time);
  void Unfreeze();
  void BlinkLabel();

  // Redraws the ball's layers from base order s (TargetManager renumbers the field in long levels).
  void SetSortingOrder(int s);
  // The object the decoration hangs from (scaled by size), if the ball has one.
  engine::SceneObject* DecorationParent() const;

 private:
  void ApplyColor();
  void SetLabelText();
  void Flash();
  void EndSlideIn();

  std::string wobbleId_;  // "scaleWobble" and this ball's number
  engine::Canvas* labelCanvas_ = nullptr;
  engine::RoutineId unfreezeRoutine_ = 0;
  int floorLayer_ = -1;
  bool sliding_ = false;
};

}  // namespace zamborra
