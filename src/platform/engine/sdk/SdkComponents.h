#pragma once

namespace engine {

class ComponentRegistry;

// Registers the SDK folder's component types under their class names ("LoadingIndicator").
void RegisterSdkComponents(ComponentRegistry& registry);

}  // namespace engine
