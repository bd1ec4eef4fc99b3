/*
 * Ties each render component type to the name it is registered under. Renaming a string here
 * changes the name under which the registry knows that type.
 */
#include <engine/core/ComponentRegistry.h>
#include <engine/render/Camera.h>
#include <engine/render/ParticleSystem.h>
#include <engine/render/RenderComponents.h>
#include <engine/render/SkeletonRenderer.h>
#include <engine/render/SpriteRenderer.h>

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add<Camera>("Camera");
  registry.Add<SpriteRenderer>("SpriteRenderer");
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<SkeletonRenderer>("SkeletonRenderer");
}

}  // namespace engine
