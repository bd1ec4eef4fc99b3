/*
 * Adds the four rendering component types to the registry it is given, each under a string equal
 * to its class name; a further type needs its own line.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add<Camera>("Camera");
  registry.Add<SpriteRenderer>("SpriteRenderer");
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<SkeletonRenderer>("SkeletonRenderer");
}

}  // namespace engine
