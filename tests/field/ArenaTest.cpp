/*
 * Checks the pieces that shape the arena: the camera fit for the screen's aspect, the walls placed
 * on the fitted view, the parallax layers and the rotation lock. The fit is tested first as a
 * plain calculation and then in a scene, where the walls read the view it leaves behind. The scene
 * tests load a small JSON scene, run frames and compare transforms with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <engine/render/Camera.h>
#include <engine/render/Screen.h>
#include <engine/ui/CanvasScaler.h>

#include "BallField.h"
#include "field/AspectRatioCheck.h"
#include "field/WallColliders.h"

namespace zamborra::testing {
namespace {

// A 9:19.5 phone has an aspect of about 0.46, below 0.5, and gets 11 + 2 = 13. A 3:4 screen gets
// 11 + 3 - 2 = 12, so both adjustments enter into the tablet size.
TEST(AspectRatioCheckTest, FitsTallPhonesAndTabletShapesOnly) {
  struct Case {
    float aspect;
    bool tall;
    bool tablet;
    float size;  // from 11 with adjustments 2 (tall) and 3 (tablet)
  };
  const Case cases[] = {
      {9.0f / 19.5f, true, false, 13.0f},   // a tall phone grows by the tall adjustment
      {0.5f, false, false, 11.0f},          // exactly 2:1 is not tall
      {9.0f / 16.0f, false, false, 11.0f},  // the reference phone keeps the camera
      {0.75f, false, true, 12.0f},          // 3:4: + tablet - tall adjustment
      {0.7451f, false, true, 12.0f},        // rounds to 0.75
      {0.7549f, false, true, 12.0f},
      // The shapes nearest 3:4 are fitted as tablets too, from 0.595 (rounds to 0.60) wider.
      {0.744f, false, true, 12.0f},
      {0.756f, false, true, 12.0f},
      {10.0f / 16.0f, false, true, 12.0f},
      {2.0f / 3.0f, false, true, 12.0f},
      {0.594f, false, false, 11.0f},  // rounds to 0.59: still a phone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    const auto fit = AspectRatioCheck::FitFor(c.aspect, 11.0f, 2.0f, 3.0f);
    EXPECT_EQ(fit.isIPhoneX, c.tall);
    EXPECT_EQ(fit.isTablet, c.tablet);
    EXPECT_EQ(fit.tabletResolution, c.tablet);
    EXPECT_FLOAT_EQ(fit.orthographicSize, c.size);
  }
}

// The fit and the walls from a real scene, with the walls listed before the camera fit: the fit
// still comes first, so the walls stand on the fitted view.
TEST(WallCollidersTest, WallsStandOnTheFittedViewsEdges) {
  struct Case {
    int width, height;
    float halfHeight;
  };
  // One screen for each outcome of the fit: unchanged, tall and tablet.
  for (const Case& c : {Case{540, 960, 11.0f}, Case{1080, 2340, 13.0f}, Case{1536, 2048, 12.0f}}) {
    SCOPED_TRACE(c.height);
    GameTestScene t;
    // The screen gets its shape before the load, so that the fit already sees it when the scene's
    // components first run.
    engine::Screen::Of(t.engine()).width = c.width;
    engine::Screen::Of(t.engine()).height = c.height;
    t.LoadJson(R"({"layers": ["Default", "Floor", "Wall", "Ceiling"], "objects": [
      {"name": "Walls", "position": [0, 1], "components": [{"type": "WallColliders", "bottom": "Walls/WallBottom",
        "left": "WallLeft", "right": "WallRight", "ceiling": "WallTop"}],
       "children": [{"name": "WallBottom", "layer": "Floor"}]},
      {"name": "WallLeft"}, {"name": "WallRight"}, {"name": "WallTop", "active": false},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}]},
      {"name": "Main Camera", "position": [0, 5, -10], "components": [{"type": "Camera", "orthographicSize": 11},
        {"type": "AspectRatioCheck", "canvas": "Canvas", "orthoGraphicAdjustment": 2, "tabletAdjustment": 3}]}]})");
    t.Frames(1);
    // Width follows from height by the aspect: 540 x 960 with half height 11 gives 6.1875 to each
    // side of the camera at x = 0.
    const float halfWidth = c.halfHeight * static_cast<float>(c.width) / static_cast<float>(c.height);
    EXPECT_NEAR(WallColliders::bottomLeft.x, -halfWidth, 1e-4f);
    EXPECT_NEAR(WallColliders::bottomLeft.y, 5.0f - c.halfHeight, 1e-4f);
    // The lower corner lies at the camera's own depth of -10, the upper one a unit in front of it
    // at -9.
    EXPECT_NEAR(WallColliders::bottomLeft.z, -10.0f, 1e-4f);
    EXPECT_NEAR(WallColliders::topRight.x, halfWidth, 1e-4f);
    EXPECT_NEAR(WallColliders::topRight.y, 5.0f + c.halfHeight, 1e-4f);
    EXPECT_NEAR(WallColliders::topRight.z, -9.0f, 1e-4f);
    engine::Scene& s = t.scene();
    // The floor is set by local position, so the parent at y = 1 lifts it from -4 to -3 in the
    // world.
    EXPECT_EQ(s.Find("Walls/WallBottom")->transform().localPosition, engine::Vector3(0, -4, 0));
    EXPECT_EQ(s.Find("Walls/WallBottom")->transform().Position().y, -3.0f);  // relative to its parent
    // The ceiling is inactive in the scene and still has to be found and moved.
    EXPECT_EQ(s.Find("WallTop")->transform().Position(), engine::Vector3(0, 5.0f + c.halfHeight, 0));
    EXPECT_NEAR(s.Find("WallLeft")->transform().Position().x, -halfWidth, 1e-4f);
    EXPECT_NEAR(s.Find("WallRight")->transform().Position().x, halfWidth, 1e-4f);
    const auto* scaler = s.Find("Canvas")->GetComponent<engine::CanvasScaler>();
    // Only the tablet-shaped screen switches the canvas to a reference width of 1536.
    EXPECT_EQ(scaler->referenceResolution.x, c.width == 1536 ? 1536.0f : 1080.0f);
    EXPECT_EQ(AspectRatioCheck::Instance->isIPhoneX, c.height == 2340);
  }
}

TEST(ParallaxTest, ALayerSettlesAgainstTheTanksMove) {
  GameTestScene t;
  t.LoadJson(R"({"layers": ["Default", "Player"], "objects": [
    {"name": "Tank", "layer": "Player", "position": [2, -3], "components": [{"type": "Player"}]},
    {"name": "Skyline", "position": [1, 4, 5]},
    {"name": "Far", "position": [-3, 6]},
    {"name": "Parallax", "components": [{"type": "Parallax", "parallaxLayers": [
      {"obj": "Skyline", "movementPercentage": 0.1, "speed": 2}, {"obj": "Far", "movementPercentage": -0.5, "speed": 4}]}]}]})");
  t.Frames(1);
  const engine::Vector3 oneFrame = t.scene().Find("Skyline")->transform().Position();
  // A layer heads for its start minus the tank's x times its percentage, here 1 - 2 * 0.1 = 0.8.
  // One frame covers speed * dt = 2/60 of that way.
  EXPECT_NEAR(oneFrame.x, 1.0f - 0.2f * (2.0f / 60.0f), 1e-5f);  // a share of the way per frame
  t.Seconds(10);
  EXPECT_NEAR(t.scene().Find("Skyline")->transform().Position().x, 0.8f, 1e-4f);
  EXPECT_EQ(t.scene().Find("Skyline")->transform().Position().y, 4.0f);
  EXPECT_EQ(t.scene().Find("Skyline")->transform().Position().z, 5.0f);
  // A negative percentage moves the layer along with the tank: -3 + 2 * 0.5 = -2.
  EXPECT_NEAR(t.scene().Find("Far")->transform().Position().x, -2.0f, 1e-4f);
}

TEST(FreezeRotationTest, StaysUnrotatedUnderASpinningParent) {
  GameTestScene t;
  t.LoadJson(R"({"objects": [{"name": "Ball", "rotation": 40, "children": [
    {"name": "Glow", "rotation": 10, "components": [{"type": "FreezeRotation"}]}]}]})");
  engine::SceneObject& ball = *t.scene().Find("Ball");
  // The parent turns before each frame, so the child has to cancel the new angle as well as its
  // own 10 degrees within that same frame. Correcting it once at start would fail on the first
  // pass.
  for (int i = 0; i < 5; ++i) {
    ball.transform().localRotation += 33.0f;
    t.Frames(1);
    EXPECT_NEAR(t.scene().Find("Ball/Glow")->transform().Rotation(), 0.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace zamborra::testing
