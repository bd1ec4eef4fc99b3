/*
 * Answers the game's control questions by merging keyboard and gamepad state, fetched from the
 * engine again on each call, so nothing is cached here. Steering and fire read Held, while the
 * menu-style queries read Pressed. UsePresses forwards to both devices.
 */
#include "platform/input/DesktopControls.h"

#include <algorithm>

#include "platform/input/Gamepads.h"
#include "platform/input/Keyboard.h"

namespace engine {

float DesktopControls::Steer() const {
  const Keyboard& keys = Keyboard::Of(engine_);
  const Gamepads& pads = Gamepads::Of(engine_);
  float axis = 0.0f;
  // The sources for one side are joined with ||, so an arrow key and the pad together still count
  // once. Opposite sides cancel: Left with D gives -1 + 1 = 0.
  if (keys.Held(Key::Left) || keys.Held(Key::A) || pads.Held(PadButton::Left)) axis -= 1.0f;
  if (keys.Held(Key::Right) || keys.Held(Key::D) || pads.Held(PadButton::Right)) axis += 1.0f;
  // The stick is added before clamping: Right with the stick at 0.6 stays at 1.0, while Left with
  // the stick at 0.4 gives -0.6.
  return std::clamp(axis + pads.StickX(), -1.0f, 1.0f);
}

bool DesktopControls::FireHeld() const {
  return Keyboard::Of(engine_).Held(Key::Space) || Gamepads::Of(engine_).Held(PadButton::A);
}

bool DesktopControls::PausePressed() const {
  return Keyboard::Of(engine_).Pressed(Key::P) || Gamepads::Of(engine_).Pressed(PadButton::Start);
}

bool DesktopControls::BackPressed() const {
  return Gamepads::Of(engine_).Pressed(PadButton::B);
}

bool DesktopControls::EscapePressed() const {
  return Keyboard::Of(engine_).Pressed(Key::Escape);
}

// Space and pad A are also the fire controls, so a confirm that is kept down reads as fire in
// FireHeld.
bool DesktopControls::ConfirmPressed() const {
  const Keyboard& keys = Keyboard::Of(engine_);
  return keys.Pressed(Key::Enter) || keys.Pressed(Key::Space) || Gamepads::Of(engine_).Pressed(PadButton::A);
}

bool DesktopControls::LeftPressed() const {
  const Keyboard& keys = Keyboard::Of(engine_);
  return keys.Pressed(Key::Left) || keys.Pressed(Key::A) || Gamepads::Of(engine_).Pressed(PadButton::Left);
}

bool DesktopControls::RightPressed() const {
  const Keyboard& keys = Keyboard::Of(engine_);
  return keys.Pressed(Key::Right) || keys.Pressed(Key::D) || Gamepads::Of(engine_).Pressed(PadButton::Right);
}

bool DesktopControls::UpPressed() const {
  return Keyboard::Of(engine_).Pressed(Key::Up) || Gamepads::Of(engine_).Pressed(PadButton::Up);
}

bool DesktopControls::DownPressed() const {
  return Keyboard::Of(engine_).Pressed(Key::Down) || Gamepads::Of(engine_).Pressed(PadButton::Down);
}

bool DesktopControls::TabPressed() const {
  return Keyboard::Of(engine_).Pressed(Key::Tab);
}

// Returns a zero-based index: Digit1 gives 0, Digit3 gives 2, and no press gives -1. Since 0 is a
// valid answer, compare with -1 rather than testing for truth. The lowest digit wins when several
// are pressed.
int DesktopControls::NumberPressed() const {
  const Keyboard& keys = Keyboard::Of(engine_);
  constexpr Key kNumbers[] = {Key::Digit1, Key::Digit2, Key::Digit3};
  for (int i = 0; i < 3; ++i)
    if (keys.Pressed(kNumbers[i])) return i;
  return -1;
}

bool DesktopControls::PadLost() const {
  return Gamepads::Of(engine_).Lost();
}

void DesktopControls::UsePresses() {
  Keyboard::Of(engine_).UsePresses();
  Gamepads::Of(engine_).UsePresses();
}

}  // namespace engine
