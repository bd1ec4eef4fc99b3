#pragma once

#include <array>
#include <cstdint>

#include <engine/core/Extension.h>
#include <engine/sdk/HapticType.h>

struct _SDL_GameController;

namespace engine {

class Engine;

// Our haptics stand-in: a feedback becomes a rumble of the first connected game controller, with a
// strength and length per kind. Every feedback is counted whether or not a controller is there (and in
// headless runs, which never touch the controllers), so tests and the state snapshot can see it.
// One per engine: Haptics::Of(engine).
class Haptics final : public Extension {
 public:
  // Motor strengths (0..1) and how long they run.
  struct Rumble {
    float low = 0.0f;
    float high = 0.0f;
    std::uint32_t milliseconds = 0;
  };
  static Rumble RumbleFor(HapticType type);

  explicit Haptics(Engine& engine);
  ~Haptics() override;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  static Haptics& Of(Engine& engine);

  // Opens the controller subsystem; later calls do nothing. A headless engine stays counting only.
  void Initialize();
  bool Initialized() const { return initialized_; }
  void Play(HapticType type);

  int Played(HapticType type) const { return played_[static_cast<int>(type)]; }
  int PlayedTotal() const;
  // Feedbacks that reached a controller's motors.
  int Rumbled() const { return rumbled_; }

 private:
  _SDL_GameController* Controller();

  Engine& engine_;
  std::array<int, kHapticTypeCount> played_{};
  int rumbled_ = 0;
  bool initialized_ = false;
  bool subsystem_ = false;
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
