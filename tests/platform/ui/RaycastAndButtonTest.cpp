/*
 * Checks which UI elements a screen point hits, and how presses on a button turn into clicks,
 * actions and looks. The raycast tests compare the names under a point, topmost first, before and
 * after changes to the tree, because answers are kept between casts and a stale one would go
 * unnoticed otherwise. The button tests send pointer input through the fixture and read counters
 * on a bound component and on a listener. Table tests call SetUp again for each case, so every
 * case starts from a newly loaded tree.
 */
#include <functional>
#include <string>
#include <vector>

#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneError.h>
#include <engine/ui/Button.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Graphic.h>
#include <engine/ui/Image.h>
#include <engine/ui/Mask.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiActions.h>
#include <engine/ui/UiEventSystem.h>
#include <engine/ui/UiRaycaster.h>

#include "UiFixture.h"

namespace engine::testing {
namespace {

// Turns a cast into names in hit order, topmost first, so a whole answer can be compared at once.
std::vector<std::string> HitNames(Scene& scene, Vector2 p) {
  std::vector<UiRaycastResult> hits;
  UiRaycaster::RaycastAll(scene, p, hits);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.object->name());
  return names;
}

// 540 x 960 view, 0.5 px per canvas unit: canvas (0, 0) is pixel (270, 480).
class RaycastTest : public UiFixture {
 public:
  // For the cases' changes.
  using UiFixture::Find;
  using UiFixture::Get;
  using UiFixture::Rt;
  using UiFixture::SetView;

 protected:
  // In pixels, Front covers 220 to 320 by 430 to 530, Back 20 to 520 by 230 to 730, Dialog 370 to
  // 470 by 430 to 530 and the masked Viewport 220 to 320 by 130 to 230. Setting the view here also
  // undoes a case that resized it.
  void SetUp() override {
    SetView(540, 960);
    Load(R"([
      {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasScaler"}], "children": [
        {"name": "Back", "components": [{"type": "RectTransform", "sizeDelta": [1000, 1000]}, {"type": "Image"}]},
        {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [1000, 1000]}, {"type": "Text", "text": "HI"}]},
        {"name": "Group", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "CanvasGroup"}], "children": [
          {"name": "Front", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}]}]},
        {"name": "Hidden", "active": false, "children": [
          {"name": "Inside", "components": [{"type": "RectTransform", "sizeDelta": [1000, 1000]}, {"type": "Image"}]}]},
        {"name": "Viewport", "components": [{"type": "RectTransform", "anchoredPosition": [0, -600], "sizeDelta": [200, 200]},
                                            {"type": "Mask"}], "children": [
          {"name": "Wide", "components": [{"type": "RectTransform", "sizeDelta": [1000, 200]}, {"type": "Image"}]}]}
      ]},
      {"name": "Popup", "components": [{"type": "Canvas", "sortingOrder": 5}, {"type": "CanvasScaler"}], "children": [
        {"name": "Dialog", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 200]}, {"type": "Image"}]}]}
    ])");
  }
  Scene& scene() { return *engine.scene(); }
};

TEST_F(RaycastTest, TopmostFirstAcrossSiblingsAndCanvasOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(HitNames(scene(), {270, 480}), (V{"Front", "Back"}));   // the text is no target
  // This point is right of Front, so Dialog, from the other canvas, comes before Back.
  EXPECT_EQ(HitNames(scene(), {420, 480}), (V{"Dialog", "Back"}));  // a higher sorting order is on top
  EXPECT_EQ(HitNames(scene(), {10, 10}), V{});
  EXPECT_TRUE(UiRaycaster::IsPointerOverUI(scene(), {270, 480}));
  EXPECT_FALSE(UiRaycaster::IsPointerOverUI(scene(), {10, 950}));
}

TEST_F(RaycastTest, ChangesOfTheTreeBetweenCastsAreSeen) {
  using V = std::vector<std::string>;
  ASSERT_EQ(HitNames(scene(), {270, 480}), (V{"Front", "Back"}));  // the tree's shape is kept from here

  // An element moved to another parent: now the last child of the canvas, over everything on it.
  Find("Canvas/Group/Front").SetParent(&Find("Canvas"), true);
  // Front has left the group, so switching the group off must no longer affect it.
  Find("Canvas/Group").SetActive(false);
  EXPECT_EQ(HitNames(scene(), {270, 480}), (V{"Front", "Back"}));

  // A new panel over the button.
  SceneObject& panel = scene().CreateObject("Panel", &Find("Canvas"));
  // Large enough to lie over the test point; being the newest child puts it above Front.
  panel.AddComponent<RectTransform>().SetSizeDelta({1000, 1000});
  panel.AddComponent<Image>();
  EXPECT_EQ(HitNames(scene(), {270, 480}), (V{"Panel", "Front", "Back"}));

  // A mask added to an element clips what is under it.
  Find("Canvas/Panel").AddComponent<Mask>();
  SceneObject& child = scene().CreateObject("Child", &panel);
  // The child spans 1000 px and would reach (5, 5) unclipped, so an empty answer there can come
  // only from the mask.
  child.AddComponent<RectTransform>().SetSizeDelta({2000, 2000});
  child.AddComponent<Image>();
  EXPECT_EQ(HitNames(scene(), {270, 480}), (V{"Child", "Panel", "Front", "Back"}));
  EXPECT_EQ(HitNames(scene(), {5, 5}), V{});  // outside the panel's mask

  // Destroyed elements are gone.
  scene().Destroy(&panel);
  scene().Destroy(&Find("Canvas/Back"));
  // Destroy merely marks an object; flushing removes it without running a frame. Child goes with
  // its parent, and the panel reference must not be used after this.
  scene().FlushDestroyed();
  EXPECT_EQ(HitNames(scene(), {270, 480}), (V{"Front"}));
}

TEST_F(RaycastTest, GroupsInactiveParentsMasksAndDisabledGraphicsLetRaysThrough) {
  using V = std::vector<std::string>;
  // The setting on the group covers the graphics below it, so the ray passes Front and lands on
  // Back.
  Get<CanvasGroup>("Canvas/Group").SetBlocksRaycasts(false);
  EXPECT_EQ(HitNames(scene(), {270, 480}), (V{"Back"}));
  Get<CanvasGroup>("Canvas/Group").SetBlocksRaycasts(true);
  Get<CanvasGroup>("Canvas/Group").alpha =
      0.0f;  // invisible still blocks, as a faded-out panel must be switched off
  EXPECT_EQ(HitNames(scene(), {270, 480}), (V{"Front", "Back"}));

  Find("Canvas/Hidden/Inside").SetActive(true);  // active itself, but its parent is not
  EXPECT_EQ(HitNames(scene(), {270, 480}), (V{"Front", "Back"}));
  Find("Canvas/Hidden").SetActive(true);
  EXPECT_EQ(HitNames(scene(), {270, 480})[0], "Inside");

  // The wide image sticks out of its masked viewport: only the part inside is hit.
  EXPECT_EQ(HitNames(scene(), {270, 180}), (V{"Wide"}));
  // The wide image spans 20 to 520 px, so x = 400 is on it, but the mask ends at 320.
  EXPECT_EQ(HitNames(scene(), {400, 180}), V{});

  // Turns off each of the three images under the middle by a different route: its own flag, its
  // group and its parent.
  Get<Graphic>("Canvas/Back").SetRaycastTarget(false);
  Find("Canvas/Group").SetActive(false);
  Find("Canvas/Hidden").SetActive(false);
  EXPECT_EQ(HitNames(scene(), {270, 480}), V{});
}

// Each change that could alter the answer, made after a cast at the same point (whose answer is kept).
TEST_F(RaycastTest, KeptAnswersGiveWayToEveryChangeThatMovesThem) {
  using V = std::vector<std::string>;
  // One change to try: the point, the names expected before and after it, and an optional step
  // that sets the scene up first. The lambdas take the fixture as a parameter, which is why it
  // makes its helpers public.
  struct Case {
    const char* what;
    Vector2 at;
    V before, after;
    std::function<void(RaycastTest&)> change;
    std::function<void(RaycastTest&)> prepare = nullptr;  // before the first cast
  };
  const Vector2 mid{270, 480};
  // Where Front grows or moves, the point lies just outside its 320 px edge and comes inside
  // afterwards. Scaled by 1.5 it spans 195 to 345, so 330 is hit; turned by 45 degrees its corner
  // reaches about 341, so 335 is hit. Moving the group by 200 units shifts Front by 100 px, to 320
  // to 420, which takes in 345.
  const Case cases[] = {
      {"a panel switched on over the button",
       mid,
       {"Front", "Back"},
       {"Inside", "Front", "Back"},
       [](RaycastTest& t) { t.Find("Canvas/Hidden").SetActive(true); }},
      {"moved by a tween of its parent's Transform",
       {345, 480},
       {"Back"},
       {"Front", "Back"},
       [](RaycastTest& t) { t.Find("Canvas/Group").transform().localPosition.x += 200; }},
      {"moved by layout",
       {270, 630},
       {"Back"},
       {"Front", "Back"},
       [](RaycastTest& t) {
         // 300 units up is 150 px, which centres Front on y = 630, still over Back.
         t.Rt("Canvas/Group/Front").SetAnchoredPosition({0, 300});
       }},
      {"scaled to nothing",
       {280, 490},
       {"Front", "Back"},
       {"Back"},
       [](RaycastTest& t) {
         // The group shrinks to its centre at (270, 480). The point is 10 px off in both
         // directions, so it does not lie on what remains.
         t.Find("Canvas/Group").transform().localScale = {0, 0, 1};
       }},
      {"grown by a pressed look",
       {330, 480},
       {"Back"},
       {"Front", "Back"},
       [](RaycastTest& t) { t.Rt("Canvas/Group/Front").SetVisualScale(1.5f); }},
      {"turned",
       {335, 480},
       {"Back"},
       {"Front", "Back"},
       [](RaycastTest& t) { t.Find("Canvas/Group/Front").transform().localRotation = 45; }},
      {"resized",
       {330, 480},
       {"Back"},
       {"Front", "Back"},
       [](RaycastTest& t) {
         // The width of 300 units is 150 px, from 195 to 345, which takes in x = 330.
         t.Rt("Canvas/Group/Front").SetSizeDelta({300, 200});
       }},
      {"the view resized", {540, 960}, {}, {"Front", "Back"}, [](RaycastTest& t) { t.SetView(1080, 1920); }},
      {"a group made to let rays through",
       mid,
       {"Front", "Back"},
       {"Back"},
       [](RaycastTest& t) { t.Get<CanvasGroup>("Canvas/Group").SetBlocksRaycasts(false); }},
      {"a graphic's raycastTarget turned off",
       mid,
       {"Front", "Back"},
       {"Back"},
       [](RaycastTest& t) { t.Get<Graphic>("Canvas/Group/Front").SetRaycastTarget(false); }},
      {"a graphic switched off",
       mid,
       {"Front", "Back"},
       {"Back"},
       [](RaycastTest& t) { t.Get<Graphic>("Canvas/Group/Front").SetEnabled(false); }},
      {"a group switched off that let rays through",
       mid,
       {"Back"},
       {"Front", "Back"},
       [](RaycastTest& t) { t.Get<CanvasGroup>("Canvas/Group").SetEnabled(false); },
       [](RaycastTest& t) { t.Get<CanvasGroup>("Canvas/Group").SetBlocksRaycasts(false); }},
      {"a canvas put below another",
       {420, 480},
       {"Dialog", "Back"},
       {"Back", "Dialog"},
       [](RaycastTest& t) { t.Get<Canvas>("Popup").sortingOrder = -1; }},
      {"a canvas switched off",
       {420, 480},
       {"Dialog", "Back"},
       {"Back"},
       [](RaycastTest& t) { t.Get<Canvas>("Popup").SetEnabled(false); }},
      {"a mask moved over what it clips",
       {400, 180},
       {},
       {"Wide"},
       [](RaycastTest& t) {
         // The mask's centre moves to x = 270 + 130 = 400, right over the point. The wide image
         // moves along with it and covers the point before and after.
         t.Rt("Canvas/Viewport").SetAnchoredPosition({260, -600});
       }},
      {"a mask switched off",
       {400, 180},
       {},
       {"Wide"},
       [](RaycastTest& t) { t.Get<Mask>("Canvas/Viewport").SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // An empty function tests as false, so cases without a preparation skip this.
    if (c.prepare) c.prepare(*this);
    EXPECT_EQ(HitNames(scene(), c.at), c.before);
    // The second cast at the same point can be answered from what the first one kept. It must
    // agree, and it makes sure something is kept for the change to upset.
    EXPECT_EQ(HitNames(scene(), c.at), c.before);
    c.change(*this);
    EXPECT_EQ(HitNames(scene(), c.at), c.after);
  }
}

// Kept steps skip a graphic only where a point cannot be on it: everywhere around the edges of a plain
// and of a turned and scaled element they answer as a cast worked out afresh does.
TEST_F(RaycastTest, KeptStepsAnswerAsAFreshCastEverywhere) {
  // The plain pass has to come first, because the rotation and scale stay in place once set.
  for (bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned" : "plain");
    if (turned) {
      Find("Canvas/Group/Front").transform().localRotation = 30;
      Find("Canvas/Group").transform().localScale = {0.7f, 1.3f, 1};
    }
    // The scan goes 30 px beyond the plain Front on every side in half-pixel steps, 321 by 321
    // points. Steps of 0.5 are exact in a float, so the last row and column are included.
    for (float y = 400; y <= 560; y += 0.5f)
      for (float x = 190; x <= 350; x += 0.5f) {
        // Cast before the reset, so it can use what the previous point's cast left behind; the
        // cast after the reset has to work everything out again.
        const std::vector<std::string> kept = HitNames(scene(), {x, y});
        UiRaycaster::TargetsChanged();  // nothing kept for the next one
        // An assertion, so that the first differing point ends the test instead of reporting
        // thousands of them.
        ASSERT_EQ(HitNames(scene(), {x, y}), kept) << x << ", " << y;
      }
  }
}

// Receives the button's bound calls and records them: a count for the call without an argument, a
// list for the one with an argument, so both the number of calls and the value passed on can be
// checked.
struct Target : Component {
  int pauses = 0;
  std::vector<int> bought;
  void Pause() { ++pauses; }
  void Buy(int i) { bought.push_back(i); }
};

class ButtonTest : public UiFixture {
 public:
  // For the cases' changes.
  using UiFixture::engine;
  using UiFixture::Find;
  using UiFixture::Get;

 protected:
  // The type and its operations must be registered before SetUp loads the JSON that names them.
  // The actions table is global, so within one process every new fixture adds the same entries
  // again.
  ButtonTest() {
    registry.Add<Target>("Target");
    UiActions::Global().Add<Target>("Target", "Pause", &Target::Pause);
    UiActions::Global().Add<Target>("Target", "Buy", &Target::Buy);
  }
  // The button binds two calls on the same target, one by its bare name and one with the type in
  // front, to cover both spellings. The label is made a raycast target so that presses can land on
  // the child rather than on the button.
  void SetUp() override {
    SetView(540, 960);
    Load(R"([
      {"name": "Manager", "components": [{"type": "Target"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
        {"name": "Menu", "components": [{"type": "RectTransform", "sizeDelta": [1080, 1920]}, {"type": "CanvasGroup"}], "children": [
          {"name": "Pause", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
            {"type": "Button", "pressedColor": "#808080", "onClick": [{"target": "Manager", "call": "Pause"},
                                                                      {"target": "Manager", "call": "Target.Buy", "arg": 3}]}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "II", "raycastTarget": true}]}]}
        ]}
      ]}
    ])");
    engine.Advance(1);
    // Subscribed after loading, because each load brings a new button. Assigning here replaces the
    // subscription from an earlier SetUp, while the count in listened carries on.
    sub = Get<Button>("Canvas/Menu/Pause").onClick.Subscribe([this] { ++listened; });
  }
  Target& target() { return Get<Target>("Manager"); }
  Button& button() { return Get<Button>("Canvas/Menu/Pause"); }
  const Vector2 on{270, 480};
  // Well above the button, whose top edge is at y = 530, and on no graphic, since the menu has
  // none of its own.
  const Vector2 off{270, 800};
  int listened = 0;
  Subscription sub;
};

TEST_F(ButtonTest, PressAndReleaseOverTheButtonClicksOnceThroughActionsAndListeners) {
  Down({275, 470});  // on its child text: the press goes to the button above
  EXPECT_TRUE(button().IsPressed());
  EXPECT_EQ(Get<Graphic>("Canvas/Menu/Pause").tint, Color::FromHex("#808080"));
  EXPECT_EQ(target().pauses, 0);
  // Released at another point than the press, but still over the same button, which is enough for
  // a click.
  Up(on);
  EXPECT_EQ(target().pauses, 1);
  // The 3 comes from the binding's arg in the JSON.
  EXPECT_EQ(target().bought, std::vector<int>{3});
  EXPECT_EQ(listened, 1);
  EXPECT_FALSE(button().IsPressed());
  EXPECT_EQ(Get<Graphic>("Canvas/Menu/Pause").tint, Color::White());
}

TEST_F(ButtonTest, GesturesThatDoNotClick) {
  // Dragged off and released outside.
  Down(on);
  Move(off);
  EXPECT_FALSE(button().IsPressed());  // the press look goes when the finger leaves
  Up(off);
  // Pressed outside and released on it.
  Down(off);
  // A click needs both halves on the button; a release without a press on it does nothing.
  Up(on);
  // Not interactable: its own flag, then a canvas group above.
  button().SetInteractable(false);
  Tap(on);
  // Switched back on so that the group below is the only thing that can block the next tap.
  button().SetInteractable(true);
  Get<CanvasGroup>("Canvas/Menu").SetInteractable(false);
  Tap(on);
  // Click() called from code obeys the group too and reports that nothing happened.
  EXPECT_FALSE(button().Click());
  // Checked once for all the gestures above: a single stray click from any of them would show in
  // these counts.
  EXPECT_EQ(target().pauses, 0);
  EXPECT_EQ(listened, 0);

  // Off and back on again before the release still clicks.
  Get<CanvasGroup>("Canvas/Menu").SetInteractable(true);
  Down(on);
  // Leaving the button does not cancel the press, it only suspends it: coming back before the
  // release makes it count.
  Move(off);
  Move(on);
  Up(on);
  EXPECT_EQ(target().pauses, 1);
}

// The groups' answer is kept between frames: each change that alters it shows in the next look.
TEST_F(ButtonTest, TheLookFollowsEveryChangeOfTheGroupsAbove) {
  // One change to the groups above the button, with whether the button is interactable before and
  // after it.
  struct Case {
    const char* what;
    bool before, after;
    std::function<void(ButtonTest&)> change;
    std::function<void(ButtonTest&)> prepare = nullptr;
  };
  // Serves as the change in one case and as the preparation in others.
  auto lock = [](ButtonTest& t) { t.Get<CanvasGroup>("Canvas/Menu").SetInteractable(false); };
  const Case cases[] = {
      {"a group made not interactable", true, false, lock},
      {"that group switched off", false, true,
       [](ButtonTest& t) { t.Get<CanvasGroup>("Canvas/Menu").SetEnabled(false); }, lock},
      {"a new group above", true, false,
       [](ButtonTest& t) { t.Find("Canvas").AddComponent<CanvasGroup>().SetInteractable(false); }},
      {"moved under a locked panel", true, false,
       [](ButtonTest& t) {
         SceneObject& locked = t.engine.scene()->CreateObject("Locked", &t.Find("Canvas"));
         // The button's old group stays interactable, so a kept answer from before the move would
         // be wrong.
         locked.AddComponent<CanvasGroup>().SetInteractable(false);
         t.Find("Canvas/Menu/Pause").SetParent(&locked);
       }},
      {"a group of its own that ignores the ones above", false, true,
       [](ButtonTest& t) {
         // The new group is interactable itself and cuts off the locked menu group above it.
         t.Find("Canvas/Menu/Pause").AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
       },
       lock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.prepare) c.prepare(*this);
    // A frame passes before the first look, so an answer is already held when the change comes.
    engine.Advance(1);
    // Found by type, because one case moves the button and its path no longer holds.
    Button& b = *engine.scene()->FindComponent<Button>();
    EXPECT_EQ(b.IsInteractable(), c.before);
    c.change(*this);
    engine.Advance(1);
    EXPECT_EQ(b.IsInteractable(), c.after);
    // The tint must follow as well, not just the answer to the question.
    EXPECT_EQ(b.targetGraphic->tint, c.after ? b.normalColor : b.disabledColor);
  }
}

TEST_F(ButtonTest, TapByPathAndADestroyedTargetAreSafe) {
  // Tapping an object directly takes the same way as a pointer press: the label hands it to the
  // button above.
  EXPECT_TRUE(UiEventSystem::Of(engine).Tap(Find("Canvas/Menu/Pause/Label")));
  EXPECT_EQ(target().pauses, 1);
  std::vector<std::string> errors;
  // The sink writes into a local, so the old one must be put back before this test returns. That
  // is why no assertion that could leave early stands in between.
  auto old = Log::SetSink([&errors](Log::Level level, std::string_view line) {
    if (level == Log::Level::Error) errors.emplace_back(line);
  });
  engine.scene()->Destroy(&Find("Manager"));
  // Destruction takes effect at the end of a frame, so the target is gone only after this.
  engine.Advance(1);
  Tap(on);  // the bound target is gone: logged, the listener still runs
  Log::SetSink(old);
  // One click from the tap by object and one from the tap by point: the failed actions did not
  // stop the listener.
  EXPECT_EQ(listened, 2);
  // Must hold before errors[0] is read below.
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("Manager"), std::string::npos) << errors[0];
}

TEST_F(ButtonTest, UnknownOperationStopsLoading) {
  try {
    // The bad call name has to fail while loading, before any click could reach it, and the
    // message has to name it.
    Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [{"target": "X", "call": "Explode"}]}]}]}])");
    // FAIL returns from the test without throwing, so the handler below does not see it. An
    // exception of another type is not caught here and fails the test as well.
    FAIL() << "loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("Explode"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::testing
