#include <filesystem>

#include "UiFixture.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace engine::testing {
namespace {

using render_test::Near;
using render_test::Pixel;

// The real renderer into an offscreen picture of 108 x 192 pixels: 0.1 px per canvas unit.
class UiDrawTest : public UiFixture {
 protected:
  void SetUp() override {
    dir = render_test::WriteSpriteFixture("ui_draw");
    Display::Options o;
    o.width = 108;
    o.height = 192;
    o.headless = true;
    o.spriteList = dir / "sprites.json";
    display = std::make_unique<Display>(engine, o);
  }
  void TearDown() override {
    display.reset();
    std::filesystem::remove_all(dir);
  }
  render_test::Picture Shoot() {
    engine.Advance(1);
    const auto file = dir / "shot.png";
    EXPECT_TRUE(display->Capture(file));
    return render_test::Picture(file);
  }
  std::filesystem::path dir;
  std::unique_ptr<Display> display;
};

TEST_F(UiDrawTest, CanvasDrawsOverTheWorldWithGroupsAndMasks) {
  Load(CanvasWith(R"([
    {"name": "Red", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
      "anchoredPosition": [0, 0], "sizeDelta": [540, 960]}, {"type": "Image", "color": "#FF0000"}]},
    {"name": "Faded", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
      "anchoredPosition": [0, 0], "sizeDelta": [540, 960]}, {"type": "CanvasGroup", "alpha": 0}],
      "children": [{"name": "Green", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [0, 0]}, {"type": "Image", "color": "#00FF00"}]}]},
    {"name": "Clip", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
      "anchoredPosition": [0, 0], "sizeDelta": [540, 960]}, {"type": "Mask", "showMaskGraphic": false}, {"type": "Image"}],
      "children": [{"name": "Wide", "components": [{"type": "RectTransform", "sizeDelta": [2160, 960]},
        {"type": "Image", "sprite": "white"}]}]}
  ])"));
  auto& camera = engine.scene()->CreateObject("Main Camera").AddComponent<Camera>();
  camera.backgroundColor = {0, 0, 1, 1};
  camera.orthographicSize = 5.0f;  // 19.2 px per world unit, world (0, 0) at (54, 96)
  camera.transform().localPosition = {0, 0, -10};
  // A floating label: a world-space canvas at a world position, its image without a RectTransform
  // drawn at its natural size (100 units, scaled to one world unit).
  SceneObject& label = engine.scene()->CreateObject("Label");
  label.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
  label.AddComponent<Image>().color = Color::FromHex("#FFFF00");
  label.transform().localScale = {0.01f, 0.01f, 1.0f};
  label.transform().SetPosition({27.0f / 19.2f, -48.0f / 19.2f, 0.0f});

  auto shot = Shoot();
  ASSERT_TRUE(shot.ok());
  const Pixel red{255, 0, 0}, blue{0, 0, 255}, white{255, 255, 255};
  // Rows from the top of the picture.
  EXPECT_TRUE(Near(shot.At(20, 150), red));
  EXPECT_TRUE(Near(shot.At(80, 180), blue));
  EXPECT_TRUE(Near(shot.At(20, 40), white));
  EXPECT_TRUE(Near(shot.At(80, 40), blue));  // the wide image is clipped, the green one faded out
  EXPECT_TRUE(Near(shot.At(81, 144), Pixel{255, 255, 0}));
  EXPECT_TRUE(Near(shot.At(66, 144), blue));

  Get<CanvasGroup>("Canvas/Faded").alpha = 1.0f;
  auto again = Shoot();
  EXPECT_TRUE(Near(again.At(80, 40), Pixel{0, 255, 0}));
}

}  // namespace
}  // namespace engine::testing
