#include <gtest/gtest.h>

#include <algorithm>

#include <engine/core/SceneObject.h>
#include <engine/render/Camera.h>
#include <engine/render/Screen.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/ui/RectTransform.h>

#include "field/Target.h"
#include "field/TargetManager.h"
#include "support/GameTestScene.h"

namespace zamborra {
namespace {

// The game scene at a screen size, with the heads-up display at its place in play.
struct Field {
  testing::GameTestScene t;
  Field(int width, int height) {
    engine::Screen::Of(t.engine()).width = width;
    engine::Screen::Of(t.engine()).height = height;
    engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);
    t.LoadGameScene();
    t.Frames(2);
    t.scene().Find("Canvas/HUD/HUDTop")->GetComponent<engine::RectTransform>()->SetAnchoredY(0.0f);
  }

  // The lowest on-screen y of the score and the progress bar with its badges.
  float HudBottomOnScreen() {
    float bottom = 1e9f;
    for (const char* path : {"Canvas/HUD/HUDTop/Score", "Canvas/HUD/HUDTop/Progress/CurrBack",
                             "Canvas/HUD/HUDTop/Progress/NextBack", "Canvas/HUD/HUDTop/Progress/Bar"})
      bottom = std::min(bottom, t.scene().Find(path)->GetComponent<engine::RectTransform>()->ScreenRect().y);
    return bottom;
  }

  // One ball of `size` over eight seconds of bounces (nine or more of the largest).
  struct Bounces {
    float lowest = 1e9f, highest = -1e9f;  // of its centre after the first bounce, world units
    float topOnScreen = -1e9f;             // the highest on-screen y of its top
  };
  Bounces Bounce(TargetSize size) {
    TargetManager::Instance->SpawnTarget({size, 1000});
    Target* ball = TargetManager::Instance->activeTargets.back()->GetComponent<Target>();
    const engine::Camera& camera = *engine::Camera::Main(t.scene());
    const float radius = 0.5f * Target::ValuesFor(size).ballScale;
    Bounces b;
    for (int frame = 0; frame < 60 * 8; ++frame) {
      t.Frames(1);
      if (!ball->bouncedOnce) continue;
      const engine::Vector3 at = ball->transform().Position();
      b.lowest = std::min(b.lowest, at.y);
      b.highest = std::max(b.highest, at.y);
      b.topOnScreen = std::max(b.topOnScreen, camera.WorldToScreenPoint({at.x, at.y + radius, 0.0f}).y);
    }
    EXPECT_TRUE(ball->bouncedOnce);
    TargetManager::Instance->ReturnTarget(&ball->object());
    return b;
  }
};

// The heights the level list is tuned for, in world units from the bounce to the top of the arc: the
// world's gravity is the least that keeps the largest ball under the score on a 9:16 phone. A steeper
// world leaves the tank too little room under the balls; a flatter one lets the largest cover the score.
TEST(BounceHeightTest, EverySizeRisesToItsDesignedHeight) {
  const struct {
    TargetSize size;
    float rise;
  } cases[] = {
      {TargetSize::Small, 4.2f},
      {TargetSize::Medium, 4.8f},
      {TargetSize::Large, 6.6f},
      {TargetSize::ExtraLarge, 8.6f},
  };
  Field field(1080, 1920);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "size " << static_cast<int>(c.size));
    const Field::Bounces b = field.Bounce(c.size);
    EXPECT_NEAR(b.highest - b.lowest, c.rise, 0.4f);
  }
}

// Phones of 9:16 and taller keep the camera (taller ones widen it); 3:4 tablets, and the shapes that
// round to 3:4, take the tablet adjustment with their smaller interface.
TEST(BounceHeightTest, TheLargestBallStaysUnderTheScoreOnPhonesAndTablets) {
  const struct {
    int width, height;
  } shapes[] = {
      {540, 960},   {1080, 1920}, {1080, 2160},  // 9:16, 9:18
      {1080, 2340}, {720, 1600},  {1080, 2520},  // 9:19.5, 9:20, 9:21
      {1200, 1600}, {1536, 2048}, {1200, 1590},  // 3:4 and a shape that rounds to it
      {580, 1000},                               // the widest shape fitted as a phone
      {800, 1280},  {720, 1080},  {1488, 2266},  // 10:16, 2:3 and tablets between them and 3:4
      {1640, 2360}, {1116, 1500}, {800, 1000},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height);
    Field field(shape.width, shape.height);
    const float hud = field.HudBottomOnScreen();
    EXPECT_LT(field.Bounce(TargetSize::ExtraLarge).topOnScreen, hud);
  }
}

}  // namespace
}  // namespace zamborra
