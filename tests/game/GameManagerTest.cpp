/*
 * Drives a running game manager through its calls, the engine clock and application pause events,
 * then checks its state, its events and the values it stores. Saved values are written to prefs
 * before Load, because start-up is when the manager reads them. Play then opens a level, score and
 * coin calls change it, and GameOver or LevelCompleted ends it. Comparing the fields with prefs
 * right after a call shows that nothing waits for a later save. The snow case builds its own
 * scene, since the fixture's has no particle system.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/render/ParticleSystem.h>
#include <engine/render/RenderComponents.h>

#include "GameFlowFixture.h"

namespace zamborra::testing {
namespace {

class GameManagerTest : public GameFlowTest {};

// The default of -1 tells a stored 0 from a missing key, so a total that is merely read as 0 does
// not pass.
TEST_F(GameManagerTest, FreshInstallWritesBothCurrenciesAtOnce) {
  Load();
  EXPECT_TRUE(t.prefs().HasKey("totalCoins"));
  EXPECT_TRUE(t.prefs().HasKey("totalDiamonds"));
  EXPECT_EQ(t.prefs().GetInt("totalCoins", -1), 0);
  EXPECT_EQ(t.prefs().GetInt("totalDiamonds", -1), 0);
  EXPECT_EQ(game().currentState, GameState::Menu);
  EXPECT_EQ(t.engine().time().targetFrameRate, 60);
}

TEST_F(GameManagerTest, ReadsSavedTotalsAndHighScore) {
  t.prefs().SetInt("totalCoins", 120);
  t.prefs().SetInt("totalDiamonds", 3);
  t.prefs().SetInt("HighScore", 77);
  Load();
  EXPECT_EQ(game().totalCoins, 120);
  EXPECT_EQ(game().totalDiamonds, 3);
  EXPECT_EQ(game().prevHighscore, 77);
}

TEST_F(GameManagerTest, PlayStartsTheLevelAndAnnouncesItsIndex) {
  t.prefs().SetInt("Level", 1);
  Load();
  std::vector<int> started;
  auto sub = GameManager::LevelStarted.Subscribe([&](int level) { started.push_back(level); });
  // Stale counts of 9 are planted so that the zeros below can only come from Play's reset.
  game().collectedCoins = 9;
  game().collectedCoinsInCurrentLevel = 9;
  game().Play();
  EXPECT_EQ(game().currentState, GameState::Playing);
  EXPECT_EQ(started, std::vector<int>{1});
  EXPECT_EQ(game().collectedCoins, 0);
  EXPECT_EQ(game().collectedCoinsInCurrentLevel, 0);
  EXPECT_FALSE(levels().targetsForLevel.empty());
}

TEST_F(GameManagerTest, LostLevelReturnsToMenuAnnouncesAndSavesAHigherScore) {
  t.prefs().SetInt("HighScore", 10);
  Load();
  std::vector<std::pair<bool, int>> ended;
  auto sub = GameManager::LevelEnded.Subscribe([&](bool won, int level) { ended.emplace_back(won, level); });
  game().Play();
  // The score equals the stored best of 10, which pins the comparison as strictly greater.
  game().IncreaseScore(10);
  game().GameOver();
  EXPECT_EQ(game().currentState, GameState::Menu);
  EXPECT_TRUE(game().gameOver);
  EXPECT_EQ((ended), (std::vector<std::pair<bool, int>>{{false, 0}}));
  EXPECT_EQ(t.prefs().GetInt("HighScore", 0), 10) << "an equal score is no new best";

  // Retry clears the score after a loss. Without that, the next 9 points would make 19 and beat
  // the stored 10, and the check below would fail.
  game().Retry();
  game().Play();
  game().IncreaseScore(9);
  game().GameOver();
  EXPECT_EQ(t.prefs().GetInt("HighScore", 0), 10);

  game().Retry();
  game().Play();
  game().IncreaseScore(11);
  game().LevelCompleted();
  EXPECT_EQ(t.prefs().GetInt("HighScore", 0), 11);
}

// Each pass plants the values afresh and changes the state last, so a Retry that wrongly acted in
// one state cannot hide behind the result of another.
TEST_F(GameManagerTest, RetryActsOnlyInMenu) {
  Load();
  for (GameState state : {GameState::Playing, GameState::Paused, GameState::Animating}) {
    game().score = 50;
    game().gameOver = true;
    game().collectedCoinsInCurrentLevel = 4;
    game().SetCurrentGameState(state);
    game().Retry();
    EXPECT_EQ(game().score, 50) << GameStateName(state);
    EXPECT_TRUE(game().gameOver) << GameStateName(state);
    EXPECT_EQ(game().collectedCoinsInCurrentLevel, 4) << GameStateName(state);
  }
}

// A loss marks the whole run: continuing and then winning the level does not save the score, so
// the third row ends at 0 although its last event is a win.
TEST_F(GameManagerTest, ScoreCarriesOverWonLevelsAndEndsWithALoss) {
  Load();
  const struct {
    const char* name;
    bool lost;
    bool continuedThenWon;
    int scoreAfterRetry;
  } cases[] = {{"won", false, false, 30}, {"lost", true, false, 0}, {"continued then won", true, true, 0}};
  for (const auto& c : cases) {
    // Reset by hand, because the first row ends with 30 points that would otherwise carry into the
    // next one.
    game().score = 0;
    game().gameOver = false;
    game().Play();
    game().IncreaseScore(30);
    if (c.lost) game().GameOver();
    if (c.continuedThenWon) {
      game().SetCurrentGameState(GameState::Playing);  // the continue video was watched
      game().LevelCompleted();
      // Retry is ignored outside Menu, so the state is set before it is called.
      game().SetCurrentGameState(GameState::Menu);
    } else if (!c.lost) {
      game().LevelCompleted();
      game().SetCurrentGameState(GameState::Menu);  // the level-end screen is up
    }
    game().Retry();
    EXPECT_EQ(game().score, c.scoreAfterRetry) << c.name;
    EXPECT_FALSE(game().gameOver) << c.name;
  }
}

// A refused pause must leave the clock alone too: a time scale of 0 on the menu would freeze
// everything that runs on scaled time.
TEST_F(GameManagerTest, PauseOnlyWhilePlaying) {
  Load();
  game().Pause();
  EXPECT_EQ(game().currentState, GameState::Menu);
  EXPECT_EQ(t.engine().time().timeScale, 1.0f);
  game().Play();
  game().Pause();
  EXPECT_EQ(game().currentState, GameState::Paused);
  EXPECT_EQ(t.engine().time().timeScale, 0.0f);
}

TEST_F(GameManagerTest, GoingToTheBackgroundPausesARunningLevel) {
  Load();
  t.engine().SendApplicationPause(true);
  EXPECT_EQ(game().currentState, GameState::Menu) << "nothing to pause on the menu";
  t.engine().SendApplicationPause(false);
  game().Play();
  t.engine().SendApplicationPause(true);
  EXPECT_EQ(game().currentState, GameState::Paused);
  EXPECT_EQ(t.engine().time().timeScale, 0.0f);
}

// Coins run 10 - 25 = -15, then + 5 = -10, then + 5000 free coins = 4990. Prefs are read after
// each step, so a write that is delayed or skipped shows up at once.
TEST_F(GameManagerTest, CoinAndDiamondChangesAreStoredAtOnce) {
  t.prefs().SetInt("totalCoins", 10);
  Load();
  game().IncreaseCoins(-25);  // a payment nobody checked: the total may go below 0
  EXPECT_EQ(game().totalCoins, -15);
  EXPECT_EQ(t.prefs().GetInt("totalCoins", 0), -15);
  game().IncreaseDiamonds(2);
  game().IncreaseDiamonds(-1);
  EXPECT_EQ(t.prefs().GetInt("totalDiamonds", 0), 1);
  game().Play();
  game().CollectCoin(5);
  EXPECT_EQ(game().totalCoins, -10);
  EXPECT_EQ(game().collectedCoins, 5);
  EXPECT_EQ(game().collectedCoinsInCurrentLevel, 5);
  EXPECT_EQ(t.prefs().GetInt("totalCoins", 0), -10);
  game().AddFreeCoins();
  EXPECT_EQ(t.prefs().GetInt("totalCoins", 0), 4990);
}

// 50 more coins on kMax - 10 would overflow an int, so the total stops at kMax and the excess is
// dropped. The later payment is taken from kMax itself, not from the sum that did not fit.
TEST_F(GameManagerTest, CurrenciesNearTheLargestIntStopThereInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  t.prefs().SetInt("totalCoins", kMax - 10);
  t.prefs().SetInt("totalDiamonds", kMax);
  Load();
  game().Play();
  game().CollectCoin(50);
  game().IncreaseDiamonds(1);
  game().CollectCoinsTween(1000);
  EXPECT_EQ(t.prefs().GetInt("totalCoins", 0), kMax);
  EXPECT_EQ(t.prefs().GetInt("totalDiamonds", 0), kMax);
  game().IncreaseCoins(-5);
  EXPECT_EQ(t.prefs().GetInt("totalCoins", 0), kMax - 5) << "a payment still takes its price";
}

// An award is the player's the moment it is granted (quitting during the count-up lost it all); the
// count-up, on real time, only animates the shown total.
TEST_F(GameManagerTest, CountUpStoresTheAwardAtOnceAndOnlyAnimatesTheShownTotal) {
  t.prefs().SetInt("totalCoins", 100);
  Load();
  // With game time stopped, a count-up on scaled time would stay at 100 and fail the checks below.
  t.engine().SetTimeScale(0.0f);  // behind a paused screen
  game().CollectCoinsTween(60);
  EXPECT_EQ(game().totalCoins, 160);
  EXPECT_EQ(t.prefs().GetInt("totalCoins", 0), 160);
  EXPECT_EQ(game().ShownCoins(), 100);
  // The count-up must be under way at 0.25 s and finished by 0.55 s.
  t.Seconds(0.25);
  EXPECT_GT(game().ShownCoins(), 100);
  EXPECT_LT(game().ShownCoins(), 160);
  t.Seconds(0.3);
  EXPECT_EQ(game().ShownCoins(), 160);
}

TEST_F(GameManagerTest, CountUpKeepsCoinChangesMadeWhileItRuns) {
  t.prefs().SetInt("totalCoins", 100);
  Load();
  game().CollectCoinsTween(60);
  t.Seconds(0.2);
  game().Play();
  // No frame passes between this reading and the next one, so the difference is exactly 5 - 30 =
  // -25, with no animation progress mixed in.
  const int shown = game().ShownCoins();
  game().CollectCoin(5);
  game().IncreaseCoins(-30);
  EXPECT_EQ(game().ShownCoins(), shown - 25) << "other changes show at once";
  EXPECT_EQ(t.prefs().GetInt("totalCoins", 0), 135);
  // The stored total goes 160, 135, 145. Both count-ups must end on that sum, so the second may
  // neither replace the first nor add its remainder twice.
  game().CollectCoinsTween(10);  // a second count-up while the first runs
  t.Seconds(0.6);
  EXPECT_EQ(game().totalCoins, 145);
  EXPECT_EQ(game().ShownCoins(), 145);
  EXPECT_EQ(t.prefs().GetInt("totalCoins", 0), 145);
}

// The menu's snow stops falling when a level starts, is swept away over 5 s, then cleared.
TEST(SnowSweepTest, ALevelStartStopsTheSnowSweepsItAwayAndClearsIt) {
  GameTestScene t;
  engine::RegisterRenderComponents(t.registry());
  // A lifetime of 20 s outlasts the whole test of about 6 s, so no flake dies of age and a count
  // of 0 can only come from the clearing.
  t.LoadJson(R"({"objects": [
    {"name": "Snow", "components": [{"type": "ParticleSystem", "sprite": "spark", "rateOverTime": 30,
      "startLifetime": 20, "maxParticles": 200, "playOnAwake": true}]},
    {"name": "GameManager", "components": [{"type": "GameManager", "snowParticlesForground": "Snow"}]}]})");
  t.Seconds(1.0);
  auto* snow = t.scene().Find("Snow")->GetComponent<engine::ParticleSystem>();
  ASSERT_GT(snow->ParticleCount(), 0);
  GameManager::Instance->Play();
  EXPECT_FALSE(snow->IsPlaying());
  // Taken after Play. Had emission gone on at 30 per second, the next 4.9 s would add about 147
  // flakes and the equality below would fail.
  const int falling = snow->ParticleCount();
  t.Seconds(4.9);
  EXPECT_EQ(snow->ParticleCount(), falling) << "the flakes already falling stay until the sweep ends";
  EXPECT_GT(snow->transform().localScale.x, 9.0f);
  t.Seconds(0.3);
  EXPECT_EQ(snow->ParticleCount(), 0);
  EXPECT_FLOAT_EQ(snow->transform().localScale.x, 1.0f);
}

TEST_F(GameManagerTest, ASecondGameManagerDestroysItsOwnObject) {
  Load();
  GameManager* first = &game();
  auto& extra = t.scene().CreateObject("Extra");
  extra.AddComponent<GameManager>();
  // The duplicate is removed during this frame, and the first manager must stay the registered
  // one.
  t.Frames(1);
  EXPECT_EQ(GameManager::Instance, first);
  EXPECT_EQ(t.scene().Find("Extra"), nullptr);
  t.scene().Destroy(&first->object());
  t.Frames(1);
  // Instance is cleared with its object, so that code checking it never finds a pointer to a
  // destroyed manager.
  EXPECT_EQ(GameManager::Instance, nullptr);
}

}  // namespace
}  // namespace zamborra::testing
