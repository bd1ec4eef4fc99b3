/*
 * Reads an image's authored settings and turns them into the style and natural size used for
 * drawing it.
 */
#include <cmath>
#include <nlohmann/json.hpp>

#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/ui/Image.h>

namespace engine {

void Image::Deserialize(const Fields& f) {
  Graphic::Deserialize(f);
  f.Get("sprite", sprite);
  std::string s;
  f.Get("imageType", s);
  if (s == "Simple")
    type = Type::Simple;
  else if (s == "Sliced")
    type = Type::Sliced;
  else if (s == "Filled")
    type = Type::Filled;
  else if (!s.empty())
    f.Fail("imageType", "expected Simple, Sliced or Filled, not \"" + s + "\"");
  // Emptied because an absent fillMethod would otherwise leave the image type here, and "Filled"
  // would be refused as a fill method.
  s.clear();
  f.Get("fillMethod", s);
  if (s == "Horizontal")
    fillMethod = FillMethod::Horizontal;
  else if (s == "Vertical")
    fillMethod = FillMethod::Vertical;
  else if (s == "Radial360")
    fillMethod = FillMethod::Radial360;
  else if (!s.empty())
    f.Fail("fillMethod", "expected Horizontal, Vertical or Radial360, not \"" + s + "\"");
  // Read after fillMethod because a name's number depends on it: "Left" is 0 for a Horizontal fill
  // but 3 for Radial360. A value that is not a string is read as the number itself.
  if (f.Has("fillOrigin") && f.Json()["fillOrigin"].is_string()) {
    s = f.Json()["fillOrigin"].get<std::string>();
    // Names as the fill method reads them; Left/Right and Bottom/Top also serve the straight fills.
    const bool straight = fillMethod != FillMethod::Radial360;
    if (s == "Bottom")
      fillOrigin = 0;
    else if (s == "Right")
      fillOrigin = 1;
    else if (s == "Top")
      fillOrigin = straight ? 1 : 2;
    else if (s == "Left")
      fillOrigin = straight ? 0 : 3;
    else
      f.Fail("fillOrigin", "expected Bottom, Right, Top or Left, not \"" + s + "\"");
  } else {
    f.Get("fillOrigin", fillOrigin);
  }
  float amount = fillAmount_;
  f.Get("fillAmount", amount);
  SetFillAmount(amount);
  f.Get("fillClockwise", fillClockwise);
  f.Get("preserveAspect", preserveAspect);
}

void Image::SetFillAmount(float amount) {
  // NaN, as from a progress of 0 / 0, becomes an empty fill; 1.2 becomes 1.
  fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

Vector2 Image::NaturalSize() const {
  // Sprite sizes are pixels of the 1080 x 1920 reference, which is what canvas units are.
  const Sprite* s = SpriteAtlas::Of(engine()).Find(sprite);
  // An unknown sprite, or one without a width, falls back to the base class's default size.
  return s && s->size.x > 0.0f ? s->size : Graphic::NaturalSize();
}

SpriteStyle Image::Style() const {
  SpriteStyle style;
  style.sliced = type == Type::Sliced;
  // Fill settings are passed on only for Filled, so values left over from authoring do not affect
  // the other types.
  if (type == Type::Filled) {
    style.fill = fillMethod;
    style.fillAmount = fillAmount_;
    style.fillOrigin = fillOrigin;
    style.fillClockwise = fillClockwise;
  }
  return style;
}

}  // namespace engine
