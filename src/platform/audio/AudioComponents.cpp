/*
 * Registers AudioSource under the type name by which the registry knows it.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Add<AudioSource>("AudioSource");
}

}  // namespace engine
