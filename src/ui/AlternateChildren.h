#pragma once

#include <engine/core/Component.h>

namespace engine {
class SceneObject;
}

namespace zamborra {

// Swaps two child objects every `speed` seconds: each one shown in the scene is hidden and each one
// hidden is shown, so with one shown at start the two take turns.
class AlternateChildren : public engine::Component {
 public:
  float speed = 1.0f;
  engine::SceneObject* child1 = nullptr;
  engine::SceneObject* child2 = nullptr;

  void Deserialize(const engine::Fields& f) override;
  void Start() override;

 private:
  void Swap();
  void Schedule();
};

}  // namespace zamborra
