#include "game/InputManager.h"

#include "field/Player.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRaycaster.h"
#include "ui/UIManager.h"

namespace zamborra {

InputManager::Decision InputManager::Decide(bool fingerDown, GameState state, bool showingMainMenu,
                                            bool overUI, bool finished) {
  Decision d;
  if (!fingerDown) {
    d.setFire = true;
    return d;
  }
  if (state == GameState::Menu && showingMainMenu && !overUI) {
    d.play = true;
    d.setFire = true;  // no shot on the touch that starts the level
    return d;
  }
  if (state == GameState::Playing && !overUI) {
    d.setFire = d.canFire = d.steer = true;
    return d;
  }
  if (!overUI || finished) {
    // Over the level-end panels of a won level the finger still steers and stops the fire.
    d.setFire = d.steer = true;
  }
  return d;
}

void InputManager::Awake() {
  if (Instance == nullptr) {
    Instance = this;
  } else if (Instance != this) {
    scene().Destroy(&object());
  }
}

void InputManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void InputManager::Update() {
  auto* game = GameManager::Instance;
  if (game == nullptr) return;
  const bool down = engine::Pointer::Of(engine()).Held();
  // Only ask the user interface when a finger is down.
  const bool overUI = down && IsPointerOverUIObject();
  last_ = Decide(down, game->currentState, MainMenuShowing(), overUI, game->finished);
  Apply(last_);
}

void InputManager::Apply(const Decision& d) {
  if (d.play) GameManager::Instance->Play();
  Player* player = Player::Instance;
  if (player == nullptr) return;
  if (d.setFire) player->canFire = d.canFire;
  if (!d.steer) return;
  const engine::Camera* camera = engine::Camera::Main(scene());
  if (camera == nullptr) return;
  const engine::Vector2 screen = engine::Pointer::Of(engine()).ScreenPosition();
  player->SetPosition(camera->ScreenToWorldPoint({screen.x, screen.y, camera->farClipPlane}));
}

bool InputManager::IsPointerOverUIObject() const {
  return engine::UiRaycaster::IsPointerOverUI(scene(), engine::Pointer::Of(engine()).ScreenPosition());
}

bool InputManager::MainMenuShowing() const {
  // With no screens in the scene the menu is not waited for.
  return UIManager::Instance == nullptr || UIManager::Instance->ShowingMainMenu();
}

}  // namespace zamborra
