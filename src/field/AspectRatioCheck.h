#pragma once

#include <engine/core/Component.h>

#include "base/SingletonBehaviour.h"

namespace engine {
class CanvasScaler;
class Camera;
}  // namespace engine

namespace zamborra {

// Fits the camera and the UI scaling to very tall phones and to 4:3 tablets.
class AspectRatioCheck : public SingletonBehaviour<AspectRatioCheck> {
 public:
  // After the camera itself, before the walls take the view's corners.
  static constexpr int kExecutionOrder = -900;

  engine::CanvasScaler* canvas = nullptr;
  bool isIPhoneX = false;
  bool isTablet = false;
  float orthoGraphicAdjustment = 0.0f;
  float tabletAdjustment = 0.0f;

  // What a screen of aspect width ÷ height does to a camera of `orthographicSize`.
  // Width over height, in hundredths, from which a screen is fitted as a tablet.
  static constexpr int kTabletFromHundredths = 60;

  struct Fit {
    bool isIPhoneX = false;
    bool isTablet = false;
    float orthographicSize = 0.0f;
    bool tabletResolution = false;  // the UI's reference resolution becomes 1536 × 2048
  };
  static Fit FitFor(float aspect, float orthographicSize, float orthoGraphicAdjustment,
                    float tabletAdjustment);

  void Deserialize(const engine::Fields& f) override;
  void Start() override;

  void ResetAspectRatio();
};

}  // namespace zamborra
