/*
 * Ties the scene-file name "AudioSource" to its component type in the registry the caller passes.
 */
#include <engine/audio/AudioComponents.h>
#include <engine/audio/AudioSource.h>
#include <engine/core/ComponentRegistry.h>

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Add<AudioSource>("AudioSource");
}

}  // namespace engine
