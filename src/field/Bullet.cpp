/*
 * Moves a bullet by hand each frame: first the sideways fan-out, then the upward step, then either
 * the return at the top of the field or a ray that looks for a hit. A used-up bullet goes back
 * through BulletManager, which deactivates the object for its next shot. State from one flight
 * must therefore be reset on return or overwritten on the next take.
 */
#include "field/Bullet.h"

#include <algorithm>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/Collider2D.h>
#include <engine/physics/LayerMask.h>
#include <engine/physics/Physics2D.h>
#include <engine/render/SpriteRenderer.h>

#include "field/BulletManager.h"
#include "field/Target.h"
#include "field/TargetManager.h"
#include "progression/CustomizationManager.h"

namespace zamborra {

void Bullet::Deserialize(const engine::Fields& f) {
  engine::LayerMask::Read(f, "layersToCheckHits", object().scene(), layersToCheckHits);
  f.Get("speed", speed);
  f.Get("topColors", topColors);
  f.Get("bottomColors", bottomColors);
  f.Ref("top", top);
  f.Ref("bottom", bottom);
}

void Bullet::Awake() {
  ceilingLayer_ = scene().LayerIndex("Ceiling");
}

void Bullet::OnEnable() {
  // BulletManager activates a bullet on every take, so a newly chosen skyline shows from the next
  // shot on.
  SetColor();
}

void Bullet::SetColor() {
  if (top && !topColors.empty()) top->color = topColors[0];
  if (bottom && !bottomColors.empty()) {
    const int last = static_cast<int>(bottomColors.size()) - 1;
    // The clamp covers a list shorter than the catalogue: with three colours, skyline 7 uses the
    // third.
    bottom->color = bottomColors[std::clamp(CurrentSkyline(), 0, last)];
  }
}

int Bullet::CurrentSkyline() const {
  return CustomizationManager::Instance ? CustomizationManager::Instance->currSkyline : 0;
}

void Bullet::Update() {
  const float dt = time().deltaTime;
  Spread(dt);
  engine::Vector3 p = transform().Position();
  // At speed 20 the cap takes hold once a frame lasts longer than 0.05 s.
  p.y += std::min(dt * speed, 1.0f);  // at most one unit a frame
  transform().SetPosition(p);
  if (p.y > kTopOfField) {
    // Gone through the top; a bullet back in its pool hits nothing more.
    if (BulletManager::Instance) BulletManager::Instance->ReturnBullet(&object());
    return;
  }
  CastRay();
}

bool Bullet::CastRay() {
  const engine::Vector3 p = transform().Position();
  const float a = transform().Rotation() * engine::Mathf::kDeg2Rad;
  // Rotation 0 gives (0, 1), and 90 degrees gives (-1, 0).
  const engine::Vector2 up{-std::sin(a), std::cos(a)};
  const engine::RaycastHit2D hit =
      engine::Physics2D::Raycast(scene(), p.xy(), up, kRayLength, layersToCheckHits);
  if (!hit) return false;
  engine::SceneObject* other = hit.object();
  if (other == nullptr) return false;
  if (HitTarget(*other, hit.point)) {
    if (BulletManager::Instance) BulletManager::Instance->ReturnBullet(&object());
    return true;
  }
  if (other->layer == ceilingLayer_) {
    if (HitCeiling.HasSubscribers()) HitCeiling.Raise();
    Burst(p);
    if (BulletManager::Instance) BulletManager::Instance->ReturnBullet(&object());
    return true;
  }
  return false;  // another layer of the mask: fly on
}

bool Bullet::HitTarget(engine::SceneObject& other, engine::Vector2 point) {
  // The collider may sit on a child of the ball, so the search climbs from the object hit to the
  // nearest ancestor with a Target.
  for (engine::SceneObject* p = &other; p != nullptr; p = p->Parent())
    if (auto* target = p->GetComponent<Target>()) {
      target->ReduceHP(damage, point);
      return true;
    }
  return false;
}

void Bullet::Burst(engine::Vector3 position) {
  if (TargetManager::Instance) TargetManager::Instance->GetExplosion(position, engine::Vector3::One(), true);
}

void Bullet::MoveToPosition(float pos) {
  // Zero leaves the fan-out state alone; a reused bullet flies straight because KillTween cleared
  // it on return.
  if (pos == 0.0f) return;
  spreading_ = true;
  // The bullet must already stand at its firing position, since the fan-out is measured from this
  // x.
  spreadFromX_ = transform().Position().x;
  spreadBy_ = pos;
  spreadDelay_ = BulletManager::Instance ? BulletManager::Instance->bulletSpreadAfter : 0.0f;
  spreadElapsed_ = 0.0f;
}

void Bullet::KillTween() {
  spreading_ = false;
}

void Bullet::Spread(float dt) {
  if (!spreading_) return;
  spreadElapsed_ += dt;
  // With a delay of 0.05 s, t is 0.5 at 0.125 s, and the bullet has covered half of spreadBy_.
  const float t = (spreadElapsed_ - spreadDelay_) / kSpreadTime;
  if (t <= 0.0f) return;
  engine::Vector3 p = transform().Position();
  p.x = spreadFromX_ + spreadBy_ * std::min(t, 1.0f);
  transform().SetPosition(p);
  if (t >= 1.0f) spreading_ = false;
}

}  // namespace zamborra
