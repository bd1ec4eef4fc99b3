#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/System.h>

namespace engine {

class Engine;

// The keys the game listens to (letters by their place on a QWERTY board).
// clang-format off
enum class Key : std::uint8_t {
  Left, Right, Up, Down, Space, Escape, Enter, Tab, Backspace,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Count
};
// clang-format on

// The keyboard: keys pressed in the window, a replay or a test are queued and applied at the start of
// the next frame, as the pointer's events are, so Pressed holds for exactly one frame.
class Keyboard final : public Extension, public System {
 public:
  explicit Keyboard(Engine& engine);
  ~Keyboard() override;
  static Keyboard& Of(Engine& engine);

  bool Held(Key key) const { return held_[Index(key)]; }
  bool Pressed(Key key) const { return pressed_[Index(key)]; }  // went down this frame

  void Press(Key key) { queue_.push_back({key, true}); }
  void Release(Key key) { queue_.push_back({key, false}); }
  // Lets go of every key (the window lost the focus).
  void ReleaseAll();

  // "left", "right", "up", "down", "space", "escape", "enter", "tab", "backspace", "a" .. "z", "0" .. "9".
  static std::optional<Key> FromName(std::string_view name);
  static std::string NameList();  // all of them, for messages

  // This frame's presses are used: Pressed answers false until the next frame's presses.
  void UsePresses() { pressed_.fill(false); }

  int Order() const override { return 100; }
  void Poll(Engine&) override;

 private:
  struct Event {
    Key key;
    bool down;
  };
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

  Engine& engine_;
  std::vector<Event> queue_;
  std::vector<Event> applying_;
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> pressed_{};
};

}  // namespace engine
