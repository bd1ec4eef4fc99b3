#include "game/InputManager.h"

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/input/DesktopControls.h>
#include <engine/input/Pointer.h>
#include <engine/render/Camera.h>
#include <engine/ui/FocusNavigator.h>
#include <engine/ui/UiRaycaster.h>

#include "field/Player.h"
#include "game/GameManager.h"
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

void InputManager::Update() {
  auto* game = GameManager::Instance;
  if (game == nullptr) return;
  const engine::DesktopControls controls(engine());
  const auto& pointer = engine::Pointer::Of(engine());
  const bool finger = pointer.Held();
  if (pointer.Down()) fingerOnUI_ = IsPointerOverUIObject();
  // Held Space (or the pad's A) is a finger held where a player holds one; a panel that covers that
  // point takes the keys as it takes a touch, and a hold that began on a panel never starts a level.
  auto* focus = engine::FocusNavigator::Instance;
  // During play the arrows steer; elsewhere they move the menus' focus.
  if (focus != nullptr) focus->suspended = game->currentState == GameState::Playing;
  // A controller pulled out mid-level pauses it, as a phone call would.
  if (controls.PadLost() && game->currentState == GameState::Playing) game->Pause();
  const bool keysHeld = controls.FireHeld();
  const bool keysBlocked = !finger && (keysHeld || controls.Steer() != 0.0f) && KeysCoveredByUI();
  // A press that the focus took (it pressed the focused control) is no finger either.
  if (keysHeld && !keysWereHeld_)
    keyHoldOnPanel_ = keysBlocked || (focus != nullptr && focus->TakesConfirm());
  keysWereHeld_ = keysHeld;
  const bool keysDown = keysHeld && !keyHoldOnPanel_;
  // The finger wins when both are there.
  const bool down = finger || keysDown;
  // A finger that came down on a control (a swipe of the shop's pages that slides off the drawer or out
  // of the window) stays on it for the menu, so it never starts a level.
  const bool overUI = finger
                          ? (fingerOnUI_ && game->currentState == GameState::Menu) || IsPointerOverUIObject()
                          : keysBlocked;
  last_ = Decide(down, game->currentState, MainMenuShowing(), overUI, game->finished);
  // A finger cannot steer without firing; the arrow keys and the stick can, unless a panel is over play.
  const float steer = finger || keysBlocked ? 0.0f : controls.Steer();
  if (!down && steer != 0.0f && game->currentState == GameState::Playing) last_.setFire = last_.steer = true;
  Apply(last_, finger, steer);
}

void InputManager::Apply(const Decision& d, bool finger, float steer) {
  if (d.play) GameManager::Instance->Play();
  Player* player = Player::Instance;
  if (player == nullptr) return;
  if (d.setFire) player->canFire = d.canFire;
  if (!d.steer) return;
  if (!finger) {
    // Keys move the point the tank glides to; the tank keeps to the walls as it does for a finger.
    engine::Vector3 at = player->targetPos;
    at.x += steer * kKeySteerSpeed * time().deltaTime;
    player->SetPosition(at);
    return;
  }
  const engine::Camera* camera = engine::Camera::Main(scene());
  if (camera == nullptr) return;
  const engine::Vector2 screen = engine::Pointer::Of(engine()).ScreenPosition();
  player->SetPosition(camera->ScreenToWorldPoint({screen.x, screen.y, camera->farClipPlane}));
}

bool InputManager::IsPointerOverUIObject() const {
  return engine::UiRaycaster::IsPointerOverUI(scene(), engine::Pointer::Of(engine()).ScreenPosition());
}

bool InputManager::KeysCoveredByUI() const {
  const engine::Camera* camera = engine::Camera::Main(scene());
  if (camera == nullptr) return false;
  const engine::Vector2 at{camera->pixelWidth() * 0.5f, camera->pixelHeight() * kKeyFingerHeight};
  return engine::UiRaycaster::IsPointerOverUI(scene(), at);
}

bool InputManager::MainMenuShowing() const {
  // With no screens in the scene the menu is not waited for.
  return UIManager::Instance == nullptr || UIManager::Instance->ShowingMainMenu();
}

}  // namespace zamborra
