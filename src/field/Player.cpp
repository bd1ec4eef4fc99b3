#include "field/Player.h"

#include <algorithm>
#include <cmath>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/Collider2D.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/storage/PreferenceStore.h>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "audio/VibrationsManager.h"
#include "field/BulletManager.h"
#include "field/Coin.h"
#include "field/CoinManager.h"
#include "field/Target.h"
#include "field/WallColliders.h"
#include "game/GameManager.h"
#include "progression/UpgradeManager.h"

namespace zamborra {

namespace {
const std::string kIdle = "idle";
const std::string kGameOver = "gameover";
const std::string kShoot[2] = {"shoot1", "shoot2"};
}  // namespace

void Player::Deserialize(const engine::Fields& f) {
  f.Get("maxBPS", maxBPS);
  f.Get("bulletSpreadDistanceX", bulletSpreadDistanceX);
  f.Get("movementSpeed", movementSpeed);
  f.Get("CannonSoundTimer", CannonSoundTimer);
  f.Refs("partAnimations", partAnimations);
  f.Ref("bulletSpawn", bulletSpawn);
}

void Player::Awake() {
  SingletonBehaviour::Awake();
  if (IsDuplicate()) return;
  targetLayer_ = scene().LayerIndex("Target");
  coinLayer_ = scene().LayerIndex("Coin");
  targetPos = transform().Position();
  timer = 0.0f;
  SetAnimation(false, 0, kIdle, true, 0.0f, false);
  SetFireRate();
  SetFirePower();
}

int Player::UpgradeValue(UpgradeType type) const {
  if (UpgradeManager::Instance) return UpgradeManager::Instance->GetUpgradeValue(type);
  // Created before the upgrade manager: the same stored value it would answer.
  return UpgradeManager::StoredValue(engine::PreferenceStore::Of(engine()), type);
}

void Player::SetFireRate() {
  fireRate = UpgradeValue(UpgradeType::BPS);
}

void Player::SetFirePower() {
  bulletDamage = static_cast<float>(UpgradeValue(UpgradeType::FirePower)) / 100.0f;
}

void Player::SetPosition(engine::Vector3 v) {
  float x = v.x;
  const float lo = WallColliders::bottomLeft.x + kWallMargin;
  const float hi = WallColliders::topRight.x - kWallMargin;
  if (lo <= hi) x = std::clamp(x, lo, hi);  // until the walls are measured there is nothing to keep to
  // The finger's point lies on the camera's far plane; the tank keeps its own depth, or it would glide
  // to the very edge of what is drawn.
  const engine::Vector3 at = transform().Position();
  targetPos = {x, at.y, at.z};
}

void Player::Update() {
  const float dt = time().deltaTime;
  if (!gameOver) Steer(dt);
  Fire(dt);
}

void Player::Steer(float dt) {
  const float t = std::min(dt * movementSpeed, 1.0f);
  transform().SetPosition(engine::Vector3::Lerp(transform().Position(), targetPos, t));
}

engine::Vector3 Player::Muzzle() const {
  return bulletSpawn ? bulletSpawn->transform().Position() : transform().Position();
}

const std::string& Player::ShootAnimation() {
  return kShoot[engine().random().Range(1, 2) - 1];
}

void Player::Fire(float dt) {
  if (!canFire) {
    if (gameOver) return;
    if (!animSet) {
      animSet = true;
      SetAnimation(false, 0, kIdle, true, 0.0f, false);
    }
    timer = 0.0f;  // the next touch fires at once
    return;
  }
  // A rate of 0 would never let the timer run out again.
  if (maxBPS <= 0 || fireRate <= 0) return;
  // A timer at 0 (a fresh touch) fires at once; only a running wait has an overshoot to carry.
  if (timer > 0.0f) {
    timer -= dt;
    if (timer > 0.0f) return;
  }

  animSet = false;
  // The ratio of the previous volley: the first volley after a change still uses the old one.
  int count = static_cast<int>(std::floor(avarageFireRateClamped));
  if (fireRate > maxBPS) {
    SetAnimation(true, 0, ShootAnimation(), false, 0.0f, true);
    avarageFireRateClamped = static_cast<float>(fireRate) / static_cast<float>(maxBPS);
    bulletAvarageRest += avarageFireRateClamped - std::floor(avarageFireRateClamped);
    if (bulletAvarageRest > 1.0f) {
      bulletAvarageRest -= 1.0f;
      count += 1;
    }
    count = std::min(count, kMaxVolley);
    const float d = bulletSpreadDistanceX;
    const engine::Vector3 muzzle = Muzzle();
    if (BulletManager::Instance)
      for (int i = 0; i < count; ++i)
        BulletManager::Instance->GetBullet(
            bulletDamage, muzzle, static_cast<float>(i) * d - d * static_cast<float>(count - 1) * 0.5f);
  } else {
    // At low rates each shot restarts the animation; from 9 on it would never finish, so it queues.
    SetAnimation(fireRate >= 9, 0, ShootAnimation(), false, 0.0f, false);
    if (BulletManager::Instance) BulletManager::Instance->GetBullet(bulletDamage, Muzzle(), 0.0f);
    count = 1;
  }
  BulletFired.Raise(count);
  PlayCannonSound();
  // What this frame overshot is carried, so the average rate is the bought one at any frame rate; a
  // long hitch is not made up with a burst.
  timer = std::max(timer + 1.0f / static_cast<float>(std::min(maxBPS, fireRate)), 0.0f);
}

void Player::PlayCannonSound() {
  SoundManager* sound = SoundManager::Instance;
  if (sound == nullptr) return;
  if (fireRate <= 49)
    sound->Play(Sounds::Cannon);
  else
    sound->Play(Sounds::Cannon, CannonSoundTimer);
}

void Player::OnTriggerEnter2D(const engine::Collider2D& other) {
  engine::SceneObject& o = other.object();
  // A ball or coin that went back to its pool earlier in the same step no longer counts.
  if (!o.activeInHierarchy()) return;
  if (o.layer == targetLayer_ && !invincible && GameManager::Instance &&
      GameManager::Instance->currentState == GameState::Playing) {
    // Anything on the balls' layer ends the level, as a ball would; a ball also blinks its label.
    BlinkTouchedBall(o);
    GameManager::Instance->GameOver();
    GameOver();
  }
  if (o.layer == coinLayer_) {
    auto* coin = o.GetComponent<Coin>();
    if (coin == nullptr || CoinManager::Instance == nullptr || !CoinManager::Instance->IsOnField(&o)) return;
    const int value = coin->value;
    if (CoinCollected.HasSubscribers()) CoinCollected.Raise(value);
    if (GameManager::Instance) GameManager::Instance->CollectCoin(value);
    CoinManager::Instance->ReturnCoin(&o, true);
  }
}

void Player::BlinkTouchedBall(engine::SceneObject& o) {
  for (engine::SceneObject* p = &o; p != nullptr; p = p->Parent())
    if (auto* target = p->GetComponent<Target>()) {
      target->BlinkLabel();
      return;
    }
}

void Player::GameOver() {
  if (VibrationsManager::Instance) VibrationsManager::Instance->Vibrate(engine::HapticType::Warning);
  if (SoundManager::Instance) SoundManager::Instance->Play(Sounds::GameOver);
  bulletAvarageRest = 0.0f;
  gameOver = true;
  SetAnimation(false, 0, kGameOver, false, 0.0f, false);
  SetAnimation(true, 0, kGameOver, false, 0.0f, false);
  SetAnimation(true, 0, kGameOver, false, 0.0f, false);
  SetAnimation(true, 0, kIdle, true, 0.0f, false);
}

void Player::Retry(bool setInvincibleForXSeconds) {
  gameOver = false;
  if (!setInvincibleForXSeconds) return;
  invincible = true;
  SetAnimationColor({1.0f, 1.0f, 1.0f, 0.5f});
  Invincible(kInvincibleSeconds);
  if (SoundManager::Instance) SoundManager::Instance->Play(Sounds::GameplaySong, true);
}

void Player::Invincible(float forSeconds) {
  // A second continue restarts the wait instead of ending the first one early.
  if (invincibleRoutine_ != 0) StopRoutine(invincibleRoutine_);
  invincibleRoutine_ = StartRoutine(forSeconds, [this] {
    invincibleRoutine_ = 0;
    SetAnimationColor(engine::Color::White());
    invincible = false;
  });
}

void Player::SetAnimation(bool add, int track, const std::string& name, bool loop, float delay,
                          bool overrideAnim) {
  for (engine::SkeletonAnimation* part : partAnimations) {
    if (part == nullptr) continue;
    if (!add || (overrideAnim && part->CurrentAnimationName(track) != name))
      part->SetAnimation(track, name, loop);
    else
      part->AddAnimation(track, name, loop, delay);
  }
}

void Player::SetAnimationColor(engine::Color color) {
  for (engine::SkeletonAnimation* part : partAnimations)
    if (part) part->SetColor(color);
}

}  // namespace zamborra
