#pragma once

#include <array>

#include <engine/core/Vector2.h>

namespace engine {

// A small convex polygon cut down by straight edges: the outline a sprite's visible pixels fit in,
// and the part of a drawn outline inside the clip.
class ConvexPolygon {
 public:
  static constexpr int kMaxCorners = 16;

  ConvexPolygon() = default;
  // The rectangle [x0, x1] x [y0, y1], corners in the order (x0, y0), (x1, y0), (x1, y1), (x0, y1).
  ConvexPolygon(float x0, float y0, float x1, float y1);

  // Appends a corner (corners go in order round the polygon); past kMaxCorners it is dropped.
  void Add(Vector2 corner) {
    if (count_ < kMaxCorners) corners_[static_cast<std::size_t>(count_++)] = corner;
  }
  // Keeps the part where nx * x + ny * y <= limit.
  void Cut(float nx, float ny, float limit);
  // Keeps the part inside [x0, x1] x [y0, y1].
  void CutTo(float x0, float y0, float x1, float y1);
  float Area() const;

  int Count() const { return count_; }
  Vector2 operator[](int i) const { return corners_[static_cast<std::size_t>(i)]; }

 private:
  std::array<Vector2, kMaxCorners> corners_{};
  int count_ = 0;
};

}  // namespace engine
