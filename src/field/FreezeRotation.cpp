#include "field/FreezeRotation.h"

#include <engine/core/Transform.h>

namespace zamborra {

// Late, so it also undoes what physics and tweens turned this frame.
void FreezeRotation::LateUpdate() {
  transform().SetRotation(0.0f);
}

}  // namespace zamborra
