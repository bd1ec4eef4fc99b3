#pragma once

#include <string>
#include <vector>

#include <engine/core/Component.h>

namespace engine {
class SceneObject;
}

namespace zamborra {

namespace parallax {
// One background layer that drifts against the tank.
struct Item {
  engine::SceneObject* obj = nullptr;
  float movementPercentage = 0.0f;
  float speed = 1.0f;
};
}  // namespace parallax

// Moves background layers the other way when the tank moves, and lets them catch up smoothly.
// Authored: "parallaxLayers": [{"obj": "Background/Skyline0", "movementPercentage": 0.1, "speed": 2}, ...]
class Parallax : public engine::Component {
 public:
  std::vector<parallax::Item> parallaxLayers;
  std::vector<float> offset;

  void Deserialize(const engine::Fields& f) override;
  void Start() override;
  void Update() override;

  void MoveParallaxItems();

 private:
  std::vector<std::string> paths_;
};

}  // namespace zamborra
