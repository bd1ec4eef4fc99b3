/*
 * Checks how rectangles authored in JSON scenes turn into local rects, screen rects and world
 * positions. Most tests size the view, load a scene and compare hand-worked numbers, then change a
 * live element and read it again. Screen rects are pixels with y up from the bottom left, while
 * sizes, offsets and anchored positions are canvas units, so the scaler's factor lies between the
 * two. The scaler tests work on a bare CanvasScaler, and the last test covers a scene that must
 * fail to load.
 */
#include <engine/core/Scene.h>
#include <engine/core/SceneError.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/CanvasScaler.h>

#include "UiFixture.h"

namespace engine::testing {
namespace {

// Compares within 0.01 because factors such as 1024 / 1920 don't come out exact. The checks are
// non-fatal, so one bad rect reports all its wrong sides, each labelled with `what`.
void ExpectRect(const Rect& r, Rect want, const std::string& what) {
  EXPECT_NEAR(r.x, want.x, 0.01f) << what;
  EXPECT_NEAR(r.y, want.y, 0.01f) << what;
  EXPECT_NEAR(r.width, want.width, 0.01f) << what;
  EXPECT_NEAR(r.height, want.height, 0.01f) << what;
}

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, ScreenRectsFromAnchorsPivotsAndScalerAtSeveralViews) {
  Load(CanvasWith(R"([
    {"name": "TopBar", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
      "pivot": [0.5, 1], "anchoredPosition": [0, -120], "sizeDelta": [600, 200]}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "sizeDelta": [-40, -40]}],
      "children": [{"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
        "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [100, 50]}]}]},
    {"name": "Low", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [1080, 100]}]}
  ])"));
  struct Case {
    int w, h;
    float match;
    Rect topBar, corner, low;
  };
  // The first row by hand: the top bar's upper edge is 120 units below the top, so 960 - 60 = 900
  // px, and its 100 px height puts y at 800. The corner's right edge is 1080 - 20 - 10 = 1050
  // units, its left 950, hence 475 px.
  const Case cases[] = {
      // Phone at the reference aspect, half size: 0.5 px per unit whatever the match.
      {540, 960, 0.0f, {120, 800, 300, 100}, {475, 15, 50, 25}, {0, 0, 540, 50}},
      {1080, 1920, 1.0f, {240, 1600, 600, 200}, {950, 30, 100, 50}, {0, 0, 1080, 100}},
      // Tall phone, matching width: the canvas grows taller (1080 x 2340 units), bars follow the top.
      {540, 1170, 0.0f, {120, 1010, 300, 100}, {475, 15, 50, 25}, {0, 0, 540, 50}},
      // Tablet 3:4 matching height: 1440 x 1920 units, 0.533 px per unit.
      {768,
       1024,
       1.0f,
       {224, 853.333f, 320, 106.667f},
       {698.667f, 16, 53.333f, 26.667f},
       {0, 0, 576, 53.333f}},
  };
  for (const Case& c : cases) {
    SetView(c.w, c.h);
    // The scene is loaded once, so each case also checks that a live canvas takes up a new view
    // size and a match value written straight to the field.
    Get<CanvasScaler>("Canvas").matchWidthOrHeight = c.match;
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    ExpectRect(Rt("Canvas/TopBar").ScreenRect(), c.topBar, what + " top bar");
    ExpectRect(Rt("Canvas/Panel/Corner").ScreenRect(), c.corner, what + " corner");
    ExpectRect(Rt("Canvas/Low").ScreenRect(), c.low, what + " low");
  }
}

TEST_F(RectTransformTest, StretchSizeNestedScaleAndRotation) {
  SetView(1080, 1920);
  Load(CanvasWith(R"([
    {"name": "Panel", "scale": [0.5, 0.5], "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "sizeDelta": [-80, -120]}],
      "children": [{"name": "Box", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0],
        "sizeDelta": [100, 100]}]}]},
    {"name": "Turned", "rotation": 90, "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}]}
  ])"));
  RectTransform& panel = Rt("Canvas/Panel");
  // rect() is measured from the pivot and leaves out the element's own scale: 1080 - 80 = 1000
  // wide, 1920 - 120 = 1800 high, halved to either side of a central pivot.
  ExpectRect(panel.rect(), {-500, -900, 1000, 1800}, "stretched rect in its own space");
  // Half scale about the canvas centre: 500 x 900 pixels around (540, 960); the box at +100 px.
  ExpectRect(panel.ScreenRect(), {290, 510, 500, 900}, "scaled panel");
  // The parent's scale shrinks both offset and size: 200 units become 100 px, so the centre is
  // (640, 960) and the 50 px box starts at 615.
  ExpectRect(Rt("Canvas/Panel/Box").ScreenRect(), {615, 935, 50, 50}, "box in scaled panel");
  ExpectRect(Rt("Canvas/Turned").ScreenRect(), {490, 760, 100, 400}, "quarter turn");
  // The hit test must follow the rotation. This point is 140 px above the centre, inside the
  // turned half length of 200; the next is 160 px to the right, which only the unturned shape
  // would contain.
  EXPECT_TRUE(Rt("Canvas/Turned").ContainsScreenPoint({540, 1100}));
  EXPECT_FALSE(Rt("Canvas/Turned").ContainsScreenPoint({700, 960}));

  // Width set whatever the anchors stretch; the stretch keeps following the parent afterwards.
  panel.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
  EXPECT_FLOAT_EQ(panel.Size().x, 600);
  // The anchors still span the parent's 1080 units, so a width of 600 is stored as 600 - 1080 =
  // -480.
  EXPECT_FLOAT_EQ(panel.sizeDelta().x, -480);
}

// Passes that keep rectangles (ray casts, layout passes) still see every change made during them.
TEST_F(RectTransformTest, KeptRectanglesFollowChangesMadeWhileTheyAreKept) {
  SetView(1080, 1920);
  Load(CanvasWith(R"([
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "sizeDelta": [-80, -120]}],
      "children": [{"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 100]}]}]}
  ])"));
  RectTransform& panel = Rt("Canvas/Panel");
  RectTransform& box = Rt("Canvas/Panel/Box");
  // Stays in scope until the test ends, so every read below happens while rectangles are kept.
  const RectTransform::KeepRects keep;
  // This read comes before the changes, so there is an earlier rectangle that could go stale in
  // the steps below.
  ExpectRect(box.rect(), {-500, 0, 1000, 100}, "kept");
  panel.SetSizeDelta({-480, -120});
  ExpectRect(box.rect(), {-300, 0, 600, 100}, "after the parent's size");
  // Anchors from 0.25 to 1 span 810 of the 1080 units; less 480 that leaves 330, and the box
  // stretches with it.
  panel.SetAnchors({0.25f, 0}, {1, 1});
  ExpectRect(box.rect(), {-165, 0, 330, 100}, "after the parent's anchors");
  box.SetPivot({0, 0});
  ExpectRect(box.rect(), {0, 0, 330, 100}, "after its own pivot");
  // Moves just the upper right corner: the right edge goes 30 units inside its anchor while the
  // lower left stays, so 330 becomes 300.
  box.SetOffsetMax({-30, 100});
  ExpectRect(box.rect(), {0, 0, 300, 100}, "after its own corner");
}

TEST_F(RectTransformTest, AnchoredPositionAndTransformStayInStep) {
  SetView(540, 960);
  Load(CanvasWith(R"([
    {"name": "HUDTop", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
      "pivot": [0.5, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 300]}],
      "children": [{"name": "Score", "components": [{"type": "RectTransform", "anchoredPosition": [0, -100],
        "sizeDelta": [400, 100]}]}]},
    {"name": "GameOver", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300],
      "sizeDelta": [800, 800]}]}
  ])"));
  RectTransform& score = Rt("Canvas/HUDTop/Score");
  // The world of a screen-space canvas is canvas units about its centre.
  EXPECT_NEAR(score.WorldPosition().x, 0, 1e-3);
  // The canvas top is at 960, the 300 unit bar's centre 150 below it, and the score another 100
  // below that: 710.
  EXPECT_NEAR(score.WorldPosition().y, 960 - 150 - 100, 1e-3);

  // Moving under another parent keeps the element where it is on screen, both ways of reparenting.
  const Rect before = score.ScreenRect();
  score.SetParent(&Find("Canvas/GameOver"));
  ExpectRect(score.ScreenRect(), before, "after RectTransform::SetParent");
  // The world position stays 710, but the new parent's centre is at -300, so the offset grows to
  // 1010.
  EXPECT_NEAR(score.anchoredPosition().y, 710 - (-300), 1e-3);
  score.object().SetParent(&Find("Canvas/HUDTop"));
  ExpectRect(score.ScreenRect(), before, "after SceneObject::SetParent");
  EXPECT_NEAR(score.anchoredPosition().y, -100, 1e-3);

  // A change of the Transform made elsewhere (a tween of the Transform) becomes the anchored position.
  score.transform().localPosition.x += 50;
  EXPECT_NEAR(score.anchoredPosition().x, 50, 1e-3);

  // A taller view moves the top-anchored bar with the top edge; its anchored position stays.
  RectTransform& top = Rt("Canvas/HUDTop");
  SetView(540, 1170);
  EXPECT_EQ(top.anchoredPosition(), (Vector2{0, 0}));
  // This 1170 is the view's height in pixels; the 1170 in the next check is half of the 2340 unit
  // canvas.
  EXPECT_NEAR(top.ScreenRect().yMax(), 1170, 1e-3);
  EXPECT_NEAR(score.WorldPosition().y, 1170 - 150 - 100, 1e-3);
}

TEST_F(RectTransformTest, ASubtreeMovedToAnotherCanvasTakesItsScale) {
  SetView(540, 960);
  Load(R"([
    {"name": "Scaled", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}], "children": [
        {"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]}]}]},
    {"name": "Plain", "components": [{"type": "Canvas"}]}
  ])");
  RectTransform& box = Rt("Scaled/Panel/Box");
  EXPECT_FLOAT_EQ(box.ScreenRect().width, 50);
  // The object moved is the box's parent, so the box has to find its new canvas through an
  // ancestor. Passing false lets the screen size change, where the reparenting in the test above
  // preserved it.
  Find("Scaled/Panel").SetParent(&Find("Plain"), false);
  EXPECT_FLOAT_EQ(box.ScreenRect().width, 100);  // no scaler there: one pixel per unit
  EXPECT_EQ(box.canvas(), Find("Plain").GetComponent<Canvas>());
}

TEST_F(RectTransformTest, ScalerFactorBlendsWidthAndHeightOnALogScale) {
  CanvasScaler s;
  struct Case {
    Vector2 screen;
    float match, want;
  };
  // At 1080 x 960 the width factor is 1 and the height factor 0.5; halfway on a log scale is
  // sqrt(0.5) = 0.70711, where a plain average would give 0.75. A zero width has no logarithm and
  // must yield 1.
  const Case cases[] = {
      {{540, 960}, 0.0f, 0.5f},      {{540, 960}, 1.0f, 0.5f},      {{1080, 960}, 0.5f, 0.70711f},
      {{768, 1024}, 0.0f, 0.71111f}, {{768, 1024}, 1.0f, 0.53333f}, {{0, 960}, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.want, 1e-4)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

// Expand keeps the whole reference in view: the tighter side sets the scale, whatever the match.
TEST_F(RectTransformTest, AnExpandingScalerFitsTheWholeReferenceOnEveryShape) {
  CanvasScaler s;
  s.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  // A halfway match would show up if it were still used: 720 x 1600 would give about 0.745 instead
  // of the smaller factor, 720 / 1080 = 0.66667.
  s.matchWidthOrHeight = 0.5f;
  struct Case {
    Vector2 screen;
    float want;
  };
  const Case cases[] = {
      {{540, 960}, 0.5f}, {{720, 1600}, 0.66667f}, {{1200, 1600}, 0.83333f}, {{1920, 1080}, 0.5625f}};
  for (const Case& c : cases)
    EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.want, 1e-4) << c.screen.x << "x" << c.screen.y;
}

TEST_F(RectTransformTest, BadAuthoredValuesStopLoadingWithTheirName) {
  try {
    Load(R"([{"name": "Canvas", "components": [{"type": "Canvas", "renderMode": "Sideways"}]}])");
    FAIL() << "loaded";
  } catch (const SceneError& e) {
    // The error has to name the offending field, so that whoever wrote the scene can find it.
    EXPECT_NE(std::string(e.what()).find("renderMode"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::testing
