/*
 * A colour value whose arithmetic treats alpha like the other channels and does not clamp. Sums
 * and products may therefore leave 0..1; the range is enforced only when ToByte turns a channel
 * into a byte.
 */
#pragma once

#include <cstdint>

namespace engine {

// Linear 0..1 channels, as authored in the scene files.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;

  // t is not limited to 0..1: going from 0 to 1 with t = 1.5 gives 1.5.
  static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {1, 1, 1, 0}; }
  // "#RRGGBB" or "#RRGGBBAA"; anything else gives white.
  static Color FromHex(const char* hex);
  static constexpr std::uint8_t ToByte(float c) {
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
    return c <= 0.0f ? 0 : c >= 1.0f ? 255 : static_cast<std::uint8_t>(c * 255.0f + 0.5f);
  }
};

}  // namespace engine
