#include "field/Skyline.h"

#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/render/Camera.h>
#include <engine/render/Screen.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/tween/Ease.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiTweens.h>

#include "base/PrefKeys.h"

namespace zamborra {

namespace {
constexpr float kMenuContainerY = 250.0f;
constexpr float kMenuBackgroundY = -50.0f;
constexpr float kPlayContainerY = 340.0f;
constexpr float kPlayBackgroundY = 0.0f;
constexpr float kPlayOverlayAlpha = 0.5f;
constexpr float kRiseSeconds = 0.33f;
}  // namespace

void Skyline::Deserialize(const engine::Fields& f) {
  f.Ref("container", container);
  f.Ref("background", background);
  f.Ref("overlay", overlay);
  f.Ref("picture", picture);
  f.Get("displayName", displayName);
  f.Get("thumbnail", thumbnail);
  f.Get("replacementLogo", replacementLogo);
  f.Get("floor", floor);
}

void Skyline::Awake() {
  // The catalogue sets the real lock from the skyline's unlock key at start.
  isLocked = engine::PreferenceStore::Of(engine()).GetInt(PrefKeys::ThemeKey(displayName),
                                                          PrefKeys::kUnlockedAbsent) == 1;
}

void Skyline::LateUpdate() {
  if (!background || !picture) return;
  auto* sky = background->object().GetComponent<engine::Image>();
  if (!sky) return;
  const engine::Sprite* art = engine::SpriteAtlas::Of(engine()).Find(picture->sprite);
  const auto& screen = engine::Screen::Of(engine());
  const engine::RectTransform* rt = picture->rectTransform();
  if (!rt) return;
  const engine::Rect r = [rt] {
    const engine::RectTransform::KeepRects keep;  // the four corners share their parents' rectangles
    return rt->ScreenRect();
  }();
  const bool coversView = art && art->texture && art->opaque && r.x <= 0.0f && r.y <= 0.0f &&
                          r.xMax() >= static_cast<float>(screen.width) &&
                          r.yMax() >= static_cast<float>(screen.height);
  // An opaque picture over the whole view hides the sky: filling it would cost a third of a screen.
  if (sky->enabled() == coversView) sky->SetEnabled(!coversView);
  if (!overlay) return;
  // The overlay over such a picture is the picture drawn that much transparent over the overlay's
  // colour, which the camera clears the view to: one blended pass instead of a copy and a blended one.
  engine::Camera* camera = engine::Camera::Main(scene());
  const bool fold = coversView && camera;
  if (fold) {
    camera->backgroundColor = {overlay->color.r, overlay->color.g, overlay->color.b, 1.0f};
    // The complement in whole steps of alpha, as the blend would weigh the picture under the overlay.
    picture->color.a = static_cast<float>(255 - engine::Color::ToByte(overlay->color.a)) / 255.0f;
  } else {
    picture->color.a = 1.0f;
  }
  if (overlay->enabled() == fold) overlay->SetEnabled(!fold);
}

void Skyline::MoveUp() {
  auto& tweens = engine::Tweens::Of(engine());
  if (container) {
    tweens.Kill(container->transform());
    engine::UiTweens::AnchorPosY(*container, kPlayContainerY, kRiseSeconds).SetEase(engine::Ease::OutBack);
  }
  if (background) {
    tweens.Kill(background->transform());
    engine::UiTweens::AnchorPosY(*background, kPlayBackgroundY, kRiseSeconds).SetEase(engine::Ease::OutBack);
  }
  if (overlay) {
    tweens.Kill(*overlay);
    engine::UiTweens::Fade(*overlay, kPlayOverlayAlpha, kRiseSeconds).SetEase(engine::Ease::Linear);
  }
}

void Skyline::MoveDown() {
  auto& tweens = engine::Tweens::Of(engine());
  if (container) {
    tweens.Kill(container->transform());
    container->SetAnchoredY(kMenuContainerY);
  }
  if (background) {
    tweens.Kill(background->transform());
    background->SetAnchoredY(kMenuBackgroundY);
  }
  if (overlay) {
    tweens.Kill(*overlay);
    overlay->SetAlpha(0.0f);
  }
}

void Skyline::TakePlaceOf(Skyline& shown) {
  auto& tweens = engine::Tweens::Of(engine());
  const bool rising = shown.container && tweens.IsTweening(shown.container->transform());
  if (container && shown.container) container->SetAnchoredY(shown.container->anchoredPosition().y);
  if (background && shown.background) background->SetAnchoredY(shown.background->anchoredPosition().y);
  if (overlay && shown.overlay) overlay->SetAlpha(shown.overlay->alpha());
  if (shown.container) tweens.Kill(shown.container->transform());
  if (shown.background) tweens.Kill(shown.background->transform());
  if (shown.overlay) tweens.Kill(*shown.overlay);
  if (rising) MoveUp();
}

}  // namespace zamborra
