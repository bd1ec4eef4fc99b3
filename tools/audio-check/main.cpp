// Opens the sound output the way the game does, reports what it queues, and plays a clip:
//   zamborra-audio-check [CLIP]      (CLIP: a clip name, "Pop" by default)
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

int main(int argc, char** argv) {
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
