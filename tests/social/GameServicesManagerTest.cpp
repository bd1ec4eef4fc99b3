/*
 * Plays the sign-in, scores and achievements controls against the engine's game services in a
 * headless scene, and the Game Center manager in a scene of its own. A test sets the answer the
 * services will give, loads the scene, presses controls by calling the managers and then looks at
 * the services and the buttons. The answer comes first because the managers ask for a sign-in as
 * the scene starts. Answers take effect in a later frame, so a frame runs between a press and the
 * checks that depend on it, while signing out shows at once.
 */
#include <gtest/gtest.h>

#include <string>

#include <engine/core/SceneObject.h>
#include <engine/sdk/GameServices.h>
#include <engine/sdk/GamesSignInDialog.h>
#include <engine/ui/Image.h>

#include "game/GameManager.h"
#include "social/GCManager.h"
#include "social/GPGSIds.h"
#include "social/GPGSManager.h"
#include "social/GameServicesManager.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {
namespace {

using Answer = engine::GameServices::Answer;

// The front on Google Play Games with its two main-menu controls, and the game manager that submits.
class GameServicesManagerTest : public ::testing::Test {
 protected:
  // A new fixture is made for each test, so no sign-in, score or preference is carried from one
  // test to the next.
  GameTestScene t;

  // The answer is set before the scene is loaded: the sign-in asked at the start would otherwise
  // meet the services' previous setting.
  void Load(Answer atStart) {
    services().SetAnswer(atStart);
    t.LoadJson(R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "GPGSManager", "components": [{"type": "GPGSManager"}]},
      {"name": "SignIn", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Leaderboard", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "GameServicesManager", "components": [{"type": "GameServicesManager",
        "signInButton": "SignIn", "leaderBoardButton": "Leaderboard"}]}]})");
    t.Frames(2);  // Start asks; the answer arrives in a later frame
  }
  engine::GameServices& services() { return engine::GameServices::Of(t.engine()); }
  // Needs Load() first: the instance exists only once a scene with the manager in it is built.
  GameServicesManager& front() { return *GameServicesManager::Instance; }
  float SignInAlpha() { return front().signInButton->color.a; }
  float LeaderboardAlpha() { return front().leaderBoardButton->color.a; }
  bool SignInShown() { return front().signInButton->object().activeSelf(); }
  // Sets the score and the Menu state by hand, so that no level has to be played before Retry().
  // With a signed-in player this puts the score on the board: 420 set here is the 420 read back
  // from the top scores.
  void LeaveLevelEnd(int score) {
    GameManager::Instance->score = score;
    GameManager::Instance->currentState = GameState::Menu;
    GameManager::Instance->Retry();
    t.Frames(1);
  }
};

TEST_F(GameServicesManagerTest, ADeclinedSignInDimsBothControlsAndAPressAsksAgain) {
  Load(Answer::NotNow);
  EXPECT_FALSE(services().IsAuthenticated());
  // Half alpha marks a control as dimmed. The sign-in button stays shown, as it is the way to try
  // again.
  EXPECT_FLOAT_EQ(SignInAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(LeaderboardAlpha(), 0.5f);
  EXPECT_TRUE(SignInShown());

  services().SetAnswer(Answer::Person);
  front().SignIn();
  // The dialog is there without a frame in between. The assertion also guards the dereference in
  // the next step.
  ASSERT_NE(services().SignInDialog(), nullptr) << "a new sign-in asks the player";
  services().SignInDialog()->Answer(true);
  t.Frames(1);
  EXPECT_TRUE(services().IsAuthenticated());
  EXPECT_FALSE(SignInShown());
  EXPECT_FLOAT_EQ(LeaderboardAlpha(), 1.0f);
  EXPECT_EQ(services().DefaultLeaderboard(), GPGSIds::leaderboard_high_score);
}

// SCORES while signed out did nothing at all: it asks for the sign-in and opens the scores once given.
TEST_F(GameServicesManagerTest, ScoresWhileSignedOutAskForTheSignInFirst) {
  Load(Answer::NotNow);
  services().SetAnswer(Answer::Person);
  // Declined comes first: once the sign-in is given, the second pass would no longer start signed
  // out.
  for (const bool given : {false, true}) {
    SCOPED_TRACE(given ? "signed in" : "declined");
    front().ShowLeaderboard();
    ASSERT_NE(services().SignInDialog(), nullptr);
    EXPECT_EQ(services().LeaderboardPanel(), nullptr);
    services().SignInDialog()->Answer(given);
    t.Frames(1);
    // Covers both passes: declined leaves no panel, and given opens the scores without a second
    // press.
    EXPECT_EQ(services().LeaderboardPanel() != nullptr, given);
    EXPECT_EQ(SignInShown(), !given);
  }
}

TEST_F(GameServicesManagerTest, SigningOutThroughTheToggleDimsAtOnce) {
  Load(Answer::SignIn);
  ASSERT_TRUE(services().IsAuthenticated());
  EXPECT_FLOAT_EQ(LeaderboardAlpha(), 1.0f);
  front().ToggleSignInOut();  // no frame: GPGS signs out and reports false at once
  EXPECT_FALSE(services().IsAuthenticated());
  EXPECT_FLOAT_EQ(LeaderboardAlpha(), 0.5f);
  // Signing in needs a frame before it shows, unlike the sign-out above.
  front().ToggleSignInOut();  // signed out: the toggle signs in again
  t.Frames(1);
  EXPECT_TRUE(services().IsAuthenticated());
}

TEST_F(GameServicesManagerTest, ScoresMadeWhileSignedOutNeverReachTheBoard) {
  Load(Answer::NotNow);
  LeaveLevelEnd(150);
  front().ShowLeaderboard();
  EXPECT_EQ(services().LeaderboardPanel(), nullptr) << "no view while signed out";
  services().SetAnswer(Answer::SignIn);
  front().SignIn();
  t.Frames(1);
  LeaveLevelEnd(420);
  const auto top =
      services().TopScores(GPGSIds::leaderboard_high_score, engine::GameServices::Period::AllTime);
  // One entry means that the 150 was neither stored nor kept back and sent after the sign-in. It
  // also makes top[0] valid.
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].value, 420);
  front().ShowLeaderboard();
  EXPECT_NE(services().LeaderboardPanel(), nullptr);
  front().ShowAchievements();
  EXPECT_NE(services().AchievementsPanel(), nullptr);
}

TEST(GCManagerTest, SignsInByItselfHasNoSignOutAndSubmitsWithoutACheck) {
  GameTestScene t;
  auto& services = engine::GameServices::Of(t.engine());
  services.SetAnswer(Answer::NotNow);
  t.LoadJson(R"({"objects": [{"name": "GCManager", "components": [{"type": "GCManager"}]}]})");
  t.Frames(2);
  GCManager& gc = *GCManager::Instance;
  EXPECT_FALSE(services.IsAuthenticated());
  gc.SubmitToLeaderboard(10);  // sent, and refused by the service
  // A refused submission is recorded too, which is how the test can tell that the manager sent it.
  ASSERT_EQ(services.Reports().size(), 1u);
  EXPECT_EQ(services.Reports()[0].leaderboard, GCManager::leaderboardID);
  EXPECT_FALSE(services.Reports()[0].accepted);
  gc.ShowLeaderboard();
  EXPECT_NE(services.LeaderboardPanel(), nullptr) << "no sign-in check";

  services.SetAnswer(Answer::SignIn);
  bool result = false;
  // The callback writes to a local by reference, so it has to run while this test is still going;
  // the frame below gives it the time.
  gc.ToggleSignInOut([&result](bool r) { result = r; });
  t.Frames(1);
  EXPECT_TRUE(result);
  // Signed in by now, so neither call may change anything, and both must accept a null callback.
  gc.ToggleSignInOut(nullptr);
  gc.SignOut(nullptr);
  EXPECT_TRUE(services.IsAuthenticated()) << "Game Center has no sign-out";
}

TEST(GameServicesIdsTest, LeaderboardIdsAreEighteenCharacters) {
  for (const std::string id : {GPGSIds::leaderboard_high_score, GCManager::leaderboardID}) {
    EXPECT_EQ(id.size(), 18u) << id;
    // The cast is needed because isalnum is undefined for a negative char.
    for (char c : id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_') << id;
  }
}

}  // namespace
}  // namespace zamborra::testing
