#include <gtest/gtest.h>

#include <algorithm>

#include "field/Target.h"
#include "field/TargetManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/ui/RectTransform.h"
#include "support/GameTestScene.h"

namespace zamborra {
namespace {

// The top of the heads-up display on screen during play: score and progress bar with its badges.
float HudBottomOnScreen(engine::Scene& s) {
  float bottom = 1e9f;
  for (const char* path : {"Canvas/HUD/HUDTop/Score", "Canvas/HUD/HUDTop/Progress/CurrBack",
                           "Canvas/HUD/HUDTop/Progress/NextBack", "Canvas/HUD/HUDTop/Progress/Bar"})
    bottom = std::min(bottom, s.Find(path)->GetComponent<engine::RectTransform>()->ScreenRect().y);
  return bottom;
}

// Every ball bounces at its own speed; the world's gravity keeps each one's highest point under the
// score and the progress bar on every screen shape from 3:4 to 9:21 (the largest covered both on 9:16).
TEST(BounceHeightTest, EveryBallsHighestPointStaysBelowTheHudOnEveryScreenShape) {
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{1536, 2048}, {720, 1080},  {800, 1280}, {1080, 1920}, {1080, 2160},
                          {1080, 2280}, {1080, 2340}, {540, 1200}, {1080, 2520}};
  for (const Shape& shape : shapes) {
    testing::GameTestScene t;
    engine::Screen::Of(t.engine()).width = shape.width;
    engine::Screen::Of(t.engine()).height = shape.height;
    engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);
    t.LoadGameScene();
    t.Frames(2);
    engine::Scene& s = t.scene();
    s.Find("Canvas/HUD/HUDTop")->GetComponent<engine::RectTransform>()->SetAnchoredY(0.0f);  // its play place
    const float hud = HudBottomOnScreen(s);
    const engine::Camera& camera = *engine::Camera::Main(s);
    for (const TargetSize size :
         {TargetSize::Small, TargetSize::Medium, TargetSize::Large, TargetSize::ExtraLarge}) {
      SCOPED_TRACE(::testing::Message()
                   << shape.width << "x" << shape.height << ", size " << static_cast<int>(size));
      TargetManager::Instance->SpawnTarget({size, 1000});
      Target* ball = TargetManager::Instance->activeTargets.back()->GetComponent<Target>();
      const float radius = 0.5f * Target::ValuesFor(size).ballScale;
      float highest = -1e9f;
      for (int frame = 0; frame < 60 * 8; ++frame) {
        t.Frames(1);
        if (!ball->bouncedOnce) continue;
        const engine::Vector3 at = ball->transform().Position();
        highest = std::max(highest, camera.WorldToScreenPoint({at.x, at.y + radius, 0.0f}).y);
      }
      ASSERT_TRUE(ball->bouncedOnce);
      EXPECT_LT(highest, hud);
      TargetManager::Instance->ReturnTarget(&ball->object());
    }
  }
}

}  // namespace
}  // namespace zamborra
