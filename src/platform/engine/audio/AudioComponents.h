#pragma once

namespace engine {

class ComponentRegistry;

// Adds the audio folder's component types ("AudioSource") to a scene-file registry.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
