#pragma once

#include <engine/core/Component.h>

namespace engine {
class BoxCollider2D;
class RectTransform;
}  // namespace engine

namespace zamborra {

// Makes the floor strip of the screen meet the floor collider, whatever the screen's shape: the
// strip's rectangle is made as tall as it must be for its top edge, at anchored y 0 (its place during
// play), to lie on the collider's top edge. The floor picture hangs from that edge, so balls bounce,
// coins rest and the tank stands exactly on the drawn floor. The strip's anchored y stays free for the
// menus to move it. The picture (optional), hung from the strip's top, is lengthened where the strip
// grew taller than it, so that no gap opens between the floor and the bottom of the screen.
// Authored: {"type": "FloorFit", "floor": "Canvas/Floor", "floorImage": "Canvas/Floor/FloorImage",
//            "floorCollider": "Walls/WallBottom"}
class FloorFit : public engine::Component {
 public:
  // After the camera fit and the walls (WallColliders puts the floor collider in place).
  static constexpr int kExecutionOrder = -700;

  engine::RectTransform* floor = nullptr;
  engine::RectTransform* floorImage = nullptr;
  engine::BoxCollider2D* floorCollider = nullptr;

  void Deserialize(const engine::Fields& f) override;
  void Start() override;

  // Sizes the strip; false (with a log line) when it cannot be measured.
  bool Fit();
};

}  // namespace zamborra
