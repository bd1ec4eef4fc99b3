#pragma once

#include <engine/core/Vector2.h>

namespace engine {

class SceneObject;

// What the UI event routing tells its handlers about the primary pointer. Positions in screen pixels.
struct PointerEvent {
  Vector2 position{};
  Vector2 pressPosition{};
  Vector2 delta{};                     // since the previous event of this press
  SceneObject* pressTarget = nullptr;  // the object that took the press, if any
  float unscaledTime = 0.0f;
};

}  // namespace engine
