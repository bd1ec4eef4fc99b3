#pragma once

#include <vector>

#include <engine/core/Prefab.h>

#include "base/SingletonBehaviour.h"
#include "field/ObjectPool.h"

namespace engine {
class SceneObject;
}

namespace zamborra {

// The pool of floating text labels: the hit points on the balls and the "+N" of collected coins.
class LabelManager : public SingletonBehaviour<LabelManager> {
  // Declared first: the public lists below refer into it.
  ObjectPool pool_{"Label_", ObjectPool::Removal::Swap, ObjectPool::Removal::Shift};

 public:
  static constexpr int kPoolSize = 20;

  engine::Prefab labelPrefab;
  std::vector<engine::SceneObject*>& availableLabels = pool_.available;
  std::vector<engine::SceneObject*>& activeLabels = pool_.active;
  engine::SceneObject* worldCanvas = nullptr;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;

  // A label off the pool, still inactive: the caller places and activates it.
  engine::SceneObject* GetLabel();
  // Back to the pool, reset to unrotated, scale 1, black at alpha 0.6. A label that is not out of the
  // pool (returned twice, or never taken) is left alone.
  void ReturnLabel(engine::SceneObject* label);

  // The most objects ever out of the pool at once (the pool only grows past its start size to this).
  int MostInUse() const { return pool_.MostInUse(); }

 private:
  engine::SceneObject& MakeLabel();
  static void ResetText(engine::SceneObject& label);
};

}  // namespace zamborra
