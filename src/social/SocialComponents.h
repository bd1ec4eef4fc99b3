#pragma once

namespace engine {
class ComponentRegistry;
}

namespace zamborra {

// Registers the social folder's component types and the operations its controls call: the game
// services front and its two platforms, and the share actions.
void RegisterSocialComponents(engine::ComponentRegistry& registry);

}  // namespace zamborra
