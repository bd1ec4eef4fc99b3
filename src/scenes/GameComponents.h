#pragma once

namespace engine {
class ComponentRegistry;
}

namespace zamborra {

// Names every component type the scene files may use: the game's own and the engine folders'.
// Safe to call more than once.
void RegisterGameComponents(engine::ComponentRegistry& registry);
void RegisterGameComponents();  // into ComponentRegistry::Global()

}  // namespace zamborra
