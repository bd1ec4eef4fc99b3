/*
 * Turns a view size and the authored settings into screen pixels per canvas unit. Deserialize
 * reports bad settings on loading, while ScaleFactorFor has fallbacks of its own because the
 * public fields can be changed afterwards.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/ui/CanvasScaler.h>
#include <engine/ui/RectTransform.h>

namespace engine {

// The canvas on the same object caches where its scaler is.
CanvasScaler::CanvasScaler() {
  RectTransform::InvalidateLinks();
}
CanvasScaler::~CanvasScaler() {
  RectTransform::InvalidateLinks();
}

void CanvasScaler::Deserialize(const Fields& f) {
  std::string mode;
  f.Get("uiScaleMode", mode);
  // A missing or empty name keeps the current mode.
  if (mode == "ScaleWithScreenSize")
    uiScaleMode = ScaleMode::ScaleWithScreenSize;
  else if (mode == "ConstantPixelSize")
    uiScaleMode = ScaleMode::ConstantPixelSize;
  else if (!mode.empty())
    f.Fail("uiScaleMode", "expected ScaleWithScreenSize or ConstantPixelSize, not \"" + mode + "\"");
  std::string match;
  f.Get("screenMatchMode", match);
  if (match == "MatchWidthOrHeight")
    screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  else if (match == "Expand")
    screenMatchMode = ScreenMatchMode::Expand;
  else if (!match.empty())
    f.Fail("screenMatchMode", "expected MatchWidthOrHeight or Expand, not \"" + match + "\"");
  f.Get("referenceResolution", referenceResolution);
  f.Get("matchWidthOrHeight", matchWidthOrHeight);
  f.Get("scaleFactor", scaleFactor);
  // Checked whichever mode is chosen, so switching modes at run time starts from usable values.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    f.Fail("referenceResolution", "both sides must be above 0");
  if (scaleFactor <= 0.0f) f.Fail("scaleFactor", "must be above 0");
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  // The canvas divides by this scale, so zero or less falls back to 1.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // The logarithms below need ratios above 0; a view without area gets scale 1.
  if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    return 1.0f;
  // Blending the logarithms keeps a half match fair: a view twice as wide and half as high scales by 1.
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  // The smaller scale keeps both reference sides in view: 2160 x 1920 against 1080 x 1920 gives w
  // = 1 and h = 0, so the scale is 1 and the canvas is 2160 units wide.
  if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(w, h));
  // For that same view a match of 0.5 gives 2^0.5, about 1.41.
  return std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
