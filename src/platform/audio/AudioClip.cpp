/*
 * Keeps a name together with its samples and leaves WAV parsing, errors included, to WavFile.
 */
#include "platform/audio/AudioClip.h"

#include <utility>

#include "platform/audio/WavFile.h"

namespace engine {

AudioClip::AudioClip(std::string name, PcmSamples pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {}

PcmSamples AudioClip::Read(const std::filesystem::path& file) {
  return WavFile::Read(file);
}

}  // namespace engine
