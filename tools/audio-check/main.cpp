// Opens the sound output the way the game does, reports what it queues, and plays a clip; or measures
// the level of WAV files (clips, or a recording of play through OpenAL Soft's wave writer):
//   zamborra-audio-check [CLIP]                  (CLIP: a clip name, "Pop" by default)
//   zamborra-audio-check --measure FILE.wav ...  (one line of figures per file)
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include <engine/audio/AudioDevice.h>
#include <engine/audio/AudioSource.h>
#include <engine/audio/WavFile.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>

#include "Loudness.h"

namespace {

// "-" for a level below anything audible (silence, or too short to have a 3 s window).
std::string Level(double db) {
  return db < -150.0 ? std::string("-") : fmt::format("{:.1f}", db);
}

int MeasureFiles(int count, char** files) {
  fmt::print("{:<24} {:>7} {:>8} {:>8} {:>7} {:>7} {:>8} {:>5} {:>7} {:>8} {:>7}\n", "file", "seconds",
             "peak dB", "rms dB", "LUFS", "max 3s", "max 0.4s", "LRA", "clipped", "start dB", "end dB");
  for (int i = 0; i < count; ++i) {
    const std::filesystem::path file = files[i];
    const auto m = audiocheck::Loudness::Measure(engine::WavFile::Read(file));
    fmt::print("{:<24} {:>7.2f} {:>8} {:>8} {:>7} {:>7} {:>8} {:>5.1f} {:>7} {:>8} {:>7}\n",
               file.filename().string(), m.seconds, Level(m.peakDb), Level(m.rmsDb), Level(m.integratedLufs),
               Level(m.shortTermMaxLufs), Level(m.momentaryMaxLufs), m.loudnessRange, m.clipped,
               Level(m.startDb), Level(m.endDb));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--measure") {
    try {
      return MeasureFiles(argc - 2, argv + 2);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zamborra-audio-check: %s\n", e.what());
      return 1;
    }
  }
  engine::Log::SetVerbose(true);
  const std::string clipName = argc > 1 ? argv[1] : "Pop";
  try {
    engine::Engine eng;
    auto& scene = eng.SetScene(std::make_unique<engine::Scene>(eng, "AudioCheck", 0));
    auto& device = engine::AudioDevice::Of(eng);
    const auto& out = device.output();
    std::printf(
        "device: %s\nsilent: %s\nfrequency: %d Hz\nperiod: %d frames\nperiods: %d\n"
        "output buffer: %.1f ms\ndevice latency: %.1f ms\n",
        device.Silent() ? "-" : device.DeviceName().c_str(), device.Silent() ? "yes" : "no", out.frequency,
        out.periodFrames, out.periods, out.bufferMs, out.latencyMs);
    auto& source = scene.CreateObject("Speaker").AddComponent<engine::AudioSource>();
    source.SetClip(&device.Clip(clipName));
    source.Play();
    const auto started = std::chrono::steady_clock::now();
    while (source.isPlaying()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      eng.Frame(0.01);
    }
    std::printf("%s: %.3f s clip, played for %.3f s\n", clipName.c_str(), source.clip()->length(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zamborra-audio-check: %s\n", e.what());
    return 1;
  }
  return 0;
}
