#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "support/Percentiles.h"

// Times `game` and then `anchor` in every iteration of the benchmark loop, so the load of a shared
// machine falls on both alike, and reports both medians (game_ms, bare_ms) and their ratio.
template <typename Game, typename Anchor>
void Interleave(benchmark::State& state, Game&& game, Anchor&& anchor) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> gameMs, bareMs;
  gameMs.reserve(state.max_iterations);
  bareMs.reserve(state.max_iterations);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    game();
    const auto t1 = Clock::now();
    anchor();
    const auto t2 = Clock::now();
    gameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    bareMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  const double g = Measure(gameMs).median, b = Measure(bareMs).median;
  state.counters["game_ms"] = g;
  state.counters["bare_ms"] = b;
  state.counters["ratio"] = b > 0 ? g / b : 0;
}
