#pragma once

#include <engine/core/Component.h>

namespace engine {

// Turns its object steadily on real time: a loading spinner that keeps going while time is stopped.
//
// Authored: {"type": "LoadingIndicator", "degreesPerSecond": -270}
class LoadingIndicator : public Component {
 public:
  float degreesPerSecond = -270.0f;  // negative turns clockwise

  void Deserialize(const Fields& f) override;
  void Update() override;
};

}  // namespace engine
