// The start of a level: breaking its points budget into the target list the level hands out.
//
//   bench_level_bench
//   LevelStart/224:        level index 224 of the authored list (about 3 million targets in its budget)
//   LevelStart/0 (largest): a level whose budget is the largest int
// Each start should take well under a millisecond, whatever the budget.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include <engine/core/ComponentRegistry.h>
#include <engine/core/Engine.h>
#include <engine/core/SceneLoader.h>
#include <engine/storage/PreferenceStore.h>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "scenes/GameComponents.h"

namespace {

using namespace zamborra;

void LevelStart(benchmark::State& state, int levelIndex, bool largestBudget) {
  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  engine::Engine engine({.seed = 1, .headless = true});
  engine::PreferenceStore::Of(engine).SetInt("Level", levelIndex);
  std::string levels = R"([{"scoreForLevel": 2147483647, "maxHPForTarget": 5}])";
  if (!largestBudget) {
    std::ifstream in(std::string(ZAMBORRA_ASSETS) + "/levels.json");
    levels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const auto doc = nlohmann::json::parse(
      R"({"objects": [{"name": "G", "components": [{"type": "GameManager"}]},
          {"name": "L", "components": [{"type": "LevelManager", "levels": )" +
      levels + "}]}]}");
  engine.SetScene(engine::SceneLoader::LoadJson(engine, doc, "bench", 1, registry));
  engine.Advance(1);
  LevelManager& lm = *LevelManager::Instance;
  for (auto _ : state) {
    lm.Play();
    benchmark::DoNotOptimize(lm.targetsForLevel.data());
  }
  state.counters["budget"] = lm.currentLevel->scoreForLevel;
  state.counters["listed"] = static_cast<double>(lm.targetsForLevel.size());
  state.counters["targetCount"] = lm.targetCount;
}

}  // namespace

BENCHMARK_CAPTURE(LevelStart, index224, 224, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelStart, largestBudget, 0, true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
