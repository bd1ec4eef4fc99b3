/*
 * Small float helpers for clamping, interpolation, stepping and rounding to int.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

constexpr float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
// t outside 0 to 1 stops at the nearer end: Lerp(2, 4, 1.5) gives 4.
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
// Lands exactly on target instead of overshooting: from 1 to 5 in steps of 3 it gives 4, then 5.
// maxDelta must not be negative, or the value moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Nearest integer, a half going to the even integer.
inline int RoundToInt(float v) {
  return static_cast<int>(std::nearbyint(v));
}
inline int FloorToInt(float v) {
  return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
  return static_cast<int>(std::ceil(v));
}

}  // namespace engine::Mathf
