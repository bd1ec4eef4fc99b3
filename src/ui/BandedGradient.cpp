/*
 * Builds a vertical gradient from a stack of plain child images, one flat color each. The fields
 * are read and checked first, then Awake creates the bands from top to bottom.
 */
#include "ui/BandedGradient.h"

#include <cmath>
#include <string>

#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>

namespace zamborra {

namespace {
// Rounded to whole steps of 1/255, as "#RRGGBB" in a scene file gives it.
float Step(float from, float to, float t) {
  // From 0 to 1 at t 0.5 gives 127.5, which rounds to 128 and returns 128/255.
  return std::round((from + (to - from) * t) * 255.0f) / 255.0f;
}
}  // namespace

void BandedGradient::Deserialize(const engine::Fields& f) {
  f.Get("top", top);
  f.Get("bottom", bottom);
  f.Get("bands", bands);
  f.Get("overlap", overlap);
  if (bands < 1 || bands > 1024) f.Fail("bands", "a gradient has 1 to 1024 bands");
}

engine::Color BandedGradient::BandColor(engine::Color top, engine::Color bottom, int i, int count) {
  // The first band is exactly top and the last exactly bottom; a single band takes top, which also
  // avoids dividing by zero.
  const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
  return {Step(top.r, bottom.r, t), Step(top.g, bottom.g, t), Step(top.b, bottom.b, t),
          Step(top.a, bottom.a, t)};
}

void BandedGradient::Awake() {
  for (int i = 0; i < bands; ++i) {
    engine::SceneObject& band = scene().CreateObject("Band_" + std::to_string(i), &object());
    auto& rect = band.AddComponent<engine::RectTransform>();
    const float n = static_cast<float>(bands);
    // With 4 bands, band 0 spans heights 0.75 to 1 and band 3 spans 0 to 0.25.
    rect.SetAnchors({0.0f, 1.0f - static_cast<float>(i + 1) / n}, {1.0f, 1.0f - static_cast<float>(i) / n});
    rect.SetSizeDelta({0.0f, overlap});
    auto& image = band.AddComponent<engine::Image>();
    image.SetSprite("white");
    image.color = BandColor(top, bottom, i, bands);
    image.SetRaycastTarget(false);
  }
}

}  // namespace zamborra
