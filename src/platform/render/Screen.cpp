/*
 * Looks up the Screen that the engine keeps as an extension.
 */
#include "platform/render/Screen.h"

#include "platform/core/Engine.h"

namespace engine {

Screen& Screen::Of(Engine& engine) { return engine.Extension<Screen>(); }

}  // namespace engine
