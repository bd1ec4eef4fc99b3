// What a sound costs the frame that asks for it, on the real OpenAL output.
//
//   bench_audio_bench
//   OneShotPlay:  SoundManager.Play of an effect, from the call until its source is started, once the
//                 pool has grown to what play needs; median, 99th percentile, heap allocations per
//                 play, and the output buffer the device queues.
//   OutputBuffer: what the output queues between a play call and the speaker: the game's buffer (period
//                 × periods at the device's rate) and the device's own latency figure, against a bare
//                 OpenAL device opened with nothing of ours (its defaults) in a child process, since
//                 OpenAL Soft reads its configuration once per process; then a minute of the built-in
//                 player's play with sound, sampling how far the mixer lags the wall clock: a lag past the
//                 queued periods is an underrun on a real device.
//
// The output is OpenAL Soft's wave writer into /dev/null unless ZAMBORRA_BENCH_REAL_OUTPUT=1, so the
// benchmark runs the whole mixer without a sound card.

#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <engine/audio/AudioConfigFile.h>
#include <engine/audio/AudioDevice.h>
#include <engine/audio/AudioSource.h>
#include <engine/core/ComponentRegistry.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/SceneLoader.h>
#include <engine/render/Display.h>
#include <engine/storage/PreferenceStore.h>

#include "app/AutoPlayer.h"
#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "base/GamePaths.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"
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
  WaveOutput output;
  const engine::AudioConfigFile bufferSizes;  // as the program makes it at its start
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

// The device clock in nanoseconds: what the mixer has handed to the output so far.
std::int64_t DeviceClock(ALCdevice* device) {
  static auto get =
      reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
  ALCint64SOFT ns = 0;
  if (get) get(device, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
  return ns;
}

struct BareOutput {
  double bufferMs = -1;   // period × periods at the rate (OpenAL Soft's default three periods)
  double latencyMs = -1;  // the device's own figure
};

// A bare OpenAL device at its defaults: what the output queues with no game around it.
BareOutput OpenBareDevice() {
  WaveOutput output;
  BareOutput out;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return out;
  if (ALCcontext* context = alcCreateContext(device, nullptr)) {
    ALCint frequency = 0, refresh = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
    if (frequency > 0 && refresh > 0) out.bufferMs = 1000.0 * 3 * (frequency / refresh) / frequency;
    auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    ALCint64SOFT latency = 0;
    if (get) get(device, ALC_DEVICE_LATENCY_SOFT, 1, &latency);
    out.latencyMs = static_cast<double>(latency) / 1e6;
    alcDestroyContext(context);
  }
  alcCloseDevice(device);
  return out;
}

// In a child process, so that this one's OpenAL reads the game's configuration when it starts.
BareOutput MeasureBareDevice() {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const BareOutput out = OpenBareDevice();
    [[maybe_unused]] const auto written = ::write(fds[1], &out, sizeof out);
    ::_exit(0);
  }
  ::close(fds[1]);
  BareOutput out;
  if (child < 0 || ::read(fds[0], &out, sizeof out) != static_cast<ssize_t>(sizeof out)) out = {};
  ::close(fds[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return out;
}

// Before main, so before anything in this process has started OpenAL.
const BareOutput bare = MeasureBareDevice();

void OutputBuffer(benchmark::State& state) {
  engine::Log::SetVerbose(false);
  WaveOutput output;
  const engine::AudioConfigFile bufferSizes;  // as the program makes it at its start
  const auto dir =
      std::filesystem::temp_directory_path() / ("zamborra-bench-sound-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    engine::Engine eng(engine::EngineOptions{.seed = 7, .headless = false});
    // The frames are drawn as in play (in a window when there is a display), paced here.
    engine::Display::Options o;
    o.headless = !std::getenv("DISPLAY");
    o.pace = false;
    o.spriteList = std::filesystem::path(ZAMBORRA_ASSETS) / "art" / "sprites.json";
    auto display = std::make_unique<engine::Display>(eng, o);
    engine::PreferenceStore::Of(eng).Open(dir / "prefs.sqlite");
    GameScenes::Install(eng, ZAMBORRA_ASSETS);
    eng.LoadScene(GameScenes::kGame);
    eng.Advance(2);
    auto& device = engine::AudioDevice::Of(eng);
    if (device.Silent()) {
      state.SkipWithError("no sound output could be opened");
      eng.SetScene(std::make_unique<engine::Scene>(eng, "Closed", -1));
      return;
    }
    const auto& out = device.output();
    auto* al = alcGetContextsDevice(alcGetCurrentContext());

    // The mixer's lag behind the wall clock, sampled every millisecond while the game plays.
    std::atomic<bool> playing{true};
    std::vector<double> lagMs;
    lagMs.reserve(1 << 17);
    std::thread sampler([&] {
      const auto t0 = Clock::now();
      const std::int64_t c0 = DeviceClock(al);
      while (playing) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        lagMs.push_back(wall - static_cast<double>(DeviceClock(al) - c0) / 1e6);
      }
    });
    AutoPlayer player(eng);
    player.SetOn(true);
    auto next = Clock::now();
    for (auto _ : state) {
      for (int frame = 0; frame < 60 * 60; ++frame) {  // a minute at 60 frames a second
        player.BeforeFrame();
        eng.Frame(1.0 / 60.0);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
      }
    }
    playing = false;
    sampler.join();
    // The wave writer mixes a period once it is due, so right after a mix the lag is at its least and
    // it grows by a period until the next. A device that queues the whole buffer has a period played
    // by then and the rest still queued: it runs dry once the lag passes the least seen by the buffer.
    const double floor = lagMs.empty() ? 0.0 : *std::min_element(lagMs.begin(), lagMs.end());
    const double dry = out.bufferMs;
    int underruns = 0;
    bool inUnderrun = false;
    double worst = 0;
    for (double lag : lagMs) {
      const bool late = lag - floor > dry;
      if (late && !inUnderrun) ++underruns;
      inUnderrun = late;
      worst = std::max(worst, lag - floor);
    }
    state.counters["buffer_ms"] = out.bufferMs;
    state.counters["latency_ms"] = out.latencyMs;
    state.counters["bare_buffer_ms"] = bare.bufferMs;
    state.counters["bare_latency_ms"] = bare.latencyMs;
    state.counters["ratio"] = bare.bufferMs > 0 ? out.bufferMs / bare.bufferMs : 0.0;
    state.counters["underruns"] = underruns;
    state.counters["worst_lag_ms"] = worst;
    state.SetLabel(fmt::format("{}, {} x {} frames at {} Hz", device.DeviceName(), out.periods,
                               out.periodFrames, out.frequency));
    eng.SetScene(std::make_unique<engine::Scene>(eng, "Closed", -1));  // before the display
    display.reset();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(OutputBuffer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zamborra

BENCHMARK_MAIN();
