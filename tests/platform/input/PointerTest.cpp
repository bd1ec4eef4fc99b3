#include <gtest/gtest.h>

#include <engine/core/Engine.h>
#include <engine/input/Pointer.h>

namespace {

struct State {
  bool down, held, up;
};

class PointerTest : public ::testing::Test {
 protected:
  engine::Engine engine{engine::EngineOptions{.seed = 1, .headless = true}};
  engine::Pointer& pointer = engine::Pointer::Of(engine);

  // The states are read after the advance, so they are what the frame made of the events injected
  // before it.
  State Frame() {
    engine.Advance(1);
    return {pointer.Down(), pointer.Held(), pointer.Up()};
  }
};

void Expect(State s, bool down, bool held, bool up, int frame) {
  EXPECT_EQ(s.down, down) << "frame " << frame;
  EXPECT_EQ(s.held, held) << "frame " << frame;
  EXPECT_EQ(s.up, up) << "frame " << frame;
}

TEST_F(PointerTest, DownAndUpHoldForOneFrameEach) {
  Expect(Frame(), false, false, false, 0);
  pointer.InjectDown({540, 300});
  Expect(Frame(), true, true, false, 1);
  Expect(Frame(), false, true, false, 2);
  pointer.InjectUp({540, 300});
  Expect(Frame(), false, false, true, 3);
  Expect(Frame(), false, false, false, 4);
}

TEST_F(PointerTest, TapWithinOneFrameIsSpreadOverTwoFrames) {
  pointer.InjectDown({100, 100});
  pointer.InjectUp({120, 100});
  Expect(Frame(), true, true, false, 1);
  Expect(Frame(), false, false, true, 2);
  // The pointer ends where the release happened, at 120, not at the 100 of the press.
  EXPECT_FLOAT_EQ(pointer.CanvasPosition().x, 120.0f);
  // Two taps queued at once still come out as two presses.
  pointer.InjectDown({1, 1});
  pointer.InjectUp({1, 1});
  pointer.InjectDown({2, 2});
  pointer.InjectUp({2, 2});
  int downs = 0, ups = 0;
  // Two presses and two releases take four frames, as no frame may hold both. The two frames to
  // spare would show a press or release that came out twice.
  for (int i = 0; i < 6; ++i) {
    State s = Frame();
    downs += s.down;
    ups += s.up;
    EXPECT_FALSE(s.down && s.up);
  }
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
}

TEST_F(PointerTest, ReleaseWithoutPressAndRepeatedPressAreIgnored) {
  // With no press before it, this release must not show as an up.
  pointer.InjectUp({10, 10});
  Expect(Frame(), false, false, false, 1);
  pointer.InjectDown({10, 10});
  Frame();
  pointer.InjectDown({20, 20});  // a second button press while held is not a new press
  pointer.InjectMove({30, 30});
  State s = Frame();
  EXPECT_TRUE(s.held);
  EXPECT_FALSE(s.down);
}

// Leaving the view ends a held press where it was last seen, as a release marked as a leave; a leave
// without a press, or a normal release, is no leave.
TEST_F(PointerTest, LeavingTheViewEndsAHeldPress) {
  pointer.InjectDown({100, 200});
  pointer.InjectMove({-40, 200});
  Frame();
  pointer.Leave();
  Expect(Frame(), false, false, true, 1);
  EXPECT_TRUE(pointer.Left());
  EXPECT_FLOAT_EQ(pointer.CanvasPosition().x, -40.0f);
  Expect(Frame(), false, false, false, 2);
  EXPECT_FALSE(pointer.Left());
  pointer.Leave();
  Expect(Frame(), false, false, false, 3);
  pointer.InjectDown({100, 200});
  pointer.Leave();  // in the frame of the press: it lets go in the next one
  Expect(Frame(), true, true, false, 4);
  Expect(Frame(), false, false, true, 5);
  pointer.InjectDown({100, 200});
  Frame();
  pointer.InjectUp({100, 200});
  Frame();
  EXPECT_FALSE(pointer.Left());
}

TEST_F(PointerTest, MovesUpdateThePositionWhileHeld) {
  pointer.InjectDown({100, 200});
  // Both events are taken in by one frame, and the position is that of the later one.
  pointer.InjectMove({300, 400});
  Frame();
  EXPECT_FLOAT_EQ(pointer.CanvasPosition().x, 300.0f);
  EXPECT_FLOAT_EQ(pointer.CanvasPosition().y, 400.0f);
}

TEST_F(PointerTest, CanvasUnitsFollowTheViewWidth) {
  struct Case {
    float width, height, canvasScale;
    engine::Vector2 canvas, screen;
  };
  const Case cases[] = {
      {540, 960, 0, {1080, 1920}, {540, 960}},  // the default window: half the reference
      {1080, 1920, 0, {540, 960}, {540, 960}},
      {1536, 2048, 0, {1080, 0}, {1536, 0}},       // tablet, width-matched
      {1536, 2048, 1.0f, {200, 300}, {200, 300}},  // a canvas scaler that fixed its own scale
  };
  // A canvas scale of 0 means that the scale follows the width, against a reference of 1080. At
  // 540 wide it is 0.5, so canvas (1080, 1920) becomes screen (540, 960). At 1536 it is about
  // 1.42, and the height of 2048 plays no part. A scale other than 0 is used as it is.
  for (const Case& c : cases) {
    pointer.SetScreenSize(c.width, c.height);
    pointer.SetCanvasScale(c.canvasScale);
    const engine::Vector2 s = pointer.CanvasToScreen(c.canvas);
    EXPECT_FLOAT_EQ(s.x, c.screen.x) << c.width;
    EXPECT_FLOAT_EQ(s.y, c.screen.y) << c.width;
    // Converting back must give the starting point, so the two directions have to use the same
    // scale.
    const engine::Vector2 back = pointer.ScreenToCanvas(s);
    EXPECT_FLOAT_EQ(back.x, c.canvas.x);
    EXPECT_FLOAT_EQ(back.y, c.canvas.y);
  }
  pointer.SetScreenSize(540, 960);
  pointer.SetCanvasScale(0);
  // Injected positions are in canvas units: at half scale, (1080, 1920) is the screen's far
  // corner, (540, 960).
  pointer.InjectDown({1080, 1920});
  Frame();
  EXPECT_FLOAT_EQ(pointer.ScreenPosition().x, 540.0f);
  EXPECT_FLOAT_EQ(pointer.ScreenPosition().y, 960.0f);
}

}  // namespace
