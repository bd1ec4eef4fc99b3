/*
 * Holds a rectangle as corner and size, with the hit test and the clipping arithmetic built on
 * them. Nothing forces a positive size, so Empty() treats a negative width or height like zero.
 */
#pragma once

#include <algorithm>

#include "platform/core/Vector2.h"

namespace engine {

// An axis-aligned rectangle: lower left corner and size, y up.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  // Edges included, so a point on the border of two elements hits both.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool Empty() const { return width <= 0.0f || height <= 0.0f; }
  constexpr Rect Intersect(const Rect& o) const {
    // Rectangles that do not meet give size 0, not a negative one: spans 0..10 and 20..30 give x
    // 20, width 0. Contains() would still accept that corner, so Empty() is a separate question.
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
