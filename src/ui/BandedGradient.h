#pragma once

#include <string>

#include <engine/core/Color.h>
#include <engine/core/Component.h>

namespace zamborra {

// A vertical colour gradient over its rectangle, drawn as `bands` stripes of plain colour from `top`
// to `bottom` (each band's colour rounded to 8 bits a channel, as a colour from the layout would be).
// The stripes are child images made when the scene loads.
//   {"type": "BandedGradient", "top": "#2B1B5F", "bottom": "#0E7BC3", "bands": 48}
class BandedGradient : public engine::Component {
 public:
  engine::Color top = engine::Color::White();
  engine::Color bottom = engine::Color::White();
  int bands = 48;
  // The stripes overlap by this much (canvas units) so no seam shows between them.
  float overlap = 2.0f;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;

  // The colour of band `i` of `count`, from the top.
  static engine::Color BandColor(engine::Color top, engine::Color bottom, int i, int count);
};

}  // namespace zamborra
