/*
 * Holds decoded sound and derives its length: 88200 stereo samples at 44100 Hz are 44100 frames,
 * or one second.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// 16-bit PCM sound, channels interleaved.
struct PcmSamples {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;

  // Samples that do not fill a last frame are not counted.
  std::size_t Frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

}  // namespace engine
