#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Component.h>
#include <engine/core/Event.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>
#include <engine/physics/LayerMask.h>

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace zamborra {

// One shot: flies straight up and looks ahead with a short ray instead of physics contacts; the first
// ball the ray meets takes the damage, the ceiling (when present) bursts it.
class Bullet : public engine::Component {
 public:
  static inline engine::Event<> HitCeiling;
  static constexpr float kRayLength = 0.5f;
  static constexpr float kTopOfField = 30.0f;
  static constexpr float kSpreadTime = 0.15f;

  engine::LayerMask layersToCheckHits;  // authored as layer names
  float speed = 20.0f;
  float damage = 1.0f;
  std::vector<engine::Color> topColors;
  std::vector<engine::Color> bottomColors;  // one per skyline
  engine::SpriteRenderer* top = nullptr;
  engine::SpriteRenderer* bottom = nullptr;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void SetColor();
  // Answers whether the bullet was used up (it hit a ball or the ceiling).
  bool CastRay();
  void MoveToPosition(float pos);
  void KillTween();

 private:
  int CurrentSkyline() const;
  bool HitTarget(engine::SceneObject& other, engine::Vector2 point);
  void Burst(engine::Vector3 position);
  void Spread(float dt);

  int ceilingLayer_ = -1;
  // The sideways fan-out of a volley: `spreadBy_` units over kSpreadTime after `spreadDelay_`.
  bool spreading_ = false;
  float spreadFromX_ = 0.0f;
  float spreadBy_ = 0.0f;
  float spreadDelay_ = 0.0f;
  float spreadElapsed_ = 0.0f;
};

}  // namespace zamborra
