/*
 * Makes SkeletonAnimation available to the component registry under its scene-file name.
 */
#include <engine/core/ComponentRegistry.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/skeleton/SkeletonComponents.h>

namespace engine {

void RegisterSkeletonComponents(ComponentRegistry& registry) {
  registry.Add<SkeletonAnimation>("SkeletonAnimation");
}

}  // namespace engine
