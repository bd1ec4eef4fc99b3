/*
 * Divides an element's canvas offset by its length and flips the sign: (-3, 4) gives 3/5 = 0.6.
 */
#include "ui/collection/CentreLine.h"

#include <cmath>

#include <engine/ui/RectTransform.h>

namespace zamborra {

float ShareTowardsCentreLine(const engine::RectTransform& rect) {
  const engine::Vector2 p = rect.LocalToCanvas({0.0f, 0.0f});
  const float length = std::sqrt(p.x * p.x + p.y * p.y);
  return length > 0.0f ? -p.x / length : 0.0f;
}

}  // namespace zamborra
