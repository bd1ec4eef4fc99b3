#pragma once

#include <engine/core/Component.h>
#include <engine/core/Vector2.h>

namespace engine {

// How large canvas units are on screen. ScaleWithScreenSize fits the reference resolution to the view:
// matchWidthOrHeight 0 keeps the reference width (1080 units across), 1 keeps the reference height,
// values between blend the two on a log scale; screenMatchMode Expand instead keeps the whole reference
// resolution in view (the canvas grows along the longer side), for screens that must fit on any shape.
// The fields may change at run time (the tablet path switches to matching the height); the next query
// sees the change.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  static constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution = kReferenceResolution;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;  // ConstantPixelSize only

  CanvasScaler();
  ~CanvasScaler() override;

  void Deserialize(const Fields& f) override;

  // Screen pixels per canvas unit for a view of that size.
  float ScaleFactorFor(Vector2 screenSize) const;
};

}  // namespace engine
