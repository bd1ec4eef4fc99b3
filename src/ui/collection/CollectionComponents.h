#pragma once

namespace engine {
class ComponentRegistry;
}

namespace zamborra {

// Registers the collection screens (customization, daily challenges) for the scene files, and the
// operations their controls call.
void RegisterCollectionComponents(engine::ComponentRegistry& registry);

}  // namespace zamborra
