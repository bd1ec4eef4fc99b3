/*
 * Lends out bullets and takes them back, keeping them as inactive children between shots.
 * GetBullet prepares a pooled bullet and starts its fan-out; ReturnBullet undoes that, and Bullet
 * calls it on a hit or at the top of the field.
 */
#include "field/BulletManager.h"

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>

#include "field/Bullet.h"

namespace zamborra {

void BulletManager::Deserialize(const engine::Fields& f) {
  f.Template("bulletPrefab", bulletPrefab);
  f.Get("bulletSpreadAfter", bulletSpreadAfter);
}

void BulletManager::Awake() {
  SingletonBehaviour::Awake();
  // A duplicate is about to be destroyed, so it gets no maker and Start fills no pool for it.
  if (IsDuplicate()) return;
  pool_.Reserve(kPoolSize * 2);
  pool_.SetMaker([this]() -> engine::SceneObject& { return MakeBullet(); });
}

void BulletManager::Start() {
  if (!IsDuplicate()) pool_.Fill(kPoolSize);
}

engine::SceneObject& BulletManager::MakeBullet() {
  engine::SceneObject& bullet = ObjectPool::Instantiate(scene(), bulletPrefab, &object(), "Bullet");
  bullet.transform().SetPosition({});
  bullet.transform().SetRotation(0.0f);
  return bullet;
}

engine::SceneObject* BulletManager::GetBullet(float bulletDamage, engine::Vector3 position, float xPos) {
  pool_.Fill(kPoolSize);
  engine::SceneObject* bullet = pool_.Take(engine().random());
  auto* b = bullet->GetComponent<Bullet>();
  if (b) b->damage = bulletDamage;
  bullet->SetActive(true);  // takes its colours
  bullet->transform().SetPosition(position);
  // Comes after SetPosition, because the fan-out starts from the bullet's current x.
  if (b) b->MoveToPosition(xPos);
  return bullet;
}

void BulletManager::ReturnBullet(engine::SceneObject* bullet) {
  if (!pool_.GiveBack(bullet)) return;
  if (auto* b = bullet->GetComponent<Bullet>()) b->KillTween();
  bullet->SetActive(false);
}

}  // namespace zamborra
