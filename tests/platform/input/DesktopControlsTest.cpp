/*
 * Feeds raw key, pad button and stick events to a headless engine and checks what the desktop
 * controls make of them. Events take effect when a frame runs, so the tests queue them, advance
 * one frame and then read. Keyboard, pads and controls share the one engine of the fixture.
 */
#include <gtest/gtest.h>

#include <engine/core/Engine.h>
#include <engine/input/DesktopControls.h>
#include <engine/input/Gamepads.h>
#include <engine/input/Keyboard.h>

namespace {

using engine::Key;
using engine::PadButton;

class DesktopControlsTest : public ::testing::Test {
 protected:
  engine::Engine engine{engine::EngineOptions{.seed = 1, .headless = true}};
  engine::Keyboard& keys = engine::Keyboard::Of(engine);
  engine::Gamepads& pads = engine::Gamepads::Of(engine);
  // Comes after the engine because members are initialised in the order of declaration.
  engine::DesktopControls controls{engine};

  void Frame() { engine.Advance(1); }
};

TEST_F(DesktopControlsTest, AKeyTappedWithinOneFrameIsPressedAndHeldThenLetGo) {
  keys.Press(Key::Space);
  keys.Release(Key::Space);
  Frame();
  EXPECT_TRUE(keys.Pressed(Key::Space));
  EXPECT_TRUE(controls.FireHeld());
  EXPECT_TRUE(controls.ConfirmPressed());
  // The release queued with the press shows only now, one frame later.
  Frame();
  EXPECT_FALSE(keys.Pressed(Key::Space));
  EXPECT_FALSE(controls.FireHeld());
  // The system's key repeat is one press.
  keys.Press(Key::P);
  Frame();
  keys.Press(Key::P);
  Frame();
  EXPECT_FALSE(controls.PausePressed());
  EXPECT_TRUE(keys.Held(Key::P));
}

TEST_F(DesktopControlsTest, SteeringAddsKeysDpadAndStickWithinOneAndIgnoresARestingStick) {
  // The inputs add up and are limited to -1..1: D with the pad's right gives 1, not 2, and Left
  // with a stick at -0.9 gives -1, not -1.9. A stick at 0.2 counts as resting, while -0.6 passes
  // unchanged.
  const struct {
    bool left, d, padRight;
    float stick;
    float steer;
  } cases[] = {
      {false, false, false, 0.0f, 0.0f},  {true, false, false, 0.0f, -1.0f},
      {true, true, false, 0.0f, 0.0f},    {false, true, true, 0.0f, 1.0f},
      {false, false, false, 0.2f, 0.0f},  {false, false, false, -0.6f, -0.6f},
      {true, false, false, -0.9f, -1.0f},
  };
  pads.Connect(7);
  Frame();
  // Held state carries over from row to row, so each row sets all four inputs, releases included.
  for (const auto& c : cases) {
    c.left ? keys.Press(Key::Left) : keys.Release(Key::Left);
    c.d ? keys.Press(Key::D) : keys.Release(Key::D);
    pads.Button(7, PadButton::Right, c.padRight);
    pads.Stick(7, c.stick);
    Frame();
    Frame();  // a release right after a press waits a frame
    EXPECT_FLOAT_EQ(controls.Steer(), c.steer) << c.left << c.d << c.padRight << " stick " << c.stick;
  }
}

TEST_F(DesktopControlsTest, PadsComeAndGoAndAPadPulledOutLetsGoOfItsButtons) {
  pads.Connect(1);
  pads.Connect(2);
  Frame();
  EXPECT_EQ(pads.Connected(), 2);
  pads.Button(1, PadButton::A, true);
  Frame();
  EXPECT_TRUE(controls.FireHeld());
  EXPECT_TRUE(controls.ConfirmPressed());
  // A second pad pressing what the first holds is no new press.
  pads.Button(2, PadButton::A, true);
  Frame();
  EXPECT_FALSE(pads.Pressed(PadButton::A));
  // No button-up is sent for either pad; the disconnect alone has to end the hold.
  pads.Disconnect(1);
  pads.Disconnect(2);
  Frame();
  EXPECT_EQ(pads.Connected(), 0);
  EXPECT_FALSE(controls.FireHeld());
  // Buttons of a pad that is not there are noise.
  pads.Button(9, PadButton::Start, true);
  Frame();
  EXPECT_FALSE(controls.PausePressed());
}

}  // namespace
