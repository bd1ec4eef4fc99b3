#pragma once

namespace engine {

class ComponentRegistry;

// Camera, SpriteRenderer, ParticleSystem (and the skeleton drawer) under their type names.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
