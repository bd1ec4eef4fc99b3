#pragma once

#include <functional>

#include <engine/core/Log.h>

namespace zamborra {

// What the front asks of a platform's game service (Google Play Games, Game Center).
class GameService {
 public:
  // Called with true when the player is signed in after the request.
  using Callback = std::function<void(bool)>;

  virtual ~GameService() = default;
  virtual void ToggleSignInOut(Callback callback) = 0;
  virtual void SignIn(Callback callback) = 0;
  virtual void SignOut(Callback callback) = 0;
  virtual bool IsSignedIn() const = 0;
  virtual void ShowLeaderboard() = 0;
  virtual void SubmitToLeaderboard(int score) = 0;
  virtual void ShowAchievements() = 0;

 protected:
  // The end of a score report, the same lines on every platform.
  static void LogSubmitted(bool success) {
    engine::Log::Infof("{}",
                       success ? "Score submitted to leaderboard!" : "Failed to submit score to leaderboard");
  }
};

}  // namespace zamborra
