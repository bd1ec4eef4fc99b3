#pragma once

#include <engine/core/Component.h>
#include <engine/core/Vector3.h>

namespace engine {
class SceneObject;
}

namespace zamborra {

// Closes the play field: side walls and ceiling on the camera's view edges, the floor at a fixed
// height. Publishes the view's corners, from which the field's other measures are taken.
class WallColliders : public engine::Component {
 public:
  // After the camera fit (AspectRatioCheck), before everything that reads the corners.
  static constexpr int kExecutionOrder = -800;

  static inline engine::Vector3 bottomLeft{};
  static inline engine::Vector3 topRight{};

  engine::SceneObject* bottom = nullptr;
  engine::SceneObject* right = nullptr;
  engine::SceneObject* left = nullptr;
  engine::SceneObject* ceiling = nullptr;
  engine::Vector3 _bottomLeft{};
  engine::Vector3 _topRight{};
  float floorLevel = -4.0f;

  void Deserialize(const engine::Fields& f) override;
  void Start() override;

  void PositionWalls();
};

}  // namespace zamborra
