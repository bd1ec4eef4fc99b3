// What a sound costs the frame that asks for it, on the real OpenAL output.
//
//   bench_audio_bench
//   OneShotPlay:  SoundManager.Play of an effect, from the call until its source is started, once the
//                 pool has grown to what play needs; median, 99th percentile, heap allocations per
//                 play, and the output buffer the device queues.
//
// The output is OpenAL Soft's wave writer into /dev/null unless ZAMBORRA_BENCH_REAL_OUTPUT=1, so the
// benchmark runs the whole mixer without a sound card.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "scenes/GameComponents.h"
#include "scenes/GamePaths.h"
#include "support/AllocationCounter.h"
#include "support/Percentiles.h"

namespace zamborra {
namespace {

using Clock = std::chrono::steady_clock;

// Points OpenAL Soft at its wave writer for the life of the benchmark.
class WaveOutput {
 public:
  WaveOutput() {
    if (const char* real = std::getenv("ZAMBORRA_BENCH_REAL_OUTPUT"); real && std::string(real) == "1")
      return;
    file_ = std::filesystem::temp_directory_path() /
            ("zamborra-bench-audio-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(file_) << "[general]\ndrivers=wave\n[wave]\nfile=/dev/null\n";
    ::setenv("ALSOFT_CONF", file_.c_str(), 1);
  }
  ~WaveOutput() {
    if (file_.empty()) return;
    ::unsetenv("ALSOFT_CONF");
    std::error_code ec;
    std::filesystem::remove(file_, ec);
  }

 private:
  std::filesystem::path file_;
};

void OneShotPlay(benchmark::State& state) {
  engine::Log::SetVerbose(false);
  ::unsetenv("ZAMBORRA_MUTE");
  WaveOutput output;
  engine::Engine eng(engine::EngineOptions{.seed = 3, .headless = false});
  GamePaths::Of(eng).SetAssets(ZAMBORRA_ASSETS);
  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  const auto doc = nlohmann::json::parse(
      R"({"objects": [{"name": "SoundManager", "components": [{"type": "SoundManager"}]}]})");
  eng.SetScene(engine::SceneLoader::LoadJson(eng, doc, "audio bench", 1, registry));
  eng.Advance(1);
  SoundManager& sound = *SoundManager::Instance;
  const auto& device = engine::AudioDevice::Of(eng);
  if (device.Silent()) {
    state.SkipWithError("no sound output could be opened");
    return;
  }

  // A busy moment of play: the music, a volley of shots, pops and coins at once. Each round stops the
  // effects afterwards, untimed, so the pool stays at the size real play gives it.
  sound.Play(Sounds::GameplaySong, true);
  const char* round[] = {Sounds::Cannon, Sounds::Pop,         Sounds::CollectCoin10, Sounds::HitLarge,
                         Sounds::Cannon, Sounds::CollectCoin, Sounds::Pop,           Sounds::Cannon};
  auto stopEffects = [&sound] {
    for (engine::AudioSource* s : sound.sources)
      if (!s->loop()) s->Stop();
  };
  for (int warm = 0; warm < 50; ++warm) {
    for (const char* name : round) sound.Play(name);
    stopEffects();
  }

  std::vector<double> us;
  us.reserve(1 << 20);
  long long plays = 0;
  const std::size_t poolBefore = sound.sources.size();
  const long long allocationsBefore = AllocationCount();
  for (auto _ : state) {
    for (const char* name : round) {
      const auto t0 = Clock::now();
      sound.Play(name);
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    plays += static_cast<long long>(std::size(round));
    state.PauseTiming();
    stopEffects();
    state.ResumeTiming();
  }
  const long long allocations = AllocationCount() - allocationsBefore;
  const Percentiles p = Measure(us);
  state.counters["median_us"] = p.median;
  state.counters["p99_us"] = p.p99;
  state.counters["allocs_per_play"] = static_cast<double>(allocations) / static_cast<double>(plays);
  state.counters["pool"] = static_cast<double>(sound.sources.size());
  state.counters["pool_grew"] = static_cast<double>(sound.sources.size() - poolBefore);
  state.counters["buffer_ms"] = device.output().bufferMs;
  state.SetLabel(device.DeviceName());
}
BENCHMARK(OneShotPlay)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zamborra

BENCHMARK_MAIN();
