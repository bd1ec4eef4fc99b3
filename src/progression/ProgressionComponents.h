#pragma once

namespace engine {
class ComponentRegistry;
}

namespace zamborra {

// Registers the economy's component types (upgrades, offline earnings, the tank parts and skylines,
// statistics and daily challenges) for the scene files, and the operations their controls call.
void RegisterProgressionComponents(engine::ComponentRegistry& registry);

}  // namespace zamborra
