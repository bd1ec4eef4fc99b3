#include <gtest/gtest.h>

#include <engine/core/SceneObject.h>
#include <engine/physics/BoxCollider2D.h>
#include <engine/render/Camera.h>
#include <engine/render/Screen.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/RectTransform.h>

#include "field/FloorFit.h"
#include "field/Player.h"
#include "field/WallColliders.h"
#include "support/GameTestScene.h"

namespace zamborra {
namespace {

struct ScreenCase {
  int width, height;
};
// The reference phone, a tall phone, a tablet and a phone wider than the reference.
constexpr ScreenCase kScreens[] = {{540, 960}, {1080, 2340}, {1536, 2048}, {720, 1080}};

// Screen y of the floor collider's top edge, where balls bounce and the tank stands.
float ColliderTopOnScreen(engine::Scene& scene, const char* path) {
  const auto* box = scene.Find(path)->GetComponent<engine::BoxCollider2D>();
  const engine::Vector3 top =
      box->object().transform().TransformPoint({0.0f, box->Offset().y + box->Size().y * 0.5f, 0.0f});
  return engine::Camera::Main(scene)->WorldToScreenPoint(top).y;
}

void SetActiveScreen(testing::GameTestScene& t, ScreenCase c) {
  engine::Screen::Of(t.engine()).width = c.width;
  engine::Screen::Of(t.engine()).height = c.height;
}

// A floor strip under a plain canvas, moved down as the menu does before the fit runs: the fit is for
// its place during play, and a strip that hangs below the view edge keeps its picture on the collider.
TEST(FloorFitTest, TheStripsTopMeetsTheFloorColliderAtItsPlayPlace) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.height);
    testing::GameTestScene t;
    SetActiveScreen(t, c);
    t.LoadJson(R"({"layers": ["Default", "Floor", "UI"], "objects": [
      {"name": "Main Camera", "position": [0, 5, -10], "components": [{"type": "Camera", "orthographicSize": 11},
        {"type": "AspectRatioCheck", "canvas": "Canvas", "orthoGraphicAdjustment": 2.4, "tabletAdjustment": 3}]},
      {"name": "Walls", "position": [0, 0.5], "components": [{"type": "WallColliders", "bottom": "Walls/WallBottom", "floorLevel": -4}],
       "children": [{"name": "WallBottom", "layer": "Floor", "components": [{"type": "BoxCollider2D", "size": [40, 4], "offset": [0, -2]}]}]},
      {"name": "Fit", "components": [{"type": "FloorFit", "floor": "Canvas/Floor", "floorImage": "Canvas/Floor/FloorImage", "floorCollider": "Walls/WallBottom"}]},
      {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}],
       "children": [{"name": "Floor", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
          "pivot": [0.5, 0], "sizeDelta": [1080, 190], "anchoredPosition": [0, -200]}],
         "children": [{"name": "FloorImage", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
            "pivot": [0.5, 1], "sizeDelta": [1080, 230]}, {"type": "Image", "sprite": "floor"}]}]}]}]})");
    t.Frames(1);
    engine::Scene& s = t.scene();
    s.Find("Canvas/Floor")->GetComponent<engine::RectTransform>()->SetAnchoredY(0.0f);
    const float collider = ColliderTopOnScreen(s, "Walls/WallBottom");
    EXPECT_GT(collider, 0.0f);
    EXPECT_LT(collider, c.height * 0.5f);
    const engine::Rect image =
        s.Find("Canvas/Floor/FloorImage")->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(image.yMax(), collider, 0.5f);
    EXPECT_LE(image.y, 0.5f) << "the picture reaches the bottom of the screen";
    EXPECT_GE(image.height, 230.0f * s.Find("Canvas")->GetComponent<engine::Canvas>()->ScaleFactor() - 0.5f)
        << "a tall enough picture keeps its height";
  }
}

// The authored game scene: the floor picture meets the collider and spans the screen (the 3:4 path
// widens the UI canvas), and the skyline behind the field covers the view from side to side even with
// the tank at a wall and the parallax drift at its largest.
TEST(FloorFitTest, TheGameScenesFloorAndSkylineFitEveryScreen) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.height);
    testing::GameTestScene t;
    SetActiveScreen(t, c);
    engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);
    t.LoadGameScene();
    t.Frames(2);
    engine::Scene& s = t.scene();
    s.Find("Canvas/Floor")->GetComponent<engine::RectTransform>()->SetAnchoredY(0.0f);
    const engine::Rect image =
        s.Find("Canvas/Floor/FloorImage")->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(image.yMax(), ColliderTopOnScreen(s, "Walls/WallBottom"), 0.5f);
    EXPECT_LE(image.y, 0.5f) << "the picture reaches the bottom of the screen";
    EXPECT_LE(image.x, 0.0f) << "the floor spans the screen";
    EXPECT_GE(image.xMax(), static_cast<float>(c.width)) << "the floor spans the screen";

    for (const float side : {1.0f, -1.0f}) {
      engine::Transform& tank = Player::Instance->transform();
      const float x = side > 0.0f ? WallColliders::topRight.x - 1.0f : WallColliders::bottomLeft.x + 1.0f;
      for (int i = 0; i < 300; ++i) {  // held at the wall while the layer settles
        tank.SetPosition({x, tank.Position().y, tank.Position().z});
        t.Frames(1);
      }
      const engine::Rect picture = s.Find("Background/Skyline0/Container/Picture")
                                       ->GetComponent<engine::RectTransform>()
                                       ->ScreenRect();
      EXPECT_LE(picture.x, 0.0f) << "side " << side;
      EXPECT_GE(picture.xMax(), static_cast<float>(c.width)) << "side " << side;
      EXPECT_LT((picture.x + picture.width * 0.5f - c.width * 0.5f) * side, -1.0f)
          << "drifts against the tank";
    }
  }
}

}  // namespace
}  // namespace zamborra
