/*
 * Wraps the engine's game services for sign-in, sign-out, scores and achievements. Awake sets the
 * default leaderboard that ShowLeaderboard, which names none, depends on. Opening the leaderboard
 * and sending a score both do nothing while signed out.
 */
#include "social/GPGSManager.h"

#include <engine/core/Log.h>
#include <engine/sdk/GameServices.h>

#include "social/GPGSIds.h"

namespace zamborra {

void GPGSManager::Awake() {
  SingletonBehaviour::Awake();
  // A duplicate leaves the shared services' settings alone.
  if (IsDuplicate()) return;
  auto& services = engine::GameServices::Of(engine());
  services.SetDebugLog(false);
  services.SetDefaultLeaderboard(GPGSIds::leaderboard_high_score);
}

void GPGSManager::SignIn(Callback callback) {
  engine::GameServices::Of(engine()).Authenticate([callback = std::move(callback)](bool success) {
    engine::Log::Infof("Signed in to GPGS: {}", success ? "True" : "False");
    if (callback) callback(success);
  });
}

void GPGSManager::SignOut(Callback callback) {
  engine::GameServices::Of(engine()).SignOut();
  // Answers false, meaning signed out, before this method returns, unlike SignIn, whose answer
  // comes from the authentication callback.
  if (callback) callback(false);
}

// The state is read once, before the request, and the callback's value tells the new one: false
// after a sign-out, the outcome after a sign-in.
void GPGSManager::ToggleSignInOut(Callback callback) {
  if (IsSignedIn())
    SignOut(std::move(callback));
  else
    SignIn(std::move(callback));
}

bool GPGSManager::IsSignedIn() const {
  return engine::GameServices::Of(engine()).IsAuthenticated();
}

void GPGSManager::ShowLeaderboard() {
  if (IsSignedIn()) engine::GameServices::Of(engine()).ShowLeaderboardUI();
}

void GPGSManager::SubmitToLeaderboard(int score) {
  // Not sent while signed out, and not kept for later.
  if (!IsSignedIn()) return;
  engine::GameServices::Of(engine()).ReportScore(score, GPGSIds::leaderboard_high_score, LogSubmitted);
}

void GPGSManager::ShowAchievements() {
  engine::GameServices::Of(engine()).ShowAchievementsUI();
}

}  // namespace zamborra
