/*
 * Looks up the engine's screen and forwards captures to the display's callback, logging an error
 * and returning false when none is set.
 */
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/render/Screen.h>

namespace engine {

Screen& Screen::Of(Engine& engine) {
  return engine.Installed<Screen>();
}

bool Screen::Capture(const std::filesystem::path& file) const {
  if (!capture_) {
    Log::Errorf("{}: no display to capture (the program runs without one)", file.string());
    return false;
  }
  return capture_(file);
}

}  // namespace engine
