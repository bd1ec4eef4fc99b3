/*
 * Loads a small screen with a popup and checks where keyboard, gamepad and touch input leave the
 * focus. Tests send input through Press, the Gamepads service or the fixture's pointer calls, let
 * frames pass so the navigator can react, then compare the focused object's name. The positions
 * are chosen so that each expected move has one clear winner. Focus carries over from one press to
 * the next, so the order of presses within a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include <engine/core/Event.h>
#include <engine/core/SceneObject.h>
#include <engine/input/Gamepads.h>
#include <engine/input/Keyboard.h>
#include <engine/ui/Button.h>
#include <engine/ui/FocusNavigator.h>

#include "UiFixture.h"

namespace engine::testing {
namespace {

// A 540 x 960 view (0.5 px a canvas unit) with a grid of controls,
//     A (-300, 300)    B (0, 300)    C (300, 300)
//     D (-250, 0)                    E (300, 0)
// a small one F (0, -500), and a popup (on its own canvas, above) with Ok (-100, -200) and No (200, -200)
// over a full-screen dim.
class FocusNavigatorTest : public UiFixture {
 protected:
  // The JSON is put together from raw strings and the button helper. The focus canvas sorts above
  // the popup, so the frame shows over both screens, and the frame's image is no raycast target,
  // so it does not take hits from the control it surrounds.
  void SetUp() override {
    SetView(540, 960);
    auto button = [](const char* name, int x, int y, int size = 160) {
      return std::string(R"({"name": ")") + name +
             R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" + std::to_string(x) +
             ", " + std::to_string(y) + "], \"sizeDelta\": [" + std::to_string(size) + ", " +
             std::to_string(size) + R"(]}, {"type": "Image"}, {"type": "Button"}]})";
    };
    Load(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [)" +
         button("A", -300, 300) + "," + button("B", 0, 300) + "," + button("C", 300, 300) + "," +
         button("D", -250, 0) + "," + button("E", 300, 0) + "," + button("F", 0, -500, 60) + R"(]},
      {"name": "Popup", "active": false, "components": [{"type": "Canvas", "sortingOrder": 5}, {"type": "CanvasScaler"}], "children": [
        {"name": "Dim", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},)" +
         button("Ok", -100, -200) + "," + button("No", 200, -200) + R"(]},
      {"name": "Focus", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 9}, {"type": "CanvasScaler"}], "children": [
        {"name": "Frame", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]},
      {"name": "Navigator", "components": [{"type": "FocusNavigator", "highlight": "Focus/Frame"}]}
    ])");
    // One frame runs before a test looks, so each starts from a settled screen.
    engine.Advance(1);
  }

  FocusNavigator& nav() { return Get<FocusNavigator>("Navigator"); }
  // An empty name stands for no focus.
  std::string Focused() {
    const SceneObject* o = nav().Focused();
    return o ? o->name() : "";
  }
  // Press and release each get a frame of their own. The release also lets the next call with the
  // same key count as a new press.
  void Press(Key key) {
    Keyboard::Of(engine).Press(key);
    engine.Advance(1);
    Keyboard::Of(engine).Release(key);
    engine.Advance(1);
  }
};

TEST_F(FocusNavigatorTest, ArrowsGoToTheNearestControlThatWayAndTabInReadingOrder) {
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(Find("Focus/Frame").activeSelf()) << "no focus shows before a key moves it";
  // D is 250 units from the middle while B and E are 300 away, so it wins whichever arrow comes
  // first.
  Press(Key::Down);
  EXPECT_EQ(Focused(), "D") << "the first move picks the control nearest the middle";
  EXPECT_TRUE(Find("Focus/Frame").activeSelf());
  // Each row starts from the control the row before it ended on. Left from D must not pick A,
  // which is 50 units further left but 300 up. Up from F must pick B, 800 straight up, over D,
  // which is nearer at about 559 but 250 to the side: sideways distance weighs more than distance
  // ahead.
  const struct {
    Key key;
    const char* to;
  } moves[] = {
      {Key::Left, "D"},  // nothing lies that way: the focus stays
      {Key::Up, "A"},   {Key::Right, "B"}, {Key::Right, "C"},
      {Key::Down, "E"}, {Key::Down, "F"},  // the small one, off to the side, is the only one below
      {Key::Up, "B"},                      // back up: the nearest that way, straight above
      {Key::Tab, "C"},  {Key::Tab, "D"},   {Key::Tab, "E"},
      {Key::Tab, "F"},  {Key::Tab, "A"},  // round to the first
  };
  for (const auto& m : moves) {
    // Focused() is read here, before the press, so a failure names the control the move began
    // from.
    SCOPED_TRACE(std::string("to ") + m.to + " from " + Focused());
    Press(m.key);
    EXPECT_EQ(Focused(), m.to);
  }
  // The frame sits round the focused control, the margin outside it.
  const Rect frame = Rt("Focus/Frame").ScreenRect(), a = Rt("Canvas/A").ScreenRect();
  EXPECT_NEAR(frame.center().x, a.center().x, 0.5f);
  EXPECT_NEAR(frame.center().y, a.center().y, 0.5f);
  // The margin is in canvas units and lies on both sides; at 0.5 px a unit it adds 2 * margin *
  // 0.5 px to the control's 80 px.
  EXPECT_NEAR(frame.width, a.width + 2 * nav().margin * 0.5f, 0.5f);
}

TEST_F(FocusNavigatorTest, APanelOnTopTakesTheFocusAndEnterPressesOnlyWhatIsFocused) {
  int ok = 0, b = 0;
  auto okClicks = Get<Button>("Popup/Ok").onClick.Subscribe([&] { ++ok; });
  auto bClicks = Get<Button>("Canvas/B").onClick.Subscribe([&] { ++b; });
  // The first Up only brings the focus out on D; the second goes to A, Right to B, and Enter
  // clicks B.
  for (Key k : {Key::Up, Key::Up, Key::Right, Key::Enter}) Press(k);
  EXPECT_EQ(Focused(), "B");
  EXPECT_EQ(b, 1);

  // The popup's dim covers the whole view, which puts B out of reach. Seen from B, Ok is about 510
  // units away and No about 539.
  Find("Popup").SetActive(true);
  engine.Advance(1);
  EXPECT_EQ(Focused(), "Ok") << "the panel's nearest control takes over from the one covered";
  for (Key k : {Key::Up, Key::Left}) {
    Press(k);
    EXPECT_EQ(Focused(), "Ok") << "the controls under the panel cannot be reached";
  }
  Press(Key::Right);
  EXPECT_EQ(Focused(), "No");
  Press(Key::Left);
  // Space presses like Enter, and B's count staying at 1 shows that the click went to the focused
  // control alone.
  Press(Key::Space);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(b, 1);

  Find("Popup").SetActive(false);
  engine.Advance(1);
  // Measured from Ok at (-100, -200), D is 250 units away and F about 316. The focus does not
  // return to B, where it was before the popup.
  EXPECT_EQ(Focused(), "D") << "back on the screen below, nearest where the focus was";
  Press(Key::Escape);
  EXPECT_EQ(Focused(), "") << "Escape with nothing to close puts the focus away";
  EXPECT_FALSE(Find("Focus/Frame").activeSelf());
  // With the focus put away, Enter must not press the control that had it before.
  Press(Key::Enter);
  EXPECT_EQ(b, 1);
}

TEST_F(FocusNavigatorTest, AControllerATouchAndPlayTakeTheFocusAway) {
  Gamepads& pads = Gamepads::Of(engine);
  pads.Connect(1);
  // The stick is held, not let go. A second step would leave D, since A lies above it and F below,
  // so three frames on D prove that a held push does not repeat at once.
  pads.StickY(1, 0.9f);  // a push of the stick is one step
  engine.Advance(3);
  EXPECT_EQ(Focused(), "D");
  pads.Button(1, PadButton::Right, true);
  engine.Advance(1);
  pads.Button(1, PadButton::Right, false);
  engine.Advance(1);
  EXPECT_EQ(Focused(), "E");

  // The point is in a corner, on none of the controls, so the touch itself hides the focus and not
  // a click.
  Down({10, 10});
  EXPECT_EQ(Focused(), "") << "a touch hides the focus";
  Up({10, 10});
  // Brings the focus back, so that suspending has something to take away.
  Press(Key::Up);
  nav().suspended = true;  // play started: the arrows steer
  engine.Advance(1);
  EXPECT_EQ(Focused(), "");
  // While suspended, an arrow must not bring the focus out again either.
  Press(Key::Up);
  EXPECT_EQ(Focused(), "");
}

}  // namespace
}  // namespace engine::testing
