#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/System.h>

struct _SDL_GameController;

namespace engine {

class Engine;

// The controller buttons the game listens to, by their place on the pad (A is the lower face button).
enum class PadButton : std::uint8_t { A, B, Start, Left, Right, Up, Down, Count };

// Game controllers through SDL's game-controller mapping: plugged in and out while the game runs. The
// state of every connected pad is merged (a button is held while any pad holds it). Events from the
// window, a replay or a test are applied at the start of the next frame, as the pointer's are.
class Gamepads final : public Extension, public System {
 public:
  static constexpr float kDeadZone = 0.25f;  // stick travel that counts as rest
  // A stick pushed past this from nearer the middle is a press of the d-pad that way (menus step).
  static constexpr float kFlick = 0.5f;

  explicit Gamepads(Engine& engine);
  ~Gamepads() override;
  static Gamepads& Of(Engine& engine);

  int Connected() const { return static_cast<int>(pads_.size()); }
  bool Lost() const { return lost_; }  // a pad went away this frame
  bool Held(PadButton button) const;
  bool Pressed(PadButton button) const { return pressed_[Index(button)]; }  // went down this frame
  float StickX() const;  // -1 (left) .. 1 (right), 0 inside the dead zone

  // From the window: SDL's device index of a new controller, the instance id of one removed.
  void OpenDevice(int deviceIndex);
  void CloseDevice(int instanceId);
  // Closes every pad the window opened (before the window's controller support shuts down).
  void CloseAll();
  // Pads by instance id (the window's, or any number a replay or test chooses).
  void Connect(int instanceId);
  void Disconnect(int instanceId);
  void Button(int instanceId, PadButton button, bool down);
  void Stick(int instanceId, float x);
  void StickY(int instanceId, float y);  // -1 (down) .. 1 (up)

  // Rumbles every connected controller that can; strengths 0..1.
  void Rumble(float low, float high, int milliseconds);

  // "a", "b", "start", "left", "right", "up", "down" (the last four: the d-pad).
  static std::optional<PadButton> FromName(std::string_view name);
  static std::string NameList();  // all of them, for messages

  // This frame's presses are used: Pressed answers false until the next frame's presses.
  void UsePresses() { pressed_.fill(false); }

  int Order() const override { return 100; }
  void Poll(Engine&) override;

 private:
  static constexpr std::size_t kButtons = static_cast<std::size_t>(PadButton::Count);
  struct Pad {
    int id = 0;
    _SDL_GameController* handle = nullptr;  // null for pads a replay or test made
    std::array<bool, kButtons> held{};
    float stickX = 0.0f;
    float stickY = 0.0f;
  };
  enum class Kind : std::uint8_t { Connect, Disconnect, Button, Stick, StickY };
  struct Event {
    Kind kind;
    int id;
    PadButton button;
    bool down;
    float x;
  };
  static std::size_t Index(PadButton b) { return static_cast<std::size_t>(b); }
  Pad* Find(int id);
  void MoveStick(float& axis, float to, PadButton less, PadButton more);
  void Apply(const Event& e);

  Engine& engine_;
  std::vector<Pad> pads_;
  std::vector<Event> queue_;
  std::vector<Event> applying_;
  std::array<bool, kButtons> pressed_{};
  bool lost_ = false;
};

}  // namespace engine
