#include "scenes/GameComponents.h"

#include "game/GameManager.h"
#include "game/InputManager.h"
#include "game/LevelManager.h"
#include "platform/core/ComponentRegistry.h"
#include "scenes/LoadGameScene.h"

namespace zamborra {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // Engine folders (each adds its call here once its <Folder>Components.h exists).

  // Game flow.
  registry.Add<GameManager>("GameManager");
  registry.Add<InputManager>("InputManager");
  registry.Add<LevelManager>("LevelManager");
  registry.Add<LoadGameScene>("LoadGameScene");
}

void RegisterGameComponents() { RegisterGameComponents(engine::ComponentRegistry::Global()); }

}  // namespace zamborra
