#pragma once

#include <engine/core/Component.h>

namespace engine {

// Clips the drawing and the ray cast of everything below to this element's rectangle (its screen
// bounds), as a scroll view's viewport needs. showMaskGraphic false hides this object's own graphic.
class Mask : public Component {
 public:
  Mask();
  ~Mask() override;

  bool showMaskGraphic = true;
  void Deserialize(const Fields& f) override;
};

}  // namespace engine
