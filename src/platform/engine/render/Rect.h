#pragma once

#include <engine/core/Vector2.h>

namespace engine {

// An axis-aligned rectangle; in drawing calls, in screen pixels with the origin at the lower left.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  constexpr bool operator==(const Rect&) const = default;
  // The overlap of two rectangles (empty, with zero size, when they do not meet).
  static constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    const float x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax(),
                y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
    return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
  }
};

}  // namespace engine
