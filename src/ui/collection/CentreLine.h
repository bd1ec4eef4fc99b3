#pragma once

namespace engine {
class RectTransform;
}

namespace zamborra {

// The horizontal share of the unit vector from an element towards the middle of its canvas: 0 on the
// vertical centre line, towards ±1 far to the side. Carousels size their cells and pages by it.
float ShareTowardsCentreLine(const engine::RectTransform& rect);

}  // namespace zamborra
