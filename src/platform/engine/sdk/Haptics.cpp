/*
 * Counts feedbacks and plays them as rumbles when a game controller is attached. Initialize must
 * have opened SDL's controller subsystem first, or Play does no more than count. Controller finds
 * the device on demand and keeps it open between calls.
 */
#include <SDL.h>

#include <numeric>

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/sdk/Haptics.h>

namespace engine {

Haptics::Rumble Haptics::RumbleFor(HapticType type) {
  switch (type) {
    case HapticType::Selection:
      return {0.1f, 0.2f, 20};
    case HapticType::Success:
      return {0.3f, 0.6f, 150};
    case HapticType::Warning:
      // Long and heavy on the big motor: the level is lost.
      return {0.9f, 0.5f, 400};
    case HapticType::Failure:
      return {0.8f, 0.4f, 300};
    case HapticType::LightImpact:
      return {0.2f, 0.35f, 40};
    case HapticType::MediumImpact:
      return {0.45f, 0.6f, 70};
    case HapticType::HeavyImpact:
      return {0.85f, 0.85f, 110};
  }
  return {};
}

Haptics::Haptics(Engine& engine) : engine_(engine) {}

// The controller is closed before its subsystem, and the subsystem is quit only if Initialize
// managed to start it.
Haptics::~Haptics() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Haptics& Haptics::Of(Engine& engine) {
  return engine.Installed<Haptics>();
}

void Haptics::Initialize() {
  if (initialized_) return;
  // Set before anything can fail, so a failed start is not tried again.
  initialized_ = true;
  if (engine_.options().headless) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warningf("Haptics: no game controller support ({}); feedback is only counted", SDL_GetError());
    return;
  }
  subsystem_ = true;
}

int Haptics::PlayedTotal() const {
  return std::accumulate(played_.begin(), played_.end(), 0);
}

void Haptics::Play(HapticType type) {
  // Counted ahead of the controller check, so feedbacks without a device show up as well.
  ++played_[static_cast<int>(type)];
  SDL_GameController* controller = Controller();
  if (!controller) return;
  const Rumble r = RumbleFor(type);
  // Strengths scale to SDL's 16-bit range: 0.45 becomes 29490. They must stay within 0 to 1 to
  // fit. SDL returns 0 on success, and only then does rumbled_ go up.
  if (SDL_GameControllerRumble(controller, static_cast<Uint16>(r.low * 0xFFFF),
                               static_cast<Uint16>(r.high * 0xFFFF), r.milliseconds) == 0)
    ++rumbled_;
}

SDL_GameController* Haptics::Controller() {
  if (!subsystem_) return nullptr;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  // An unplugged controller is closed and forgotten, so that the search below can open another
  // one.
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  // Looked for again only when none is attached: feedbacks come at most about once a second.
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  if (controller_) Log::Infof("Haptics: rumbling {}", SDL_GameControllerName(controller_));
  return controller_;
}

}  // namespace engine
