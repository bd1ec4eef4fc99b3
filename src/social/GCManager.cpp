/*
 * Signs the player in as soon as the component starts and passes score and display requests on to
 * the engine's game services. Sign-in answers through a callback, which may be empty.
 */
#include "social/GCManager.h"

#include <engine/core/Log.h>
#include <engine/sdk/GameServices.h>

namespace zamborra {

void GCManager::Start() {
  SignIn(nullptr);
}

void GCManager::SignIn(Callback callback) {
  engine::GameServices::Of(engine()).Authenticate([callback = std::move(callback)](bool success) {
    engine::Log::Infof("{}", success ? "Logged in to GC" : "Failed to log in to GC");
    if (callback) callback(success);
  });
}

void GCManager::ToggleSignInOut(Callback callback) {
  // When already signed in, nothing happens and the callback is dropped without being called.
  if (!IsSignedIn()) SignIn(std::move(callback));
}

// The callback is not called, so no caller may wait for it.
void GCManager::SignOut(Callback) {}

bool GCManager::IsSignedIn() const {
  return engine::GameServices::Of(engine()).IsAuthenticated();
}

void GCManager::ShowLeaderboard() {
  engine::GameServices::Of(engine()).ShowLeaderboardUI(leaderboardID);
}

void GCManager::SubmitToLeaderboard(int score) {
  engine::GameServices::Of(engine()).ReportScore(score, leaderboardID, LogSubmitted);
}

void GCManager::ShowAchievements() {
  engine::GameServices::Of(engine()).ShowAchievementsUI();
}

}  // namespace zamborra
