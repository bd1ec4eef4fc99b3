#pragma once

#include <string>

#include <engine/render/DrawContext.h>
#include <engine/ui/Graphic.h>

namespace engine {

// A sprite drawn into the element's rectangle: stretched (Simple), 9-sliced with the sprite's borders
// (Sliced) or partly shown (Filled: horizontal, vertical or radial fill from an origin, for progress
// bars and countdown rings). With no sprite it draws a plain rectangle of its colour.
//
// Authored: {"type": "Image", "sprite": "ring", "color": "#FFFFFF", "raycastTarget": true,
//            "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": "Top", "fillAmount": 1,
//            "fillClockwise": true, "preserveAspect": false}
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };

  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin =
      0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Deserialize(const Fields& f) override;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // kept within 0..1

  void SetSprite(std::string name) { sprite = std::move(name); }

  Vector2 NaturalSize() const override;

  // The style the renderer draws this image with (colour and rotation left to the caller).
  SpriteStyle Style() const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
