/*
 * Asks the engine for the configured scene on the first Update; the flag stops later frames from
 * asking again.
 */
#include "scenes/LoadGameScene.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace zamborra {

void LoadGameScene::Deserialize(const engine::Fields& f) {
  f.Get("sceneIndex", sceneIndex);
}

void LoadGameScene::Update() {
  if (requested_) return;
  requested_ = true;
  engine().LoadScene(sceneIndex);
}

}  // namespace zamborra
