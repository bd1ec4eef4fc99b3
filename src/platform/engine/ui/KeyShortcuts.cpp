#include <engine/core/Fields.h>
#include <engine/input/DesktopControls.h>
#include <engine/ui/Button.h>
#include <engine/ui/KeyShortcuts.h>
#include <engine/ui/UiRaycaster.h>

namespace engine {

void KeyShortcuts::Deserialize(const Fields& f) {
  f.Refs("pause", pause);
  f.Refs("back", back);
  f.Refs("confirm", confirm);
  f.Refs("left", left);
  f.Refs("right", right);
  f.Refs("1", numbers[0]);
  f.Refs("2", numbers[1]);
  f.Refs("3", numbers[2]);
}

bool KeyShortcuts::ClickFirst(const std::vector<Button*>& buttons) {
  for (Button* b : buttons)
    if (UiRaycaster::Reaches(scene(), b->object()) && b->Click()) {
      // The press is used up: a panel that a key closed does not let the same key reach the screen
      // below it in that frame.
      DesktopControls(engine()).UsePresses();
      return true;
    }
  return false;
}

void KeyShortcuts::Update() {
  const DesktopControls controls(engine());
  // One shortcut a frame: a key that closed a panel does not also pause the game behind it.
  if (controls.EscapePressed() && (ClickFirst(back) || ClickFirst(pause))) return;
  if (controls.BackPressed() && ClickFirst(back)) return;
  if (controls.PausePressed() && ClickFirst(pause)) return;
  if (controls.ConfirmPressed() && ClickFirst(confirm)) return;
  if (controls.LeftPressed() && ClickFirst(left)) return;
  if (controls.RightPressed() && ClickFirst(right)) return;
  if (const int n = controls.NumberPressed(); n >= 0) ClickFirst(numbers[static_cast<std::size_t>(n)]);
}

}  // namespace engine
