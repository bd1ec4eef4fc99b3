/*
 * Three floats as a value type that works together with Vector2: a Vector2 converts to it
 * implicitly with z 0, and xy() goes back by dropping z.
 */
#pragma once

#include <cmath>

#include <engine/core/Vector2.h>

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // Lets a Vector2 be passed where a Vector3 is expected. Assigning one to an existing Vector3
  // therefore resets its z to 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the engine's own vectors

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  // Exact on all three floats, so results of different calculations may differ by rounding.
  constexpr bool operator==(const Vector3&) const = default;

  constexpr Vector2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // t outside 0 to 1 extrapolates beyond a or b.
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  // Counts depth as well: (0, 0, 0) to (3, 4, 12) is 13, while the xy() parts are 5 apart.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
};

constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

}  // namespace engine
