#include "field/BulletManager.h"

#include <algorithm>
#include <string>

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
  availableBullets.reserve(kPoolSize * 2);
  activeBullets.reserve(kPoolSize * 2);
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
  availableBullets.push_back(&bullet);
  bullet.SetName("Bullet_" + std::to_string(availableBullets.size()));
  return bullet;
}

engine::SceneObject* BulletManager::GetBullet(float bulletDamage, engine::Vector3 position, float xPos) {
  Fill();
  if (availableBullets.empty()) CreateBullet();
  const int last = static_cast<int>(availableBullets.size()) - 1;
  const int pick = engine().random().Range(0, last);
  engine::SceneObject* bullet = availableBullets[pick];
  availableBullets[pick] = availableBullets[last];
  availableBullets.pop_back();

  auto* b = bullet->GetComponent<Bullet>();
  if (b) b->damage = bulletDamage;
  activeBullets.push_back(bullet);
  mostInUse_ = std::max(mostInUse_, static_cast<int>(activeBullets.size()));
  bullet->SetActive(true);  // takes its colours
  bullet->transform().SetPosition(position);
  if (b) b->MoveToPosition(xPos);
  return bullet;
}

void BulletManager::ReturnBullet(engine::SceneObject* bullet) {
  auto it = std::find(activeBullets.begin(), activeBullets.end(), bullet);
  if (it == activeBullets.end()) return;
  // Swap-remove: the order of bullets in flight means nothing.
  *it = activeBullets.back();
  activeBullets.pop_back();
  if (auto* b = bullet->GetComponent<Bullet>()) b->KillTween();
  bullet->SetActive(false);
  availableBullets.push_back(bullet);
}

}  // namespace zamborra
