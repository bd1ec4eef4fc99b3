/*
 * A pair of floats as a value type, with componentwise arithmetic, length, rotation and
 * interpolation; of its operators, just the compound assignments change the object they are called
 * on.
 */
#pragma once

#include <cmath>

#include <engine/core/Mathf.h>

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Exact comparison of both floats, with no tolerance for rounding.
  constexpr bool operator==(const Vector2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are merely compared; the other side must be squared too.
  constexpr float SqrLength() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float l = Length();
    // A vector no longer than 1e-6 gives (0, 0) instead of a division by nearly nothing, so
    // callers must expect a result without direction.
    return l > 1e-6f ? Vector2{x / l, y / l} : Vector2{};
  }
  // Turned counter-clockwise by `degrees`.
  Vector2 Rotated(float degrees) const {
    // No turn returns the exact input and skips the trigonometry.
    if (degrees == 0.0f) return *this;
    const float r = degrees * Mathf::kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    // (1, 0) turned by 90 has c near 0 and s near 1, which gives about (0, 1).
    return {x * c - y * s, x * s + y * c};
  }
  // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
};

constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

}  // namespace engine
