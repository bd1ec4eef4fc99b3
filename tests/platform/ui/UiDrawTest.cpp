/*
 * Runs UI scenes through a headless Display and checks what comes out. One fixture writes sprite
 * files to a folder, opens a display on them and captures frames to a PNG, whose pixels show draw
 * results, group fading and mask clipping. A second fixture reuses it with a larger target and its
 * own pictures, to ask a canvas which pixel area it hides completely. In both, the sprite files
 * must exist before the display opens, and a frame must run before results are read.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include <engine/core/Scene.h>
#include <engine/render/Camera.h>
#include <engine/render/Display.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>

#include "UiFixture.h"
#include "platform/render/RenderFixture.h"

namespace engine::testing {
namespace {

using render_test::Near;
using render_test::Pixel;

// The real renderer into an offscreen picture of 108 x 192 pixels: 0.1 px per canvas unit.
class UiDrawTest : public UiFixture {
 protected:
  void SetUp() override {
    dir = render_test::WriteSpriteFixture("ui_draw");
    Open(108, 192);
  }
  // Kept apart from SetUp so that a derived fixture can prepare its own sprite list and choose
  // another target size.
  void Open(int width, int height) {
    Display::Options o;
    o.width = width;
    o.height = height;
    o.headless = true;
    o.spriteList = dir / "sprites.json";
    display = std::make_unique<Display>(engine, o);
  }
  // The display goes first because it was opened on the sprite list in this folder.
  void TearDown() override {
    display.reset();
    std::filesystem::remove_all(dir);
  }
  // Runs one frame first, so that changes made since the last shot are in the picture. Each shot
  // reuses the same file name, and a failed capture doesn't stop here, so callers check ok() where
  // it matters.
  render_test::Picture Shoot() {
    engine.Advance(1);
    const auto file = dir / "shot.png";
    EXPECT_TRUE(display->Capture(file));
    return render_test::Picture(file);
  }
  std::filesystem::path dir;
  std::unique_ptr<Display> display;
};

// At 0.1 px per unit each 540 x 960 panel fills a 54 x 96 px quarter: red lower left, the faded
// group upper right, the mask upper left. The lower right is left to the camera and the label.
// "Wide" is 216 px across, so unclipped it would spill over the upper right quarter too.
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
  // Dividing by 19.2 turns pixels into world units: 27 px right of and 48 px below the centre (54,
  // 96) is (81, 144) in the picture.
  label.transform().SetPosition({27.0f / 19.2f, -48.0f / 19.2f, 0.0f});

  auto shot = Shoot();
  ASSERT_TRUE(shot.ok());
  const Pixel red{255, 0, 0}, blue{0, 0, 255}, white{255, 255, 255};
  // Rows from the top of the picture.
  EXPECT_TRUE(Near(shot.At(20, 150), red));
  // Right of the red panel and below the label, so the camera's background shows.
  EXPECT_TRUE(Near(shot.At(80, 180), blue));
  EXPECT_TRUE(Near(shot.At(20, 40), white));
  EXPECT_TRUE(Near(shot.At(80, 40), blue));  // the wide image is clipped, the green one faded out
  EXPECT_TRUE(Near(shot.At(81, 144), Pixel{255, 255, 0}));
  // The label is 19.2 px wide, so its left edge is near 71.4; x = 66 lies just outside and proves
  // its size.
  EXPECT_TRUE(Near(shot.At(66, 144), blue));

  // Only the alpha changes between the shots, which ties the blue seen at this point before to the
  // group and not to a missing green image.
  Get<CanvasGroup>("Canvas/Faded").alpha = 1.0f;
  auto again = Shoot();
  EXPECT_TRUE(Near(again.At(80, 40), Pixel{0, 255, 0}));
}

// A 540 x 960 view (0.5 px per canvas unit) with large pictures, which get textures of their own:
// "band" opaque throughout, "soft" with transparent rows along its top.
class UiCoverTest : public UiDrawTest {
 protected:
  // Replaces the base SetUp instead of extending it, since the display must open once, after the
  // pictures and the list below are written. Each temporary stream closes at the end of its
  // statement, so the files are complete by then.
  void SetUp() override {
    dir = render_test::WriteSpriteFixture("ui_cover");
    std::ofstream(dir / "band.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="400"><rect width="1080" height="400" fill="#334"/></svg>)";
    std::ofstream(dir / "soft.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="400"><rect y="20" width="1080" height="380" fill="#334"/></svg>)";
    std::ofstream(dir / "sprites.json") << R"({"sprites": [
      {"name": "white", "file": "white.svg", "size": [100, 100]},
      {"name": "band", "file": "band.svg", "size": [1080, 400]},
      {"name": "soft", "file": "soft.svg", "size": [1080, 400]}
    ]})";
    // The view and the display target must have the same size for the expected pixel rectangles to
    // hold.
    SetView(540, 960);
    Open(540, 960);
  }
};

struct CoverCase {
  const char* name;
  std::string object;         // the canvas' one child; its image is "Floor"
  // Left empty when the canvas must report no cover at all.
  std::optional<Rect> cover;  // target pixels, y down
  float tintAlpha = 1.0f;
};

TEST_F(UiCoverTest, OnlyAnImageOpaqueWhereItIsDrawnCoversAndOnlyItsWholePixels) {
  // Builds a full-width image standing on the canvas' bottom edge. The arguments are raw JSON
  // pieces; `object` lands right before "components", so it must end with a comma, as the "turned"
  // case does.
  auto bottom = [](const char* size, const char* image, const char* object = "") {
    return std::string(R"({"name": "Floor", )") + object + R"("components": [{"type": "RectTransform",
      "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": )" +
           size + R"(}, {"type": "Image", )" + image + "}]}";
  };
  // The mask spans the whole canvas and cuts nothing off the floor, yet being under a mask is
  // enough to rule out a cover.
  const std::string masked = R"({"name": "Clip", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Mask"}], "children": [)" +
                             bottom("[0, 400]", R"("sprite": "band")") + "]}";
  const std::string faded = R"({"name": "Group", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "CanvasGroup", "alpha": 0.99}], "children": [)" +
                            bottom("[0, 400]", R"("sprite": "band")") + "]}";
  // 400 units are 200 px, and with y down the top is 960 - 200 = 760. 461 units are 230.5 px, so
  // the edge falls at 729.5; the half-covered row is dropped and the cover starts at 730. The near
  // misses are small on purpose: FC is an alpha of 252 out of 255.
  const CoverCase cases[] = {
      {"copied pixel for pixel", bottom("[0, 400]", R"("sprite": "band", "color": "#FF0000")"),
       Rect{0, 760, 540, 200}},
      {"stretched: the whole pixels inside", bottom("[0, 461]", R"("sprite": "band")"),
       Rect{0, 730, 540, 230}},
      {"translucent colour", bottom("[0, 400]", R"("sprite": "band", "color": "#FFFFFFFC")"), {}},
      {"translucent tint", bottom("[0, 400]", R"("sprite": "band")"), {}, 0.5f},
      {"under a faded group", faded, {}},
      {"under a mask", masked, {}},
      {"transparent rows in the picture", bottom("[0, 400]", R"("sprite": "soft")"), {}},
      {"turned", bottom("[0, 400]", R"("sprite": "band")", R"("rotation": 1, )"), {}},
      {"half filled",
       bottom("[0, 400]",
              R"("sprite": "band", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5)"),
       {}},
      {"a small picture stretched from a shared page", bottom("[0, 400]", R"("sprite": "white")"), {}},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(CanvasWith("[" + c.object + "]"));
    // The floor sits directly under the canvas or inside one of the two wrappers, depending on the
    // case.
    SceneObject* floor = engine.scene()->Find("Canvas/Floor");
    if (!floor) floor = engine.scene()->Find("Canvas/Group/Floor");
    if (!floor) floor = engine.scene()->Find("Canvas/Clip/Floor");
    ASSERT_NE(floor, nullptr);
    floor->GetComponent<Image>()->tint.a = c.tintAlpha;
    engine.Advance(1);  // the first draw settles how each picture is sampled
    // Starts with impossible values, so a cover reported without filling in the rectangle fails
    // the comparisons.
    Rect r{-1, -1, -1, -1};
    const bool covers = Get<Canvas>("Canvas").OpaqueCover(display->Context(), r);
    // Fatal, because the code below dereferences the expected cover, which must not happen when it
    // is empty.
    ASSERT_EQ(covers, c.cover.has_value());
    if (!covers) continue;
    EXPECT_FLOAT_EQ(r.x, c.cover->x);
    EXPECT_FLOAT_EQ(r.y, c.cover->y);
    EXPECT_FLOAT_EQ(r.width, c.cover->width);
    EXPECT_FLOAT_EQ(r.height, c.cover->height);
  }
}

}  // namespace
}  // namespace engine::testing
