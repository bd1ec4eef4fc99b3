/*
 * Builds each UI tween from a target, a lambda that reads the current value, a lambda that writes
 * the next one, and an end value with a duration. Tweens takes these and hands back the Tween, so
 * no state is kept here. The lambdas hold the element by reference, which is why the target has to
 * be something that is destroyed together with it.
 */
#include <cmath>

#include <engine/tween/Tweens.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Slider.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiTweens.h>

namespace engine {

namespace {
TweenTarget RectTarget(RectTransform& rt) {
  return TweenTarget(rt.transform());
}
}  // namespace

Tween UiTweens::AnchorPos(RectTransform& rt, Vector2 to, float duration) {
  return Tweens::Of(rt.engine())
      .To<Vector2>(
          RectTarget(rt), [&rt] { return rt.anchoredPosition(); },
          [&rt](Vector2 v) { rt.SetAnchoredPosition(v); }, to, duration);
}

// Writes through SetAnchoredX instead of the whole vector, so this tween carries no y of its own
// that could overwrite an AnchorPosY running beside it.
Tween UiTweens::AnchorPosX(RectTransform& rt, float x, float duration) {
  return Tweens::Of(rt.engine())
      .To<float>(
          RectTarget(rt), [&rt] { return rt.anchoredPosition().x; }, [&rt](float v) { rt.SetAnchoredX(v); },
          x, duration);
}

Tween UiTweens::AnchorPosY(RectTransform& rt, float y, float duration) {
  return Tweens::Of(rt.engine())
      .To<float>(
          RectTarget(rt), [&rt] { return rt.anchoredPosition().y; }, [&rt](float v) { rt.SetAnchoredY(v); },
          y, duration);
}

// Unlike the tweens around it, this one passes an offset, not an end value.
Tween UiTweens::PunchAnchorPos(RectTransform& rt, Vector2 punch, float duration, int vibrato,
                               float elasticity, bool snapping) {
  return Tweens::Of(rt.engine())
      .Punch<Vector2>(
          RectTarget(rt), [&rt] { return rt.anchoredPosition(); },
          [&rt, snapping](Vector2 v) {
            // Only the written value is rounded, with halves going away from zero: (3.5, -2.5) is
            // set as (4, -3).
            rt.SetAnchoredPosition(snapping ? Vector2{std::round(v.x), std::round(v.y)} : v);
          },
          punch, duration, vibrato, elasticity);
}

Tween UiTweens::SizeDelta(RectTransform& rt, Vector2 to, float duration) {
  return Tweens::Of(rt.engine())
      .To<Vector2>(
          RectTarget(rt), [&rt] { return rt.sizeDelta(); }, [&rt](Vector2 v) { rt.SetSizeDelta(v); }, to,
          duration);
}

Tween UiTweens::Fade(CanvasGroup& g, float alpha, float duration) {
  return Tweens::Of(g.engine())
      .To<float>(
          TweenTarget(g), [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, alpha, duration);
}

Tween UiTweens::Fade(Graphic& g, float alpha, float duration) {
  return Tweens::Of(g.engine())
      .To<float>(
          TweenTarget(g), [&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, alpha, duration);
}

// Writes all four channels, alpha included, so a Fade running on the same graphic competes with it
// for color.a.
Tween UiTweens::ColorTo(Graphic& g, Color to, float duration) {
  return Tweens::Of(g.engine())
      .To<Color>(
          TweenTarget(g), [&g] { return g.color; }, [&g](Color c) { g.color = c; }, to, duration);
}

Tween UiTweens::FillAmount(Image& image, float to, float duration) {
  return Tweens::Of(image.engine())
      .To<float>(
          TweenTarget(image), [&image] { return image.fillAmount(); },
          [&image](float f) { image.SetFillAmount(f); }, to, duration);
}

Tween UiTweens::Value(Slider& slider, float to, float duration) {
  return Tweens::Of(slider.engine())
      .To<float>(
          TweenTarget(slider), [&slider] { return slider.value(); },
          [&slider](float v) { slider.SetValue(v); }, to, duration);
}

// The size is written unrounded, so going from 20 to 30 passes through fractions such as 22.5.
Tween UiTweens::FontSize(Text& text, float to, float duration) {
  return Tweens::Of(text.engine())
      .To<float>(
          TweenTarget(text), [&text] { return text.fontSize; }, [&text](float s) { text.fontSize = s; }, to,
          duration);
}

}  // namespace engine
