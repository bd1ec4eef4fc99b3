/*
 * Makes the skeletal animation component available to scenes by adding it to the given registry.
 */
#include "platform/skeleton/SkeletonComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace engine {

void RegisterSkeletonComponents(ComponentRegistry& registry) {
  registry.Add<SkeletonAnimation>("SkeletonAnimation");
}

}  // namespace engine
