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
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// a + b stopping at the ends of the int range: a wrapped counter would be saved negative.
inline int SaturatedAdd(int a, int b) {
  int sum;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? 2147483647 : -2147483647 - 1;
  return sum;
}
// A whole float as an int, saturating at the int range (NaN gives 0): a plain cast of a float beyond
// the range is undefined.
inline int SaturatedInt(float whole) {
  if (!(whole == whole)) return 0;
  if (whole >= 2147483648.0f) return 2147483647;
  if (whole < -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(whole);
}
// Nearest integer, a half going to the even integer.
inline int RoundToInt(float v) {
  return SaturatedInt(std::nearbyint(v));
}
inline int FloorToInt(float v) {
  return SaturatedInt(std::floor(v));
}
inline int CeilToInt(float v) {
  return SaturatedInt(std::ceil(v));
}

}  // namespace engine::Mathf
