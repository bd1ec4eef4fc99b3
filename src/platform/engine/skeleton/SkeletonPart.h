#pragma once

#include <string>

#include <engine/core/Color.h>
#include <engine/core/Vector2.h>

namespace engine {

// One drawn piece of a skeleton's current pose, in the skeleton's local units (1 unit = 100 reference
// pixels), tint applied. The renderer places it under the skeleton object's transform.
struct SkeletonPart {
  std::string sprite;  // empty: nothing to draw for this part
  Vector2 position;
  float rotation = 0;  // degrees, counter-clockwise
  Vector2 scale{1, 1};
  Color color;
};

}  // namespace engine
