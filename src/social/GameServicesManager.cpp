/*
 * Passes the menu's requests to one game service and paints its sign-in state on two controls.
 * Start picks the service and signs in at once; sign-in and sign-out requests carry a callback
 * that leads back to CheckSignInStatus. While no service is set, each request is ignored.
 */
#include "social/GameServicesManager.h"

#include <engine/core/Fields.h>
#include <engine/core/Lifetime.h>
#include <engine/core/Log.h>
#include <engine/ui/Image.h>

#include "social/GPGSManager.h"
#include "social/GameService.h"

namespace zamborra {

void GameServicesManager::Deserialize(const engine::Fields& f) {
  f.RequiredRef("signInButton", signInButton);
  f.RequiredRef("leaderBoardButton", leaderBoardButton);
  f.Get("gameCenterIcon", gameCenterIcon);
}

void GameServicesManager::Start() {
  // Read once, so the service's instance has to exist before this Start runs.
  gameService = GPGSManager::Instance;
  SignIn();
}

std::function<void(bool)> GameServicesManager::StatusCallback() {
  // The service may hold this callback longer than the front lives, so it captures a weak
  // reference and not a bare this.
  return [self = engine::Weak<GameServicesManager>(this)](bool success) {
    if (GameServicesManager* front = self.Get()) front->CheckSignInStatus(success);
  };
}

void GameServicesManager::SignIn() {
  if (gameService) gameService->SignIn(StatusCallback());
}

void GameServicesManager::ToggleSignInOut() {
  if (gameService) gameService->ToggleSignInOut(StatusCallback());
}

void GameServicesManager::SignOut() {
  if (gameService) gameService->SignOut(StatusCallback());
}

void GameServicesManager::ShowLeaderboard() {
  if (!gameService) return;
  if (gameService->IsSignedIn()) return gameService->ShowLeaderboard();
  // Signed out, the scores need a sign-in first: it is asked for, and they open once it is given.
  gameService->SignIn([self = engine::Weak<GameServicesManager>(this)](bool success) {
    GameServicesManager* front = self.Get();
    if (front == nullptr) return;
    // The controls are updated on either answer, but the leaderboard opens only on success.
    front->CheckSignInStatus(success);
    if (success && front->gameService) front->gameService->ShowLeaderboard();
  });
}

void GameServicesManager::ShowAchievements() {
  if (gameService) gameService->ShowAchievements();
}

void GameServicesManager::SubmitToLeaderboard(int score) {
  if (gameService) gameService->SubmitToLeaderboard(score);
}

// Both controls get the same color: white at full alpha on true, white at alpha 0.5 on false.
void GameServicesManager::CheckSignInStatus(bool success) {
  engine::Color color = engine::Color::White();
  if (success)
    signInButton->object().SetActive(false);
  else
    color.a = kSignedOutAlpha;
  signInButton->color = color;
  leaderBoardButton->color = color;
  engine::Log::Infof("Alpha is {}", color.a);
}

}  // namespace zamborra
