#pragma once

namespace engine {
class ComponentRegistry;
}

namespace zamborra {

// Registers the component types of the game's screens (src/ui) for the scene files, and the
// operations their controls call.
void RegisterGameUiComponents(engine::ComponentRegistry& registry);

}  // namespace zamborra
