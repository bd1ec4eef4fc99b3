#pragma once

namespace engine {
class ComponentRegistry;
}

namespace zamborra {

// Registers the screens' component types for the scene files and the operations their controls call.
void RegisterScreenComponents(engine::ComponentRegistry& registry);

}  // namespace zamborra
