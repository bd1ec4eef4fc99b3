/*
 * Clips a convex polygon against half-planes and measures what is left. Cut rebuilds the corner
 * list in its old order, so cuts can follow one another, as the four in CutTo do, and Area can
 * walk the result.
 */
#include <cmath>

#include <engine/render/ConvexPolygon.h>

namespace engine {

ConvexPolygon::ConvexPolygon(float x0, float y0, float x1, float y1)
    : corners_{Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x1, y1}, Vector2{x0, y1}}, count_(4) {}

void ConvexPolygon::Cut(float nx, float ny, float limit) {
  std::array<Vector2, kMaxCorners> kept{};
  int n = 0;
  for (int i = 0; i < count_ && n < kMaxCorners; ++i) {
    const Vector2 a = corners_[static_cast<std::size_t>(i)];
    const Vector2 b = corners_[static_cast<std::size_t>((i + 1) % count_)];
    // Signed distances, scaled by the normal's length: negative is inside, zero on the line.
    const float da = nx * a.x + ny * a.y - limit, db = nx * b.x + ny * b.y - limit;
    if (da <= 0.0f) kept[static_cast<std::size_t>(n++)] = a;
    // The edge crosses the line: its crossing point is a corner too.
    if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
      if (n == kMaxCorners) break;
      // With da = -1 and db = 3, t is 0.25, a quarter of the way from a to b.
      const float t = da / (da - db);
      kept[static_cast<std::size_t>(n++)] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
  }
  corners_ = kept;
  count_ = n;
}

void ConvexPolygon::CutTo(float x0, float y0, float x1, float y1) {
  // A lower bound is negated to fit the test: x >= x0 becomes -x <= -x0.
  Cut(-1.0f, 0.0f, -x0);
  Cut(1.0f, 0.0f, x1);
  Cut(0.0f, -1.0f, -y0);
  Cut(0.0f, 1.0f, y1);
}

float ConvexPolygon::Area() const {
  float twice = 0.0f;
  for (int i = 0; i < count_; ++i) {
    const Vector2 a = corners_[static_cast<std::size_t>(i)];
    const Vector2 b = corners_[static_cast<std::size_t>((i + 1) % count_)];
    twice += a.x * b.y - b.x * a.y;
  }
  // The absolute value makes either winding work; fewer than three corners give 0.
  return 0.5f * std::fabs(twice);
}

}  // namespace engine
