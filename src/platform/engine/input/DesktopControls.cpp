/*
 * Answers what the player asks for by taking the inputs bound to a control from ControlBindings
 * and asking Keyboard and Gamepads about them. It keeps no input state of its own, so changed
 * bindings count from the next question. Steering and firing ask what is held; the single steps
 * ask what was pressed and mostly accept either device. UsePresses ends a press for both devices
 * once it has been acted on.
 */
#include <algorithm>

#include <engine/input/ControlBindings.h>
#include <engine/input/DesktopControls.h>
#include <engine/input/Gamepads.h>
#include <engine/input/Keyboard.h>

namespace engine {

bool DesktopControls::KeyHeld(Control c) const {
  const Keyboard& keys = Keyboard::Of(engine_);
  const auto& bound = ControlBindings::Of(engine_).Keys(c);
  return std::any_of(bound.begin(), bound.end(), [&](Key k) { return keys.Held(k); });
}

bool DesktopControls::KeyPressed(Control c) const {
  const Keyboard& keys = Keyboard::Of(engine_);
  const auto& bound = ControlBindings::Of(engine_).Keys(c);
  return std::any_of(bound.begin(), bound.end(), [&](Key k) { return keys.Pressed(k); });
}

bool DesktopControls::PadHeld(Control c) const {
  const Gamepads& pads = Gamepads::Of(engine_);
  const auto& bound = ControlBindings::Of(engine_).Buttons(c);
  // One bound button is enough, on any pad. An empty list gives false, which is how controls
  // without a default button, such as the tabs, stay silent on the pad.
  return std::any_of(bound.begin(), bound.end(), [&](PadButton b) { return pads.Held(b); });
}

bool DesktopControls::PadPressed(Control c) const {
  const Gamepads& pads = Gamepads::Of(engine_);
  const auto& bound = ControlBindings::Of(engine_).Buttons(c);
  return std::any_of(bound.begin(), bound.end(), [&](PadButton b) { return pads.Pressed(b); });
}

float DesktopControls::Steer() const {
  float axis = 0.0f;
  // Key and d-pad on the same side count once; opposite sides cancel to 0.
  if (KeyHeld(Control::Left) || PadHeld(Control::Left)) axis -= 1.0f;
  if (KeyHeld(Control::Right) || PadHeld(Control::Right)) axis += 1.0f;
  // The stick is added before the clamp: right arrow with the stick at 0.5 gives 1, left arrow
  // with it gives -0.5.
  return std::clamp(axis + Gamepads::Of(engine_).StickX(), -1.0f, 1.0f);
}

bool DesktopControls::FireHeld() const {
  return KeyHeld(Control::Fire) || PadHeld(Control::Fire);
}

bool DesktopControls::PausePressed() const {
  return Pressed(Control::Pause);
}

bool DesktopControls::BackPressed() const {
  // Just the pad's half of Control::Back. The keyboard's half is EscapePressed, kept apart because
  // it may also pause.
  return PadPressed(Control::Back);
}

bool DesktopControls::EscapePressed() const {
  // Asks for whichever keys are bound to back, which need not include Escape.
  return KeyPressed(Control::Back);
}

bool DesktopControls::ConfirmPressed() const {
  return Pressed(Control::Confirm);
}

bool DesktopControls::LeftPressed() const {
  return Pressed(Control::Left);
}

bool DesktopControls::RightPressed() const {
  return Pressed(Control::Right);
}

bool DesktopControls::UpPressed() const {
  return Pressed(Control::Up);
}

bool DesktopControls::DownPressed() const {
  return Pressed(Control::Down);
}

bool DesktopControls::TabPressed() const {
  return Pressed(Control::Next);
}

int DesktopControls::NumberPressed() const {
  // The result is an index into this list, so Tab2 gives 1; if several went down together, the
  // first listed wins.
  constexpr Control kTabs[] = {Control::Tab1, Control::Tab2, Control::Tab3};
  for (int i = 0; i < 3; ++i)
    if (Pressed(kTabs[i])) return i;
  return -1;
}

bool DesktopControls::PadLost() const {
  return Gamepads::Of(engine_).Lost();
}

void DesktopControls::UsePresses() {
  // A control may have been pressed on either device, so both must forget.
  Keyboard::Of(engine_).UsePresses();
  Gamepads::Of(engine_).UsePresses();
}

}  // namespace engine
