#pragma once

#include "base/SingletonBehaviour.h"
#include "social/GameService.h"

namespace zamborra {

// The game service on Android: Google Play Games, through the game-services SDK.
class GPGSManager : public SingletonBehaviour<GPGSManager>, public GameService {
 public:
  void Awake() override;

  void ToggleSignInOut(Callback callback) override;
  void SignIn(Callback callback) override;
  void SignOut(Callback callback) override;
  bool IsSignedIn() const override;
  void ShowLeaderboard() override;
  void SubmitToLeaderboard(int score) override;
  void ShowAchievements() override;
};

}  // namespace zamborra
