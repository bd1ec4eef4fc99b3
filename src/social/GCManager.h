#pragma once

#include "base/SingletonBehaviour.h"
#include "social/GameService.h"

namespace zamborra {

// The game service on iOS: Game Center, through the engine's social interface. It signs in by itself
// before the first frame and has no sign-out.
class GCManager : public SingletonBehaviour<GCManager>, public GameService {
 public:
  static constexpr const char* leaderboardID = "zamborra_highscore";

  void Start() override;

  void ToggleSignInOut(Callback callback) override;
  void SignIn(Callback callback) override;
  void SignOut(Callback callback) override;
  bool IsSignedIn() const override;
  void ShowLeaderboard() override;
  void SubmitToLeaderboard(int score) override;
  void ShowAchievements() override;
};

}  // namespace zamborra
