#pragma once

#include <cstddef>
#include <string>

#include <engine/audio/PcmSamples.h>

namespace engine {

class AudioDevice;

// A sound, named after its file ("Pop" for Pop.wav): its format and length, and the OpenAL buffer that
// holds its samples. The samples themselves are not kept (the output has its copy; a silent run needs
// only the length). Clips are owned by the AudioDevice that loaded them and live as long as it does,
// so sources hold plain pointers to them.
class AudioClip {
 public:
  AudioClip(std::string name, const PcmSamples& pcm);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }
  std::size_t samples() const { return frames_; }
  float length() const { return static_cast<float>(seconds_); }
  // The OpenAL buffer; 0 when the game runs silent.
  unsigned buffer() const { return buffer_; }

 private:
  friend class AudioDevice;
  std::string name_;
  int sampleRate_;
  int channels_;
  std::size_t frames_;
  double seconds_;
  unsigned buffer_ = 0;
};

}  // namespace engine
