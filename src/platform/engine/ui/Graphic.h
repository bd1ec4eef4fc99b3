#pragma once

#include <engine/core/Color.h>
#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/render/Rect.h>

namespace engine {

class RectTransform;

// Something the UI draws into its RectTransform: the colour, whether the ray cast sees it, and the
// press look's tint on top of the colour.
class Graphic : public Component {
 public:
  Graphic();
  ~Graphic() override;

  Color color = Color::White();

  void Deserialize(const Fields& f) override;

  // Whether the ray cast sees it. Set through here so kept ray cast answers know (UiRaycaster).
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on);

  RectTransform* rectTransform() const;
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // Multiplied into the colour when drawn; buttons set it for their pressed and disabled looks.
  Color tint = Color::White();
  // The colour to draw: colour × tint × the alpha of the canvas groups above.
  Color DrawColor() const;
  // Whether a screen point falls on this graphic (its rectangle by default).
  virtual bool RaycastContains(Vector2 screen) const;

  // The size it has of itself (a text's measured size, a sprite's size), in canvas units.
  virtual Vector2 NaturalSize() const { return {100.0f, 100.0f}; }
  // Its rectangle about its pivot: the RectTransform's, or, on an object without one (a world label),
  // its natural size centred on the Transform.
  Rect LocalRect(Vector2& pivot) const;

 private:
  bool raycastTarget_ = true;
};

}  // namespace engine
