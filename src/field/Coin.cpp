#include "field/Coin.h"

#include <cmath>

#include <engine/core/Engine.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/RigidBody2D.h>
#include <engine/render/SpriteRenderer.h>

#include "field/CoinManager.h"

namespace zamborra {

namespace {
// Box2D never leaves a body at exactly zero speed while it still touches the floor, and a coin
// rolling along the floor has no vertical speed at all: "still" means both are this small.
constexpr float kStillSpeed = 0.05f;
}  // namespace

void Coin::Awake() {
  spriteRenderer = object().GetComponent<engine::SpriteRenderer>();
  myRigidbody2D = object().GetComponent<engine::RigidBody2D>();
}

void Coin::Init(int v) {
  if (spriteRenderer && CoinManager::Instance)
    spriteRenderer->sprite = CoinManager::Instance->GetSpriteForValue(v);
  value = v;
  timer = kRestTime;
  tweening = false;
}

void Coin::AddForce() {
  auto& random = engine().random();
  const float r = random.Range(0.0f, 100.0f);
  float x = random.Range(10.0f, 50.0f);
  if (r > 50.0f) x = random.Range(-10.0f, -50.0f);
  const float y = random.Range(25.0f, 50.0f);
  if (myRigidbody2D) myRigidbody2D->AddForce({x, y}, engine::ForceMode2D::Impulse);
}

bool Coin::Resting() const {
  if (myRigidbody2D == nullptr) return true;
  const engine::Vector2 v = myRigidbody2D->Velocity();
  return std::fabs(v.y) <= kStillSpeed && std::fabs(v.x) <= kStillSpeed;
}

void Coin::Update() {
  const float dt = time().deltaTime;
  if (tweening) {
    // 15 linear fades of 0.2 s back and forth from opaque (ending clear), then 0.2 s more, then gone.
    blinkElapsed_ += dt;
    const float total = kBlinkStep * static_cast<float>(kBlinkLoops + 1);
    if (blinkElapsed_ >= total) {
      if (CoinManager::Instance) CoinManager::Instance->ReturnCoin(&object(), false);
      return;
    }
    const int loop = static_cast<int>(blinkElapsed_ / kBlinkStep);
    const float phase = blinkElapsed_ / kBlinkStep - static_cast<float>(loop);
    if (loop >= kBlinkLoops)
      SetAlpha(0.0f);
    else
      SetAlpha(loop % 2 == 0 ? 1.0f - phase : phase);
    return;
  }
  if (!Resting()) return;
  timer -= dt;
  if (timer <= 0.0f) {
    tweening = true;
    blinkElapsed_ = 0.0f;
  }
}

void Coin::KillTween() {
  blinkElapsed_ = 0.0f;
  tweening = false;
  if (spriteRenderer) spriteRenderer->color = engine::Color::White();
}

void Coin::SetAlpha(float alpha) {
  if (spriteRenderer) spriteRenderer->color.a = alpha;
}

}  // namespace zamborra
