#include <utility>

#include <engine/core/Random.h>

namespace engine {

int Random::Range(int minInclusive, int maxInclusive) {
  if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
  // Our own mapping: std's distributions differ between library versions, which would break replays.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(gen_() % span));
}

float Random::Value() {
  return static_cast<float>(gen_() >> 40) / static_cast<float>((1ull << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

}  // namespace engine
