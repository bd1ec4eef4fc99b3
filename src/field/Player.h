#pragma once

#include <string>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Component.h>
#include <engine/core/Event.h>
#include <engine/core/Routines.h>
#include <engine/core/Vector3.h>

#include "base/SingletonBehaviour.h"
#include "progression/UpgradeType.h"

namespace engine {
class SceneObject;
class SkeletonAnimation;
}  // namespace engine

namespace zamborra {

// The tank: glides after the finger, fires while allowed to, fans shots out into volleys above the
// cannon's top rate, loses the level when a ball touches it and picks up the coins it touches.
class Player : public SingletonBehaviour<Player> {
 public:
  static inline engine::Event<int> CoinCollected;
  static inline engine::Event<int> BulletFired;
  static constexpr float kInvincibleSeconds = 2.5f;
  // How near the walls the tank's middle may go: half its tracks (2.4 units wide) and the squash of a
  // shot, so the whole tank stays on screen.
  static constexpr float kWallMargin = 1.3f;
  // The most bullets of one volley: already far wider than the field, and a fire rate near the
  // upgrade's last step would otherwise fire a million at once.
  static constexpr int kMaxVolley = 64;

  int maxBPS = 10;
  int fireRate = 3;
  float bulletSpreadDistanceX = 0.35f;
  // Bullets per volley, fireRate / maxBPS, updated only while fireRate is above maxBPS. A rate of
  // 25 with a maximum of 10 gives 2.5.
  float avarageFireRateClamped = 0.0f;
  // Sums the fractions of bullets not yet fired; above 1 it adds a bullet to the volley. At 2.5
  // the volleys settle into 2 and 3 in turn.
  float bulletAvarageRest = 0.0f;
  float bulletDamage = 1.0f;
  float movementSpeed = 10.0f;
  std::vector<engine::SkeletonAnimation*> partAnimations;
  engine::SceneObject* bulletSpawn = nullptr;
  bool canFire = false;
  engine::Vector3 targetPos{};
  // Seconds until the next volley; 0 fires at once.
  float timer = 0.0f;
  float CannonSoundTimer = 0.08f;
  bool animSet = false;
  bool invincible = false;
  bool gameOver = false;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(const engine::Collider2D& other) override;

  void SetPosition(engine::Vector3 v);
  void SetFireRate();
  void SetFirePower();
  // With `add` the animation queues behind the current one, unless `overrideAnim` is set and
  // another is playing, which it then replaces.
  void SetAnimation(bool add, int track, const std::string& name, bool loop, float delay, bool overrideAnim);
  void SetAnimationColor(engine::Color color);
  void GameOver();
  void Retry(bool setInvincibleForXSeconds);
  void Invincible(float forSeconds);

 private:
  void Steer(float dt);
  void BlinkTouchedBall(engine::SceneObject& o);
  void Fire(float dt);
  const std::string& ShootAnimation();
  engine::Vector3 Muzzle() const;
  void PlayCannonSound();
  int UpgradeValue(UpgradeType type) const;

  // 0 while no wait is running.
  engine::RoutineId invincibleRoutine_ = 0;
  int targetLayer_ = -1;
  int coinLayer_ = -1;
};

}  // namespace zamborra
