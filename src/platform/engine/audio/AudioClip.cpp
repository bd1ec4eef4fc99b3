/*
 * Takes the format and length from decoded samples; the OpenAL buffer stays 0 until AudioDevice
 * uploads them.
 */
#include <utility>

#include <engine/audio/AudioClip.h>

namespace engine {

AudioClip::AudioClip(std::string name, const PcmSamples& pcm)
    : name_(std::move(name)),
      sampleRate_(pcm.sampleRate),
      channels_(pcm.channels),
      frames_(pcm.Frames()),
      seconds_(pcm.Seconds()) {}

}  // namespace engine
