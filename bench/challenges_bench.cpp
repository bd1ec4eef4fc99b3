// The statistics and daily-challenge work of a busy frame in the game scene: one volley of five
// bullets, three coins and two destroyed balls reach the statistics tracker, which announces each change
// to the challenge manager, which judges its three challenges (all three tracking); at the frame's end
// the record and the changed slots are written. Reports the median and 99th percentile frame, the C++
// heap allocations per frame and how much the heap grew over the measured frames.
//
//   OnSqlite:  the real store file. The store is folded every 1000 frames, as its background worker
//              does in paced play; the heap figure includes SQLite's own page cache.
//   InMemory:  the same frames on a store kept in memory: the game's own cost and heap growth alone.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/storage/PreferenceStore.h>

#include "field/Player.h"
#include "field/Target.h"
#include "progression/DailyChallengesManager.h"
#include "progression/DataTracker.h"
#include "scenes/GameScenes.h"
#include "support/AllocationCounter.h"
#include "support/Percentiles.h"

namespace zamborra {
namespace {

using Clock = std::chrono::steady_clock;

class Game {
 public:
  explicit Game(bool sqlite)
      : dir_(std::filesystem::temp_directory_path() /
             ("zamborra-bench-challenges-" + std::to_string(::getpid()))),
        engine_(engine::EngineOptions{.seed = 7, .headless = true}) {
    engine::Log::SetVerbose(false);
    std::filesystem::create_directories(dir_);
    if (sqlite) engine::PreferenceStore::Of(engine_).Open(dir_ / "prefs.sqlite");
    GameScenes::Install(engine_, ZAMBORRA_ASSETS);
    engine_.LoadScene(GameScenes::kGame);
    engine_.Advance(2);
  }
  engine::PreferenceStore& store() { return engine::PreferenceStore::Of(engine_); }
  ~Game() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_;
  engine::Engine engine_;
};

// Three challenges that count through the whole run without completing.
void GiveTrackingChallenges() {
  struct Kind {
    ChallengeType type;
    ChallengeProgressType progress;
  };
  const Kind kinds[] = {{ChallengeType::BulletsFired, ChallengeProgressType::Percentage},
                        {ChallengeType::CollectCoins, ChallengeProgressType::Count},
                        {ChallengeType::DestroyBallsInGame, ChallengeProgressType::Count}};
  auto* manager = DailyChallengesManager::Instance;
  DataTracker::Instance->ResetTracking();
  for (int i = 0; i < 3; ++i) {
    ChallengeData c("challenge_" + std::to_string(i), "a task that takes a long while");
    c.type = kinds[i].type;
    c.progressType = kinds[i].progress;
    c.maxProgressCount = 1'000'000'000;
    c.reward = 120;
    manager->currentChallenges[i] = c;
    DataTracker::Instance->NewChallengeGiven(c.type);
  }
}

void BusyFrame() {
  Player::BulletFired.Raise(5);
  for (int i = 0; i < 3; ++i) Player::CoinCollected.Raise(10);
  for (int i = 0; i < 2; ++i) Target::Destroyed.Raise();
  DailyChallengesManager::Instance->Update();  // the countdown
  // The frame's end: the record and the changed slots reach the store.
  DataTracker::Instance->LateUpdate();
  DailyChallengesManager::Instance->LateUpdate();
}

void BusyFrames(benchmark::State& state, bool sqlite) {
  Game game(sqlite);
  GiveTrackingChallenges();
  // Buffers, and SQLite's page cache, reach their working size.
  for (int i = 1; i <= 5000; ++i) {
    BusyFrame();
    if (i % 1000 == 0) game.store().Checkpoint();
  }
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(state.max_iterations));
  const std::size_t heapBefore = mallinfo2().uordblks;
  const long long allocationsBefore = AllocationCount();
  for (auto _ : state) {
    const auto start = Clock::now();
    BusyFrame();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    // What the store's background fold does in paced play, which back-to-back frames never let it do.
    if (us.size() % 1000 == 0) game.store().Checkpoint();
  }
  const long long allocations = AllocationCount() - allocationsBefore;
  const std::size_t heapAfter = mallinfo2().uordblks;
  const Percentiles p = Measure(us);
  state.counters["median_us"] = p.median;
  state.counters["p99_us"] = p.p99;
  state.counters["max_us"] = us.back();
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(us.size());
  state.counters["heap_growth_bytes"] = static_cast<double>(heapAfter) - static_cast<double>(heapBefore);
}

void BM_BusyFrameOnSqlite(benchmark::State& state) {
  BusyFrames(state, true);
}
BENCHMARK(BM_BusyFrameOnSqlite)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameInMemory(benchmark::State& state) {
  BusyFrames(state, false);
}
BENCHMARK(BM_BusyFrameInMemory)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zamborra

BENCHMARK_MAIN();
