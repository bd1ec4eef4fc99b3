#pragma once

#include <engine/core/Color.h>
#include <engine/core/Vector2.h>
#include <engine/tween/Tween.h>

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;
class Text;

// Tween shortcuts for UI elements, on the engine's Tweens. A tween of an element's rectangle is keyed
// on its Transform, so Tweens::Kill(rect.transform()) stops its moves and its scale tweens together;
// the others are keyed on their component. All stop by themselves when their target is destroyed.
class UiTweens {
 public:
  static Tween AnchorPos(RectTransform& rt, Vector2 to, float duration);
  static Tween AnchorPosX(RectTransform& rt, float x, float duration);
  static Tween AnchorPosY(RectTransform& rt, float y, float duration);
  // A kick of the anchored position that settles back; snapping keeps it on whole canvas units.
  static Tween PunchAnchorPos(RectTransform& rt, Vector2 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f, bool snapping = false);
  static Tween SizeDelta(RectTransform& rt, Vector2 to, float duration);

  static Tween Fade(CanvasGroup& group, float alpha, float duration);
  static Tween Fade(Graphic& graphic, float alpha, float duration);  // an Image's or a Text's alpha
  static Tween ColorTo(Graphic& graphic, Color to, float duration);
  static Tween FillAmount(Image& image, float to, float duration);
  static Tween Value(Slider& slider, float to, float duration);
  static Tween FontSize(Text& text, float to, float duration);
};

}  // namespace engine
