#pragma once

#include <array>
#include <vector>

#include <engine/core/Component.h>

namespace engine {

class Button;

// Keyboard and controller shortcuts for a screen's controls: each list names the controls one key
// stands for, and the first of them that can be used now is clicked, as a tap on it would be.
//
// Authored: {"type": "KeyShortcuts", "pause": ["Canvas/HUD/PauseButton", ...],
//            "back": ["Canvas/Drawer/TabBar/Tab0/Close", ...], "confirm": [...], "left": [...], "right":
//            [...]}
// P and Start take "pause"; the pad's B takes "back"; Escape takes "back", else "pause"; Enter, Space
// and the pad's A take "confirm"; single presses of the arrows, A / D and the d-pad take "left" and
// "right" (steps such as a number's minus and plus); the keys 1, 2 and 3 take "1", "2" and "3" (the
// drawer's tabs: open, else close).
class KeyShortcuts : public Component {
 public:
  std::vector<Button*> pause;
  std::vector<Button*> back;
  std::vector<Button*> confirm;
  std::vector<Button*> left;
  std::vector<Button*> right;
  std::array<std::vector<Button*>, 3> numbers;  // "1", "2", "3"

  void Deserialize(const Fields& f) override;
  void Update() override;

  // Clicks the first control of `buttons` that a tap could press now (usable, and no panel over it);
  // false when none could be pressed.
  bool ClickFirst(const std::vector<Button*>& buttons);
};

}  // namespace engine
