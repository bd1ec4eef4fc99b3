/*
 * Turns queued key events into per-frame held and pressed states, and maps key names to keys and
 * back. Press, Release and ReleaseAll only append to queue_; the states change when Poll drains
 * it. Creating the object registers it as an engine system and destroying it unregisters it.
 */
#include <engine/core/Engine.h>
#include <engine/input/InputNames.h>
#include <engine/input/Keyboard.h>

namespace engine {

namespace {
// Must stay in the order of Key, as a name's position is cast to the enumerator: "a" at index 9
// gives Key::A.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "left", "right", "up", "down", "space", "escape", "enter", "tab", "backspace", "a", "b", "c",
    "d",    "e",     "f",  "g",    "h",     "i",      "j",     "k",   "l",         "m", "n", "o",
    "p",    "q",     "r",  "s",    "t",     "u",      "v",     "w",   "x",         "y", "z", "0",
    "1",    "2",     "3",  "4",    "5",     "6",      "7",     "8",   "9"};
}  // namespace

Keyboard::Keyboard(Engine& engine) : engine_(engine) {
  queue_.reserve(32);
  applying_.reserve(32);
  engine_.AddSystem(this);
}

Keyboard::~Keyboard() {
  engine_.RemoveSystem(this);
}

Keyboard& Keyboard::Of(Engine& engine) {
  return engine.Installed<Keyboard>();
}

std::optional<Key> Keyboard::FromName(std::string_view name) {
  return FromInputName<Key>(kNames, name);
}

std::string Keyboard::NameList() {
  return InputNameList(kNames);
}

void Keyboard::ReleaseAll() {
  for (std::size_t i = 0; i < held_.size(); ++i)
    if (held_[i]) Release(static_cast<Key>(i));
}

void Keyboard::Poll(Engine&) {
  pressed_.fill(false);
  applying_.swap(queue_);
  queue_.clear();
  std::size_t i = 0;
  for (; i < applying_.size(); ++i) {
    const Event& e = applying_[i];
    const std::size_t k = Index(e.key);
    if (e.down) {
      if (held_[k]) continue;  // the system's key repeat
      held_[k] = pressed_[k] = true;
    } else {
      // With A down, A up, B down queued, this frame presses A and stops; the last two wait, so B
      // keeps its place after the release.
      if (pressed_[k]) break;  // pressed this very frame: released next frame, so a tap is seen held
      held_[k] = false;
    }
  }
  for (; i < applying_.size(); ++i) queue_.push_back(applying_[i]);
  applying_.clear();
}

}  // namespace engine
