#pragma once

#include <engine/core/Component.h>

namespace zamborra {

// Keeps its object unrotated in the world, whatever its parents do (the glow under a spinning ball).
class FreezeRotation : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace zamborra
