#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Seeded, so a headless run with the same seed plays the same game.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void Seed(std::uint64_t seed) { gen_.seed(seed); }
  // Both ends included.
  int Range(int minInclusive, int maxInclusive);
  // Uniform in [min, max].
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value();

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
