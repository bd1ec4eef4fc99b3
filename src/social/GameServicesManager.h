#pragma once

#include <functional>
#include <string>

#include "base/SingletonBehaviour.h"

namespace engine {
class Image;
}

namespace zamborra {

class GameService;

// The front of the game services that the main menu's controls and the game use. It signs in at
// start and shows the sign-in state on the sign-in and leaderboard controls: signed in, the sign-in
// control goes away and the leaderboard control is opaque; signed out, both are at half opacity.
class GameServicesManager : public SingletonBehaviour<GameServicesManager> {
 public:
  static constexpr float kSignedOutAlpha = 0.5f;

  engine::Image* signInButton = nullptr;
  engine::Image* leaderBoardButton = nullptr;
  std::string gameCenterIcon;  // the sign-in control's icon on Game Center
  GameService* gameService = nullptr;

  void Deserialize(const engine::Fields& f) override;
  void Start() override;

  // Controls.
  void SignIn();
  void ToggleSignInOut();
  void SignOut();
  void ShowLeaderboard();
  void ShowAchievements();

  void SubmitToLeaderboard(int score);
  void CheckSignInStatus(bool success);

 private:
  // Reaches this front only if it still exists when the service answers.
  std::function<void(bool)> StatusCallback();
};

}  // namespace zamborra
