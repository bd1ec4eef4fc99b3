#pragma once

#include <filesystem>
#include <string>

#include "platform/audio/PcmSamples.h"

namespace engine {

class AudioDevice;

// A sound in memory, named after its file ("Pop" for Pop.wav). Clips are owned by the AudioDevice
// that loaded them and live as long as it does, so sources hold plain pointers to them.
class AudioClip {
 public:
  AudioClip(std::string name, PcmSamples pcm);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Reads a 16-bit PCM WAV file; throws AudioError naming the file.
  static PcmSamples Read(const std::filesystem::path& file);

  const std::string& name() const { return name_; }
  const PcmSamples& pcm() const { return pcm_; }
  int channels() const { return pcm_.channels; }
  int frequency() const { return pcm_.sampleRate; }
  std::size_t samples() const { return pcm_.Frames(); }
  float length() const { return static_cast<float>(pcm_.Seconds()); }
  // The OpenAL buffer; 0 when the game runs silent.
  unsigned buffer() const { return buffer_; }

 private:
  friend class AudioDevice;
  std::string name_;
  PcmSamples pcm_;
  unsigned buffer_ = 0;
};

}  // namespace engine
