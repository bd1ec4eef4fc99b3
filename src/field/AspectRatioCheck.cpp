#include "field/AspectRatioCheck.h"

#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/render/Camera.h>
#include <engine/ui/CanvasScaler.h>

namespace zamborra {

AspectRatioCheck::Fit AspectRatioCheck::FitFor(float aspect, float orthographicSize,
                                               float orthoGraphicAdjustment, float tabletAdjustment) {
  Fit fit;
  fit.orthographicSize = orthographicSize;
  if (aspect < 0.5f) {
    fit.isIPhoneX = true;
    fit.orthographicSize += orthoGraphicAdjustment;
    return fit;
  }
  // 3:4 and the shapes nearest it (from 10:16 wider, rounded to two places): the wider the screen,
  // the less of it is left under the score, and a phone camera would let the largest ball rise into it.
  if (engine::Mathf::RoundToInt(aspect * 100.0f) >= kTabletFromHundredths) {
    fit.isTablet = true;
    fit.orthographicSize += tabletAdjustment;
    fit.orthographicSize -= orthoGraphicAdjustment;
    fit.tabletResolution = true;
  }
  return fit;
}

void AspectRatioCheck::Deserialize(const engine::Fields& f) {
  f.Ref("canvas", canvas);
  f.Get("orthoGraphicAdjustment", orthoGraphicAdjustment);
  f.Get("tabletAdjustment", tabletAdjustment);
}

void AspectRatioCheck::Start() {
  ResetAspectRatio();
}

void AspectRatioCheck::ResetAspectRatio() {
  engine::Camera* camera = object().GetComponent<engine::Camera>();
  if (!camera) camera = engine::Camera::Main(scene());
  if (!camera || camera->pixelHeight() <= 0.0f) return;
  const float a = camera->pixelWidth() / camera->pixelHeight();
  camera->SetAspect(a);
  const Fit fit = FitFor(a, camera->orthographicSize, orthoGraphicAdjustment, tabletAdjustment);
  isIPhoneX = fit.isIPhoneX;
  isTablet = fit.isTablet;
  camera->orthographicSize = fit.orthographicSize;
  if (fit.tabletResolution && canvas) canvas->referenceResolution = {1536.0f, 2048.0f};
}

}  // namespace zamborra
