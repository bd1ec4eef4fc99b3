// libFuzzer target: a WAV file, read as the audio device reads the game's clips.
#include <cstddef>
#include <cstdint>

#include <engine/audio/AudioError.h>
#include <engine/audio/WavFile.h>

#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile files("wav");
  const auto file = files.Write("clip.wav", data, size);
  try {
    const engine::PcmSamples pcm = engine::WavFile::Read(file);
    (void)pcm.Seconds();
    // What was read writes back and reads again the same.
    engine::WavFile::Write(files.dir() / "again.wav", pcm);
    const engine::PcmSamples again = engine::WavFile::Read(files.dir() / "again.wav");
    if (again.samples != pcm.samples || again.channels != pcm.channels || again.sampleRate != pcm.sampleRate)
      __builtin_trap();
  } catch (const engine::AudioError&) {
  }
  return 0;
}
