#include "ui/ScreenEffects.h"

#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/render/Camera.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiTweens.h>

namespace zamborra {

using engine::Ease;
using engine::UiTweens;

void ScreenEffects::Deserialize(const engine::Fields& f) {
  f.RequiredRef("fade", fade_);
  f.RequiredRefs("shaken", shaken_);
}

void ScreenEffects::FadeIn() {
  UiTweens::Fade(*fade_, 0.0f, 0.2f).SetDelay(0.1f);
}

void ScreenEffects::FadeOut(std::function<void()> done) {
  UiTweens::Fade(*fade_, 1.0f, 0.25f).OnComplete(std::move(done));
}

void ScreenEffects::Shake(float duration) {
  // The list is filled once at load: balls shake the screen on every bounce, so this must not allocate.
  ShakePositions(shaken_, duration);
}

void ScreenEffects::ShakePositions(std::span<engine::RectTransform* const> rects, float duration) {
  auto& tweens = engine::Tweens::Of(engine());
  for (engine::RectTransform* rt : rects) {
    if (tweens.IsTweening(engine::TweenTarget(rt->transform()))) continue;  // still shaking
    UiTweens::PunchAnchorPos(*rt, {2.0f, 5.0f}, duration, kShakeVibrato, kPunchElasticity, true)
        .SetEase(Ease::OutCubic)
        .OnComplete([rt, duration] {
          UiTweens::PunchAnchorPos(*rt, {-2.0f, -5.0f}, duration, kShakeVibrato, kPunchElasticity, true)
              .SetEase(Ease::OutCubic);
        });
  }
  // The camera shakes its drawn view only, so touches and world conversions stay steady, and it
  // settles back on its own rest position (wherever the scene put it).
  engine::Camera* camera = engine::Camera::Main(scene());
  if (!camera) return;
  tweens.Kill(engine::TweenTarget(*camera));
  camera->shakeOffset = {};
  tweens
      .Shake<engine::Vector3>(
          engine::TweenTarget(*camera), [camera] { return camera->shakeOffset; },
          [camera](engine::Vector3 v) {
            camera->shakeOffset = {v.x, v.y, 0.0f};
          },
          {0.5f, 0.5f, 0.0f}, duration, kShakeVibrato, kCameraShakeRandomness, true)
      .OnComplete([camera] { camera->shakeOffset = {}; });
}

}  // namespace zamborra
