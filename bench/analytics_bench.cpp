// What reporting an analytics event costs the frame: the event is stamped and handed to the queue's
// worker, which writes it to the SQLite queue off the frame. Each call's own duration is recorded so the
// median and the tail show; the queue is small so that it fills and trims while the benchmark runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/sdk/AnalyticsSdk.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/storage/PreferenceStore.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Sdk = engine::AnalyticsSdk;

void Report(benchmark::State& state, std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  if (us.empty()) return;
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["max_us"] = us.back();
}

template <typename Fn>
void Measure(benchmark::State& state, Fn report) {
  const fs::path dir = fs::temp_directory_path() / ("zamborra-bench-analytics-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    engine::Engine engine;
    engine::PreferenceStore::Of(engine).SetInt(engine::PublisherSdk::kPrivacyKey, 1);
    Sdk& sdk = Sdk::Of(engine);
    sdk.Open(dir / "analytics.sqlite", dir / "analytics.jsonl");
    sdk.SetCapacity(2000);
    sdk.Initialize("bench-key", "bench");
    std::vector<double> us;
    us.reserve(1 << 20);
    int i = 0;
    for (auto _ : state) {
      const auto start = Clock::now();
      report(sdk, i++);
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Report(state, us);
  }
  fs::remove_all(dir);
}

void BM_ProgressionEvent(benchmark::State& state) {
  Measure(state, [](Sdk& sdk, int i) {
    sdk.AddProgressionEvent(Sdk::ProgressionStatus::Complete, "Level", std::to_string(i % 100), i);
  });
}
BENCHMARK(BM_ProgressionEvent)->Iterations(200000);

void BM_ResourceEvent(benchmark::State& state) {
  Measure(state, [](Sdk& sdk, int i) {
    sdk.AddResourceEvent(Sdk::FlowType::Source, "Coins", i % 500, "Collect", "Gameplay");
  });
}
BENCHMARK(BM_ResourceEvent)->Iterations(200000);

void BM_DesignEvent(benchmark::State& state) {
  Measure(state, [](Sdk& sdk, int) { sdk.AddDesignEvent("challenge:fail:DestroyBallsInGame"); });
}
BENCHMARK(BM_DesignEvent)->Iterations(200000);

}  // namespace

BENCHMARK_MAIN();
