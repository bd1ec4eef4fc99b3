#pragma once

namespace engine {

class ComponentRegistry;

// Registers the UI component types under their class names ("RectTransform", "Canvas", "Image", ...).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
