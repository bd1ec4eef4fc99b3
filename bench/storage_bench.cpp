// Preference writes as play makes them: one key, a 25-member record, and a frame of ten keys. Each
// write's own duration is recorded, so the tail (p99, max) shows stalls that a mean would hide. The runs
// are long enough for the journal to pass the background checkpoint size several times.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/storage/JsonRecord.h>
#include <engine/storage/PreferenceStore.h>

#include "progression/ChallengeData.h"
#include "progression/GameData.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game's own records, so the figures follow their real size.
using zamborra::ChallengeData;
using zamborra::GameData;

// A store in a fresh temp folder, removed afterwards.
class TempStore {
 public:
  explicit TempStore(const char* name)
      : dir_(fs::temp_directory_path() / ("zamborra-bench-" + std::to_string(::getpid()) + "-" + name)),
        engine_(std::make_unique<engine::Engine>()) {
    fs::remove_all(dir_);
    engine::PreferenceStore::Of(*engine_).Open(dir_ / "prefs.db");
  }
  ~TempStore() {
    engine_.reset();  // closes the store before its folder goes
    fs::remove_all(dir_);
  }
  engine::PreferenceStore& store() { return engine::PreferenceStore::Of(*engine_); }

 private:
  fs::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

class Durations {
 public:
  explicit Durations(std::size_t expected) { micros_.reserve(expected); }
  void Add(Clock::duration d) { micros_.push_back(std::chrono::duration<double, std::micro>(d).count()); }

  void Report(benchmark::State& state, const char* prefix) {
    if (micros_.empty()) return;
    std::sort(micros_.begin(), micros_.end());
    const auto at = [&](double q) { return micros_[static_cast<std::size_t>(q * (micros_.size() - 1))]; };
    const std::string p(prefix);
    state.counters[p + "p50_us"] = at(0.50);
    state.counters[p + "p99_us"] = at(0.99);
    state.counters[p + "max_us"] = micros_.back();
    state.counters[p + "over_1ms"] =
        static_cast<double>(micros_.end() - std::upper_bound(micros_.begin(), micros_.end(), 1000.0));
  }

 private:
  std::vector<double> micros_;
};

constexpr int kWrites = 20'000;

void BM_PreferenceWrite(benchmark::State& state) {
  auto temp = std::make_unique<TempStore>("write");
  engine::PreferenceStore& store = temp->store();
  Durations durations(kWrites);
  int peakJournal = 0;
  int coins = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    store.SetInt("totalCoins", ++coins);
    durations.Add(Clock::now() - start);
    peakJournal = std::max(peakJournal, store.JournalPages());
  }
  durations.Report(state, "");
  state.counters["journal_peak_pages"] = peakJournal;
}
BENCHMARK(BM_PreferenceWrite)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

void BM_RecordSave(benchmark::State& state) {
  auto temp = std::make_unique<TempStore>("record");
  engine::PreferenceStore& store = temp->store();
  Durations durations(kWrites);
  GameData data;
  int peakJournal = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ++data.bulletsFired;
    ++data.totalBulletsFired;
    store.SetString("gamedata", engine::JsonRecord::Write(data));
    durations.Add(Clock::now() - start);
    peakJournal = std::max(peakJournal, store.JournalPages());
  }
  durations.Report(state, "");
  state.counters["journal_peak_pages"] = peakJournal;
}
BENCHMARK(BM_RecordSave)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);

// A busy frame: a volley updates the statistics record and the three challenge slots, a coin lands, and
// a few counters change.
void BM_FrameOfTenWrites(benchmark::State& state) {
  auto temp = std::make_unique<TempStore>("frame");
  engine::PreferenceStore& store = temp->store();
  constexpr int kFrames = 5'000;
  Durations frames(kFrames), writes(kFrames * 10);
  GameData data;
  ChallengeData slots[3];
  for (int i = 0; i < 3; ++i) {
    slots[i].name = "challenge_" + std::to_string(i);
    slots[i].description = "Destroy 500 balls";
    slots[i].maxProgressCount = 500;
  }
  const char* slotKeys[3] = {"0", "1", "2"};
  int n = 0;
  int peakJournal = 0;
  for (auto _ : state) {
    ++n;
    const auto frameStart = Clock::now();
    auto timed = [&](auto write) {
      const auto start = Clock::now();
      write();
      writes.Add(Clock::now() - start);
    };
    data.totalCollectedCoins += 5;
    timed([&] { store.SetString("gamedata", engine::JsonRecord::Write(data)); });
    for (int i = 0; i < 3; ++i) {
      slots[i].progressCount = n;
      slots[i].progress = 100.0f * static_cast<float>(n % 500) / 500.0f;
      timed([&] { store.SetString(slotKeys[i], engine::JsonRecord::Write(slots[i])); });
    }
    timed([&] { store.SetInt("totalCoins", n * 5); });
    timed([&] { store.SetInt("totalDiamonds", n / 100); });
    timed([&] { store.SetInt("HighScore", n * 3); });
    timed([&] { store.SetInt("Level", n / 50); });
    timed([&] { store.SetInt("BulletsPerSecUpgrade", 3 + n / 1000); });
    timed([&] { store.SetInt("BulletsPerSecUpgradeCost", 1 + n / 1000); });
    frames.Add(Clock::now() - frameStart);
    peakJournal = std::max(peakJournal, store.JournalPages());
  }
  frames.Report(state, "frame_");
  writes.Report(state, "write_");
  state.counters["journal_peak_pages"] = peakJournal;
}
BENCHMARK(BM_FrameOfTenWrites)->Iterations(5'000)->Unit(benchmark::kMicrosecond);

// Play as the game makes it: ten writes at the start of each 1/60 s frame, nothing in between. The
// background checkpoint keeps the journal near its fold size here; back-to-back writes above never
// leave it a quiet moment to catch up, so there the journal only grows (folded at pause and quit).
void BM_FramesAtSixtyHertz(benchmark::State& state) {
  auto temp = std::make_unique<TempStore>("paced");
  engine::PreferenceStore& store = temp->store();
  constexpr int kFrames = 600;
  constexpr auto kFrame = std::chrono::microseconds(16'667);
  Durations frames(kFrames), writes(kFrames * 10);
  GameData data;
  int peakJournal = 0, n = 0;
  auto next = Clock::now();
  for (auto _ : state) {
    std::this_thread::sleep_until(next);
    next += kFrame;
    ++n;
    const auto frameStart = Clock::now();
    for (int k = 0; k < 10; ++k) {
      const auto start = Clock::now();
      if (k < 4) {
        data.bulletsFired += k;
        store.SetString(k == 0 ? "gamedata" : std::to_string(k - 1), engine::JsonRecord::Write(data));
      } else {
        store.SetInt(k == 4 ? "totalCoins" : "counter" + std::to_string(k), n);
      }
      writes.Add(Clock::now() - start);
      peakJournal = std::max(peakJournal, store.JournalPages());
    }
    const auto spent = Clock::now() - frameStart;
    frames.Add(spent);
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  frames.Report(state, "frame_");
  writes.Report(state, "write_");
  state.counters["journal_peak_pages"] = peakJournal;
  state.counters["journal_end_pages"] = store.JournalPages();
}
BENCHMARK(BM_FramesAtSixtyHertz)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
