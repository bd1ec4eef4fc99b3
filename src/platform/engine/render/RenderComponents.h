#pragma once

namespace engine {

class ComponentRegistry;

// Camera, SpriteRenderer, ParticleSystem and SkeletonRenderer under their type names.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
