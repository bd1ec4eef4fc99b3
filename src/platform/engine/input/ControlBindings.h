#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/input/Gamepads.h>
#include <engine/input/Keyboard.h>

namespace engine {

class Engine;

// What the game asks of the keyboard and the controllers, by the player's own keys.
enum class Control : std::uint8_t {
  Left,
  Right,
  Up,
  Down,
  Fire,
  Confirm,
  Back,
  Pause,
  Next,
  Tab1,
  Tab2,
  Tab3,
  Count
};

// Which keys and pad buttons stand for each control: the defaults, or the player's from a file of the
// data folder (controls.json):
//   {"keys": {"fire": ["space", "w"], "back": ["escape", "backspace"]}, "pad": {"confirm": ["a", "x"]}}
// A control the file leaves out keeps its defaults. A damaged file changes nothing: the defaults stay
// and the error names the file and what is wrong.
class ControlBindings final : public Extension {
 public:
  static constexpr const char* kFileName = "controls.json";

  explicit ControlBindings(Engine&) { Reset(); }
  static ControlBindings& Of(Engine& engine);

  const std::vector<Key>& Keys(Control c) const { return keys_[Index(c)]; }
  const std::vector<PadButton>& Buttons(Control c) const { return buttons_[Index(c)]; }

  void Reset();
  // Reads `file` if it is there; false (with `error` set, the defaults kept) when it is damaged.
  bool Load(const std::filesystem::path& file, std::string& error);

  // "left", "right", "up", "down", "fire", "confirm", "back", "pause", "next", "tab1", "tab2", "tab3".
  static const char* Name(Control c);

 private:
  static constexpr std::size_t kCount = static_cast<std::size_t>(Control::Count);
  static std::size_t Index(Control c) { return static_cast<std::size_t>(c); }
  std::array<std::vector<Key>, kCount> keys_;
  std::array<std::vector<PadButton>, kCount> buttons_;
};

}  // namespace engine
