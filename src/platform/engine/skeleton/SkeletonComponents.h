#pragma once

namespace engine {

class ComponentRegistry;

// Registers the skeleton folder's component types by their scene-file names ("SkeletonAnimation").
void RegisterSkeletonComponents(ComponentRegistry& registry);

}  // namespace engine
