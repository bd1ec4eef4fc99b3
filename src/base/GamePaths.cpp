/*
 * Starts with the build's assets folder; the data and cache paths stay empty until set.
 */
#include "base/GamePaths.h"

#include <engine/core/Engine.h>

namespace zamborra {

GamePaths::GamePaths(engine::Engine&) : assets_(ZAMBORRA_ASSETS) {}

GamePaths& GamePaths::Of(engine::Engine& engine) {
  return engine.Extension<GamePaths>();
}

}  // namespace zamborra
