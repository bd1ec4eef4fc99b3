#pragma once

#include <cstdint>

namespace engine {

// Frame timing as the game reads it. Written by Engine only.
struct Time {
  float deltaTime = 0.0f;          // scaled seconds of this frame
  float unscaledDeltaTime = 0.0f;  // real seconds of this frame (clamped)
  float timeScale = 1.0f;
  double time = 0.0;          // scaled seconds since start
  double unscaledTime = 0.0;  // real seconds since start
  float fixedDeltaTime = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch never becomes one huge step
  int targetFrameRate = -1;              // -1: the platform's default
  std::int64_t frameCount = 0;
};

}  // namespace engine
