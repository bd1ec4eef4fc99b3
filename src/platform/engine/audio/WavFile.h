#pragma once

#include <filesystem>

#include <engine/audio/AudioError.h>
#include <engine/audio/PcmSamples.h>

namespace engine {

// RIFF/WAVE files of 16-bit PCM, mono or stereo: the only kind the game ships.
class WavFile {
 public:
  // Throws AudioError naming the file: missing, unreadable, not a WAV, another sample format, cut short.
  static PcmSamples Read(const std::filesystem::path& file);
  // Writes through a temporary file, so a failed write never leaves half a clip behind.
  static void Write(const std::filesystem::path& file, const PcmSamples& pcm);
};

}  // namespace engine
