#include "field/BulletManager.h"

#include "field/Bullet.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace zamborra {

void BulletManager::Deserialize(const engine::Fields& f) {
  f.Template("bulletPrefab", bulletPrefab);
  f.Get("bulletSpreadAfter", bulletSpreadAfter);
}

void BulletManager::Awake() {
  if (Instance != nullptr && Instance != this) {
    scene().Destroy(&object());
    return;
  }
  Instance = this;
  pool_.Reserve(kPoolSize * 2);
}

void BulletManager::Start() {
  if (Instance == this) Fill();
}

void BulletManager::Fill() {
  // Also on a request that comes before this component's Start, so the pool keeps its numbering.
  if (filled_) return;
  filled_ = true;
  for (int i = 0; i < kPoolSize; ++i) CreateBullet();
}

void BulletManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

engine::SceneObject& BulletManager::CreateBullet() {
  engine::SceneObject& bullet =
      bulletPrefab ? scene().Instantiate(bulletPrefab, &object()) : scene().CreateObject("Bullet", &object());
  bullet.SetActive(false);
  bullet.transform().SetPosition({});
  bullet.transform().SetRotation(0.0f);
  pool_.Add(bullet);
  return bullet;
}

engine::SceneObject* BulletManager::GetBullet(float bulletDamage, engine::Vector3 position, float xPos) {
  Fill();
  if (availableBullets.empty()) CreateBullet();
  engine::SceneObject* bullet = pool_.Take(engine().random());
  auto* b = bullet->GetComponent<Bullet>();
  if (b) b->damage = bulletDamage;
  bullet->SetActive(true);  // takes its colours
  bullet->transform().SetPosition(position);
  if (b) b->MoveToPosition(xPos);
  return bullet;
}

void BulletManager::ReturnBullet(engine::SceneObject* bullet) {
  if (!pool_.GiveBack(bullet)) return;
  if (auto* b = bullet->GetComponent<Bullet>()) b->KillTween();
  bullet->SetActive(false);
}

}  // namespace zamborra
