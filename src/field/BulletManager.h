#pragma once

#include <vector>

#include <engine/core/Component.h>
#include <engine/core/Prefab.h>
#include <engine/core/Vector3.h>

#include "base/SingletonBehaviour.h"
#include "field/ObjectPool.h"

namespace engine {
class SceneObject;
}

namespace zamborra {

// The pool of bullets: at high fire rates dozens are in flight, so they are made once and reused.
class BulletManager : public SingletonBehaviour<BulletManager> {
  // Declared first: the public lists below refer into it.
  ObjectPool pool_{"Bullet_", ObjectPool::Removal::Swap, ObjectPool::Removal::Swap};

 public:
  static constexpr int kPoolSize = 100;

  engine::Prefab bulletPrefab;
  std::vector<engine::SceneObject*>& availableBullets = pool_.available;
  std::vector<engine::SceneObject*>& activeBullets = pool_.active;
  // Seconds before the bullets of a volley move apart.
  float bulletSpreadAfter = 0.05f;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;

  // Fires a bullet of `bulletDamage` from `position`; a non-zero `xPos` fans it out sideways by that much.
  engine::SceneObject* GetBullet(float bulletDamage, engine::Vector3 position, float xPos);
  // A bullet that is not in flight (already returned) is left alone.
  void ReturnBullet(engine::SceneObject* bullet);

  // The most objects ever out of the pool at once (the pool only grows past its start size to this).
  int MostInUse() const { return pool_.MostInUse(); }

 private:
  engine::SceneObject& MakeBullet();
};

}  // namespace zamborra
