#include <vector>

#include <engine/core/Scene.h>
#include <engine/ui/Button.h>
#include <engine/ui/DragHandler.h>
#include <engine/ui/Image.h>
#include <engine/ui/LayoutRebuilder.h>
#include <engine/ui/ScrollView.h>
#include <engine/ui/Slider.h>
#include <engine/ui/Text.h>

#include "UiFixture.h"

namespace engine::testing {
namespace {

// Sits beside the scroll view and hears its drags, as a paging list does.
struct DragListener : Component, DragHandler {
  std::vector<std::string> heard;
  void OnBeginDrag(const PointerEvent&) override { heard.push_back("begin"); }
  void OnEndDrag(const PointerEvent&) override { heard.push_back("end"); }
};

// A 600 x 400 unit viewport at the canvas centre (300 x 200 px about (270, 480)) over a 3000 unit wide
// content whose left edge starts at the viewport's left edge.
class ScrollViewTest : public UiFixture {
 protected:
  ScrollViewTest() { registry.Add<DragListener>("DragListener"); }
  void SetUp() override {
    SetView(540, 960);
    Load(CanvasWith(R"([
      {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Image"}, {"type": "Mask"},
        {"type": "ScrollView", "content": "Canvas/List/Content", "horizontal": true, "vertical": false,
         "movementType": "Elastic"}, {"type": "DragListener"}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
          "pivot": [0, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [3000, 400]}],
          "children": [{"name": "Buy", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
            "anchoredPosition": [300, 0], "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Button"}]}]}]}
    ])"));
    engine.Advance(1);
    sub = Get<Button>("Canvas/List/Content/Buy").onClick.Subscribe([this] { ++clicks; });
  }
  ScrollView& view() { return Get<ScrollView>("Canvas/List"); }
  float X() { return Rt("Canvas/List/Content").anchoredPosition().x; }
  // A swipe leftwards in steps of `step` px a frame, starting on the buy button.
  void Swipe(int frames, float step) {
    Vector2 p{170, 480};
    Down(p);
    for (int i = 0; i < frames; ++i) Move(p = p + Vector2{-step, 0});
    Up(p);
  }
  int clicks = 0;
  Subscription sub;
};

TEST_F(ScrollViewTest, DragFollowsTheFingerNotifiesAndCancelsTheButtonUnderIt) {
  std::vector<std::string> events;
  auto a = view().onBeginDrag.Subscribe([&](const PointerEvent&) { events.push_back("begin"); });
  auto b = view().onEndDrag.Subscribe([&](const PointerEvent&) { events.push_back("end"); });
  Down({170, 480});
  Move({150, 480});
  EXPECT_TRUE(view().dragging());
  Move({120, 480});
  EXPECT_NEAR(X(), -100, 1e-3);  // 50 px = 100 canvas units, measured from the press
  Up({120, 480});
  EXPECT_FALSE(view().dragging());
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(Get<DragListener>("Canvas/List").heard, events);
  EXPECT_EQ(clicks, 0);
  // A still tap on the same button clicks.
  Tap({170, 480});
  EXPECT_EQ(clicks, 1);
}

// A press that leaves the window while still on the button clicks nothing; a finger that drags the
// list out of the window, where no release comes, ends the drag by leaving.
TEST_F(ScrollViewTest, LeavingTheWindowClicksNothingAndEndsTheDrag) {
  const Vector2 onBuy{270, 480};
  Down(onBuy);
  Pointer::Of(engine).Leave();
  engine.Advance(1);
  EXPECT_EQ(clicks, 0);
  Tap(onBuy);
  EXPECT_EQ(clicks, 1) << "the next tap clicks";

  Down({170, 480});
  Move({100, 480});
  Move({-20, 480});
  EXPECT_TRUE(view().dragging());
  Pointer::Of(engine).Leave();
  engine.Advance(1);
  EXPECT_FALSE(view().dragging());
  EXPECT_EQ(Get<DragListener>("Canvas/List").heard, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, InertiaGlidesSlowsAndStops) {
  Swipe(5, 20);  // 40 units a frame: 2400 units/s
  const float released = X();
  const float v0 = view().velocity().x;
  EXPECT_LT(v0, -1000.0f);
  engine.Advance(10);
  EXPECT_LT(X(), released);            // still gliding left
  EXPECT_GT(view().velocity().x, v0);  // and slower
  const float before = X();
  view().StopMovement();
  engine.Advance(5);
  EXPECT_FLOAT_EQ(X(), before);
  EXPECT_EQ(view().velocity(), (Vector2{}));
  // Runs on real time: a paused game still lets lists glide.
  engine.SetTimeScale(0);
  Swipe(5, 20);
  const float paused = X();
  engine.Advance(5);
  EXPECT_LT(X(), paused);
}

TEST_F(ScrollViewTest, EdgesElasticSpringsBackClampedStops) {
  // Dragged right past the left edge: stretched by less than the finger moved, then back to 0.
  Down({150, 480});
  Move({250, 480});
  Move({350, 480});
  EXPECT_GT(X(), 0.0f);
  EXPECT_LT(X(), 400.0f);
  Up({350, 480});
  engine.Advance(60);
  EXPECT_NEAR(X(), 0.0f, 0.5f);
  EXPECT_EQ(view().velocity(), (Vector2{}));

  view().movementType = ScrollView::MovementType::Clamped;
  Swipe(10, 40);  // far more than the 2400 units of room
  engine.Advance(120);
  EXPECT_NEAR(X(), -2400.0f, 1e-3);
  EXPECT_NEAR(view().normalizedPosition().x, 1.0f, 1e-4);
  view().SetNormalizedPosition({0.5f, 0});
  EXPECT_NEAR(X(), -1200.0f, 1e-3);
}

class SliderTest : public UiFixture {
 protected:
  void SetUp() override {
    SetView(540, 960);
    Load(CanvasWith(R"([
      {"name": "Progress", "components": [{"type": "RectTransform", "sizeDelta": [800, 40]}, {"type": "Image", "sprite": "progress_bg"},
        {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 250, "fillRect": "Canvas/Progress/Fill", "interactable": false}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.3, 1],
          "sizeDelta": [0, 0]}, {"type": "Image", "sprite": "progress_fill"}]}]},
      {"name": "Ring", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "ring", "imageType": "Filled",
        "fillMethod": "Radial360", "fillOrigin": "Top", "fillAmount": 1.5}]}
    ])"));
  }
  Slider& slider() { return Get<Slider>("Canvas/Progress"); }
};

TEST_F(SliderTest, ValuesClampFillFollowsAndChangesNotify) {
  EXPECT_FLOAT_EQ(slider().value(), 100);  // authored 250 is out of range
  EXPECT_FLOAT_EQ(Rt("Canvas/Progress/Fill").Size().x, 800);
  std::vector<float> heard;
  auto sub = slider().onValueChanged.Subscribe([&](float v) { heard.push_back(v); });
  slider().SetValue(25);
  EXPECT_FLOAT_EQ(slider().normalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(Rt("Canvas/Progress/Fill").Size().x, 200);
  slider().SetValue(25);
  slider().SetValue(-5);
  slider().SetValueWithoutNotify(60);
  slider().SetWholeNumbers(true);
  slider().SetValue(33.6f);
  EXPECT_EQ(heard, (std::vector<float>{25, 0, 34}));
  // Not interactable: a press on it leaves the value alone.
  Tap({270, 480});
  EXPECT_FLOAT_EQ(slider().value(), 34);
  slider().interactable = true;
  Tap({370, 480});  // 100 px right of centre = 200 of 800 units: three quarters
  EXPECT_FLOAT_EQ(slider().value(), 75);
  slider().SetMaxValue(0);
  EXPECT_FLOAT_EQ(slider().value(), 0);
  EXPECT_FLOAT_EQ(slider().normalizedValue(), 0);

  Image& ring = Get<Image>("Canvas/Ring");
  EXPECT_FLOAT_EQ(ring.fillAmount(), 1.0f);
  EXPECT_EQ(ring.Style().fillOrigin, 2);
  ring.SetFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(ring.Style().fillAmount, 0.0f);
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, RowCentresItsChildrenAndFollowsASizeChangeOnRebuild) {
  SetView(1080, 1920);
  Load(CanvasWith(R"([
    {"name": "Row", "components": [{"type": "RectTransform", "sizeDelta": [1000, 200]},
      {"type": "HorizontalLayoutGroup", "spacing": 20, "padding": [10, 10, 0, 0], "childAlignment": "MiddleCenter"}],
      "children": [
        {"name": "Crown", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]},
        {"name": "Off", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [500, 100]}]},
        {"name": "Score", "components": [{"type": "RectTransform", "sizeDelta": [300, 80]}]}]},
    {"name": "Best", "components": [{"type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [1000, 120]},
      {"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter", "controlChildWidth": true}],
      "children": [
        {"name": "Crown", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]},
        {"name": "Score", "components": [{"type": "RectTransform", "sizeDelta": [10, 100]}, {"type": "Text", "text": "12", "fontSize": 80}]}]},
    {"name": "Column", "components": [{"type": "RectTransform", "anchoredPosition": [0, -600], "sizeDelta": [400, 10]},
      {"type": "VerticalLayoutGroup", "spacing": 10, "padding": 5, "fitContent": true, "controlChildWidth": true,
       "childForceExpandWidth": true}],
      "children": [
        {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [50, 100]}]},
        {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [50, 60]}]}]}
  ])"));
  LayoutRebuilder::RebuildAll(*engine.scene());
  // 100 + 20 + 300 = 420 wide, centred in the row: from 540 - 210 = 330 px.
  EXPECT_NEAR(Rt("Canvas/Row/Crown").ScreenRect().x, 330, 1e-3);
  EXPECT_NEAR(Rt("Canvas/Row/Crown").ScreenRect().center().y, 960, 1e-3);
  EXPECT_NEAR(Rt("Canvas/Row/Score").ScreenRect().x, 450, 1e-3);
  // A wider score: the rebuild re-centres both at once.
  Rt("Canvas/Row/Score").SetSizeDelta({500, 80});
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt("Canvas/Row"));
  EXPECT_NEAR(Rt("Canvas/Row/Crown").ScreenRect().x, 230, 1e-3);

  // A best-score line sized by its text: a longer number pushes the icon out in the same frame.
  Text& best = Get<Text>("Canvas/Best/Score");
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt("Canvas/Best"));
  const float shortX = Rt("Canvas/Best/Crown").ScreenRect().x;
  EXPECT_NEAR(Rt("Canvas/Best/Score").Size().x, best.PreferredSize().x, 1e-3);
  best.SetText("1,234,567");
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt("Canvas/Best"));
  EXPECT_LT(Rt("Canvas/Best/Crown").ScreenRect().x, shortX - 50);
  EXPECT_NEAR(Rt("Canvas/Best/Score").Size().x, best.PreferredSize().x, 1e-3);
  EXPECT_GT(best.PreferredSize().x, 200);

  // The column fits its children: 5 + 100 + 10 + 60 + 5 high, children as wide as they are.
  EXPECT_NEAR(Rt("Canvas/Column").Size().y, 180, 1e-3);
  EXPECT_NEAR(Rt("Canvas/Column/A").ScreenRect().yMax(), Rt("Canvas/Column").ScreenRect().yMax() - 5, 1e-3);
  EXPECT_NEAR(Rt("Canvas/Column/B").ScreenRect().yMax(), Rt("Canvas/Column/A").ScreenRect().y - 10, 1e-3);
}

}  // namespace
}  // namespace engine::testing
