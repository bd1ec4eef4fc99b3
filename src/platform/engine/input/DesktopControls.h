#pragma once

#include <cstdint>

namespace engine {

class Engine;
enum class Control : std::uint8_t;

// What the keyboard and game controllers mean to a finger game, with the keys and buttons of
// ControlBindings (the defaults below, or the player's own):
//   steer   left / right arrows, A / D, the d-pad or the left stick
//   fire    held Space or the pad's A, as a held finger
//   pause   P or Start                  back   the pad's B (closes a panel)
//   escape  closes a panel, else pauses  confirm Enter, Space or the pad's A (leaves a waiting screen)
class DesktopControls {
 public:
  explicit DesktopControls(Engine& engine) : engine_(engine) {}

  float Steer() const;  // -1 (left) .. 1 (right)
  bool FireHeld() const;
  bool PausePressed() const;
  bool BackPressed() const;
  bool ConfirmPressed() const;
  // One step left or right (a number or a page): arrows, A / D or the d-pad.
  bool LeftPressed() const;
  bool RightPressed() const;
  // One step up or down (the arrows, the d-pad or a push of the stick) and Tab: moves of the focus.
  bool UpPressed() const;
  bool DownPressed() const;
  bool TabPressed() const;
  // 1, 2, 3: the drawer's tabs; -1 when none went down this frame.
  int NumberPressed() const;
  // A controller was unplugged this frame.
  bool PadLost() const;
  // Escape: a panel's close control if one is showing, else the pause.
  bool EscapePressed() const;
  // Forgets this frame's presses of every key and button, once one of them has done its work.
  void UsePresses();

 private:
  bool KeyHeld(Control c) const;
  bool KeyPressed(Control c) const;
  bool PadHeld(Control c) const;
  bool PadPressed(Control c) const;
  bool Pressed(Control c) const { return KeyPressed(c) || PadPressed(c); }
  Engine& engine_;
};

}  // namespace engine
