#pragma once

#include <optional>
#include <vector>

#include <engine/core/Event.h>
#include <engine/core/Prefab.h>
#include <engine/core/Vector3.h>

#include "base/SingletonBehaviour.h"
#include "base/TargetSize.h"
#include "base/TargetSizeHPPair.h"
#include "field/ObjectPool.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace zamborra {

class Target;

// Owns the pools of targets and of burst effects, releases targets at the side spawn points, places
// split halves, keeps the hit points on the field and the drawing order of every target.
class TargetManager : public SingletonBehaviour<TargetManager> {
  // Declared first: the public lists below refer into them. Shift keeps both lists in the order
  // objects came and went, which the drawing order and the random picks of replays rely on.
  ObjectPool targets_{"Target_", ObjectPool::Removal::Shift, ObjectPool::Removal::Shift};
  ObjectPool effects_{"Explosion_", ObjectPool::Removal::Shift, ObjectPool::Removal::Shift};

 public:
  static constexpr int kPoolSize = 15;
  static constexpr float kSplitMargin = 2.5f;
  static constexpr float kCeilingEffectWindow = 0.1f;
  static constexpr float kFreezeSeconds = 0.5f;
  // Highest base order a target may get: its top layer (s + 3) stays inside the renderer's 16-bit range.
  static constexpr int kMaxSortingOrder = 32767 - 3;

  engine::Prefab targetPrefab;
  std::vector<engine::SceneObject*>& availableTargets = targets_.available;
  std::vector<engine::SceneObject*>& activeTargets = targets_.active;
  int pointsInPlay = 0;
  engine::Prefab explosionPrefab;
  std::vector<engine::SceneObject*>& availableExplosions = effects_.available;
  std::vector<engine::SceneObject*>& activeExplosions = effects_.active;
  engine::SceneObject* spawnPointLeftHigh = nullptr;
  engine::SceneObject* spawnPointLeftLow = nullptr;
  engine::SceneObject* spawnPointRightHigh = nullptr;
  engine::SceneObject* spawnPointRightLow = nullptr;
  float explosionSpawnTimer = 0.1f;
  int prevSortingOrder = 0;
  // How long an effect without a skeleton stays out before it goes back to its pool.
  float effectSeconds = 0.5f;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void SpawnTarget(const TargetSizeHPPair& pair);
  void SpawnMultipleAtPosition(engine::Vector3 position, TargetSize size, int hp, int amountOfTargets);
  engine::SceneObject* GetTarget(int hp, TargetSize size, std::optional<engine::Vector3> position,
                                 bool leftRight, bool hardSet);
  void ReturnTarget(engine::SceneObject* target);
  int GetActiveTargetCount() const { return static_cast<int>(activeTargets.size()); }
  int GetCurrentPoints() const { return pointsInPlay; }
  engine::SceneObject* GetExplosion(engine::Vector3 position, engine::Vector3 scale, bool ceilingHit);
  engine::SceneObject* GetBounce(engine::Vector3 position, engine::Vector3 scale);
  void ReturnExplosion(engine::SceneObject* explosion);
  void GameOver();
  void Retry();

  bool IsOnField(const engine::SceneObject* target) const;

 private:
  engine::SceneObject& MakeTarget();
  engine::SceneObject& MakeExplosion();
  engine::SceneObject* PlayEffect(engine::Vector3 position, engine::Vector3 scale,
                                  const char* animationPrefix);
  int NextSortingOrder();
  // Effects are skeletal animations: tint, play once, hand back when done.
  void PlayEffectAnimation(engine::SceneObject& effect, const char* animationPrefix);

  std::vector<engine::SceneObject*> scratch_;
  std::vector<engine::Subscription> effectDone_;
  std::vector<engine::SpriteRenderer*> scratchSprites_;
};

}  // namespace zamborra
