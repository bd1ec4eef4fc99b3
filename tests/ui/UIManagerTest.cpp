/*
 * Checks number formatting on its own, then runs the game's screens inside the real game scene.
 * Load builds that scene and picks up the manager singletons; StartLevel waits for the menu and
 * begins play, and the tests then step time between a call and its visible result. Those steps
 * follow the length of the screens' animations, so changing an animation's timing can mean
 * changing the waits here. Whatever the scene should start with, such as a stored level or the
 * last end time, must be written before it loads. AdManager::rewardedAvailable is static and
 * shared by the tests, so the fixture clears it around each one. Tests that need a fresh start for
 * each case build their own GameTestScene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/SceneObject.h>
#include <engine/render/Camera.h>
#include <engine/render/ParticleSystem.h>
#include <engine/render/Screen.h>
#include <engine/sdk/AnalyticsSdk.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/storage/DateTimeText.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Button.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Slider.h>
#include <engine/ui/Text.h>

#include "base/GameSettings.h"
#include "field/Player.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "services/AdManager.h"
#include "support/GameTestScene.h"
#include "ui/NavigationTab.h"
#include "ui/NumberFormat.h"
#include "ui/OfflineEarningsView.h"
#include "ui/PauseView.h"
#include "ui/UIManager.h"
#include "ui/UpgradeUIManager.h"

namespace zamborra {
namespace {

// A numpunct with a chosen separator, so grouping is tested whatever locales the machine has.
struct DotGroups : std::numpunct<char> {
  char do_thousands_sep() const override { return '.'; }
  // An octal escape: one character with the value 3. The last group size repeats, so this one
  // entry groups the whole number in threes.
  std::string do_grouping() const override { return "\3"; }
};

TEST(NumberFormatTest, ScoresGroupDigitsInTheLocalesSeparator) {
  const std::locale classic = std::locale::classic();  // groups nothing: commas in threes
  // The locale owns the facet and deletes it with its last copy, so the bare new needs no delete.
  const std::locale dots(classic, new DotGroups);
  // 999 and 1000 stand on either side of the first separator, and the negative row checks that the
  // sign is not counted as a digit.
  const struct {
    long long value;
    const char* plain;
    const char* dotted;
  } cases[] = {{0, "0", "0"},
               {999, "999", "999"},
               {1000, "1,000", "1.000"},
               {12345, "12,345", "12.345"},
               {1234567, "1,234,567", "1.234.567"},
               {-45678, "-45,678", "-45.678"},
               {2147483647, "2,147,483,647", "2.147.483.647"}};
  for (const auto& c : cases) {
    EXPECT_EQ(NumberFormat::Grouped(c.value, classic), c.plain);
    EXPECT_EQ(NumberFormat::Grouped(c.value, dots), c.dotted);
  }
}

TEST(NumberFormatTest, PercentRoundsHalvesToEvenWithinZeroToHundred) {
  // 12.5 lies halfway and goes down to the even 12, while 13.5 goes up to the even 14. Values
  // outside the range are clamped: -3 gives 0 and 140 gives 100.
  const struct {
    float value;
    int percent;
  } cases[] = {{0.0f, 0}, {56.6f, 57}, {12.5f, 12}, {13.5f, 14}, {99.5f, 100}, {-3.0f, 0}, {140.0f, 100}};
  for (const auto& c : cases) EXPECT_EQ(NumberFormat::Percent(c.value), c.percent) << c.value;
}

// The real game scene with its screens.
class UIManagerTest : public ::testing::Test {
 protected:
  // `timesPlayed` is the count stored before this start. The start adds one to it, so 3 reads back
  // as 4, and a stored 0 makes this the first menu after installing.
  void Load(int timesPlayed = 0) {
    engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);
    engine::PublisherSdk::Of(t.engine()).SetFill(false);  // no video unless a test offers one
    // The key's unusual capitals must match the key the game uses, or the count would be stored
    // where nothing reads it.
    t.prefs().SetInt("TimesPLayed", timesPlayed);
    t.LoadGameScene();
    t.Frames(2);
    ui = UIManager::Instance;
    game = GameManager::Instance;
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(game, nullptr);
    // Taken now: the score moves into the level-end layout and back.
    score = At<engine::Text>("Canvas/HUD/HUDTop/Score");
  }
  // A part of the screens, by its path in ui.json.
  template <typename C>
  C* At(const std::string& path) {
    // A missing object fails the test with its path in the message and gives null, so the helper
    // itself does not crash on it.
    engine::SceneObject* o = t.scene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<C>() : nullptr;
  }
  engine::SceneObject* Object(const std::string& path) { return t.scene().Find(path); }
  engine::RectTransform* Drawer() { return At<engine::RectTransform>("Canvas/Drawer"); }
  NavigationTab* Tab(int i) { return At<NavigationTab>("Canvas/Drawer/TabBar/Tab" + std::to_string(i)); }
  engine::Slider* ProgressBar() { return At<engine::Slider>("Canvas/HUD/HUDTop/Progress/Bar"); }
  engine::Button* Continue() { return At<engine::Button>(kLevelEnd + "/ContinueButton"); }
  engine::Button* Bonus() { return At<engine::Button>(kLevelEnd + "/BonusCoins"); }
  engine::Button* DoubleOffline() { return At<engine::Button>("Canvas/OfflineCoins/Panel/Double"); }
  std::string OfflineAmount() { return At<engine::Text>("Canvas/OfflineCoins/Panel/Amount")->text(); }
  const std::string kLevelEnd = "Canvas/HUD/GameOver/ContinuePanel";
  // The flag outlives the scene. Clearing it before and after keeps one test's offer from opening
  // panels in the next, including tests outside this fixture.
  void SetUp() override { AdManager::rewardedAvailable = false; }
  void TearDown() override { AdManager::rewardedAvailable = false; }

  // At 0.5 s the menu is still animating, so the wait has to outlast its whole opening. A failed
  // ASSERT returns from this helper only, not from the test that called it.
  void MenuShown() {
    t.Seconds(1.4);
    ASSERT_TRUE(ui->ShowingMainMenu());
  }
  void StartLevel() {
    MenuShown();
    game->Play();
    t.Seconds(0.6);
  }
  // Goes through the component's object, so a tab or a text can be passed as well as a
  // RectTransform.
  float Y(engine::Component* c) {
    return c->object().GetComponent<engine::RectTransform>()->anchoredPosition().y;
  }
  bool Active(engine::Component* c) { return c->object().activeInHierarchy(); }

  testing::GameTestScene t;
  UIManager* ui = nullptr;
  GameManager* game = nullptr;
  engine::Text* score = nullptr;
};

TEST_F(UIManagerTest, TheFirstMenuAfterInstallingShowsWithoutItsContentLaterOnesWithIt) {
  Load(0);
  MenuShown();
  EXPECT_FALSE(Object("Canvas/MainMenu/Container")->activeSelf());
  // The default is 0, so reading 1 proves that the start itself wrote the count.
  EXPECT_EQ(t.prefs().GetInt("TimesPLayed", 0), 1);
  // Back from a level the content shows.
  game->Play();
  t.Seconds(0.5);
  game->GameOver();
  // The level-end screen takes about 1.4 s to open; Retry is called once that is over.
  t.Seconds(1.5);
  game->Retry();
  t.Seconds(0.3);
  EXPECT_TRUE(Object("Canvas/MainMenu/Container")->activeSelf());
}

TEST_F(UIManagerTest, ALaterStartShowsTheMenuContentAtOnce) {
  Load(3);
  // There is no wait for the menu here: the content must already be active after Load's two
  // frames.
  EXPECT_TRUE(Object("Canvas/MainMenu/Container")->activeSelf());
  EXPECT_EQ(t.prefs().GetInt("TimesPLayed", 0), 4);
}

TEST_F(UIManagerTest, TabsOpenTheDrawerOnTheMenuAndWhileItOpensButNotDuringPlay) {
  Load(1);
  t.Seconds(0.5);  // the menu is still opening
  ASSERT_EQ(game->currentState, GameState::Animating);
  ui->ShowChallengesMenu();
  t.Seconds(0.5);
  // The drawer's height tells its state: 0 is open, 1300 is shut on the menu and 1900 is moved
  // away for play. Opening it also pushes the menu's main container down to -1000.
  EXPECT_FLOAT_EQ(Y(Drawer()), 0.0f);
  EXPECT_FLOAT_EQ(Y(At<engine::RectTransform>("Canvas/MainMenu/MainContainer")), -1000.0f);
  EXPECT_TRUE(Tab(2)->Selected());
  EXPECT_FALSE(Tab(0)->Selected());
  EXPECT_FLOAT_EQ(Y(Tab(2)), NavigationTab::kSelectedY);
  // OpenMenu gives the index of the open tab, here 2 for the challenges, and -1 when the drawer is
  // shut.
  EXPECT_EQ(ui->OpenMenu(), 2);
  // Another tab switches the menu; its own close control shuts the drawer.
  ui->ShowUpgradeMenu();
  t.Seconds(0.5);
  // Switching tabs must deselect the old one too, since only one menu is open at a time.
  EXPECT_TRUE(Tab(0)->Selected());
  EXPECT_FALSE(Tab(2)->Selected());
  EXPECT_FLOAT_EQ(Y(Tab(2)), NavigationTab::kIdleY);
  ui->HideUpgradeMenu();
  t.Seconds(0.5);
  EXPECT_FLOAT_EQ(Y(Drawer()), 1300.0f);
  EXPECT_EQ(ui->OpenMenu(), -1);
  EXPECT_FALSE(Tab(0)->Selected());

  game->Play();
  t.Seconds(0.5);
  EXPECT_FLOAT_EQ(Y(Drawer()), 1900.0f);
  // During play the request is ignored: the drawer keeps its place and no menu becomes the open
  // one.
  ui->ShowCustomizationMenu();
  t.Seconds(0.5);
  EXPECT_FLOAT_EQ(Y(Drawer()), 1900.0f);
  EXPECT_EQ(ui->OpenMenu(), -1);
}

TEST_F(UIManagerTest, ProgressMovesOnlyDuringPlayAndAnEmptyLevelShowsNothing) {
  Load(1);
  StartLevel();
  // The first argument is the total and the second the part done: 1 of 3 is 33.3 percent and shows
  // as 33.
  ui->SetProgress(3, 1);
  t.Seconds(0.25);
  EXPECT_FLOAT_EQ(ProgressBar()->value(), 33.0f);
  // A total of zero must give 0 and not the result of dividing zero by zero.
  ui->SetProgress(0, 0);
  t.Seconds(0.25);
  EXPECT_FLOAT_EQ(ProgressBar()->value(), 0.0f);
  ui->SetProgress(8, 7);  // 87.5 rounds to 88
  t.Seconds(0.25);
  EXPECT_FLOAT_EQ(ProgressBar()->value(), 88.0f);
  game->SetCurrentGameState(GameState::Menu);
  // 1 of 1 would fill the bar to 100. It stays at 88 because the state is no longer Playing.
  ui->SetProgress(1, 1);
  t.Seconds(0.25);
  EXPECT_FLOAT_EQ(ProgressBar()->value(), 88.0f);
}

TEST_F(UIManagerTest, ScoresAndTotalsUseTheirFormats) {
  Load(1);
  ui->SetScore(12345);
  // The expected text comes from the same formatter with its default locale, so the check holds
  // whatever separator the machine uses.
  EXPECT_EQ(score->text(), NumberFormat::Grouped(12345));
  // 999 is still written in full and 1000 is the first shortened value. 1250000 is 1.25 million
  // and is shown with one decimal.
  const struct {
    int total;
    const char* shown;
  } cases[] = {{999, "999"}, {1000, "1K"}, {1250000, "1.2M"}};
  for (const auto& c : cases) {
    ui->SetCoinText(c.total);
    ui->SetDiamondsText(c.total);
    // The HUD and the drawer both show the totals.
    for (const char* at : {"Canvas/HUD", "Canvas/Drawer/TabBar"}) {
      EXPECT_EQ(At<engine::Text>(std::string(at) + "/Coins/Amount")->text(), c.shown);
      EXPECT_EQ(At<engine::Text>(std::string(at) + "/Diamonds/Amount")->text(), c.shown);
    }
  }
}

TEST_F(UIManagerTest, ScoringAgainWithinThePunchRestartsItFromScaleOne) {
  Load(1);
  StartLevel();
  auto& tweens = engine::Tweens::Of(t.engine());
  ui->SetScore(10);
  // Lands partway through the punch, so the scale is off 1 when the second score arrives.
  t.Seconds(0.1);
  EXPECT_NE(score->transform().localScale.x, 1.0f);
  ui->SetScore(20);
  // Checked before any frame runs: the restart itself must reset the scale. Starting from the
  // enlarged scale instead would let quick scores add up to an ever larger text.
  EXPECT_FLOAT_EQ(score->transform().localScale.x, 1.0f);
  t.Frames(1);
  EXPECT_TRUE(tweens.IsTweening("scoreScale"));
  // Kill reports how many tweens it stopped, so 1 means the second score replaced the first punch
  // and did not run beside it.
  EXPECT_EQ(tweens.Kill("scoreScale"), 1) << "one punch at a time";
}

TEST_F(UIManagerTest, PauseStopsTimeAndResumeEasesBackUnlessTheOfflinePanelIsOpen) {
  Load(1);
  StartLevel();
  game->Pause();
  EXPECT_TRUE(ui->PauseMenuOpen());
  // Real time still passes while the game's time scale is 0, which is how the prompt can move in a
  // stopped game.
  t.Seconds(1.0);
  EXPECT_FLOAT_EQ(t.engine().time().timeScale, 0.0f);
  EXPECT_GT(At<engine::Text>("Canvas/Pause/TapToContinue")->alpha(), 0.0f)
      << "the prompt pulses on real time";

  ui->HidePauseMenu();
  // Falls inside the ease back to full speed, so the scale must lie strictly between 0 and 1.
  t.Seconds(0.4);
  const float easing = t.engine().time().timeScale;
  EXPECT_GT(easing, 0.0f);
  EXPECT_LT(easing, 1.0f);
  // A pause during the ease keeps the game stopped.
  game->Pause();
  // Long enough for the interrupted ease to have reached full speed, had the second pause not
  // stopped it.
  t.Seconds(1.0);
  EXPECT_FLOAT_EQ(t.engine().time().timeScale, 0.0f);

  // With the offline panel up, the resume waits for the panel.
  ui->ShowOfflineCoinsPanel(40);
  ui->HidePauseMenu();
  // The state returns to Playing at once; only the clock is held back by the offline panel.
  EXPECT_EQ(game->currentState, GameState::Playing);
  t.Seconds(1.0);
  EXPECT_FLOAT_EQ(t.engine().time().timeScale, 0.0f);
  // Set back to Paused by hand, so that finding Playing after the panel closes shows that the
  // closing changed it.
  game->SetCurrentGameState(GameState::Paused);
  ui->HideOfflineCoinsPanel();
  // 0.9 s and then 1.1 s after the collect bracket the moment of closing, which must come even
  // though game time stands still.
  t.Seconds(0.9);
  EXPECT_TRUE(ui->OfflineCoinsPanelOpen()) << "closes 1 s after the collect, on real time";
  t.Seconds(0.2);
  EXPECT_FALSE(ui->OfflineCoinsPanelOpen());
  EXPECT_EQ(game->currentState, GameState::Playing);
  // Closing the panel only starts the ease, so full speed is checked a second later.
  t.Seconds(1.0);
  EXPECT_FLOAT_EQ(t.engine().time().timeScale, 1.0f);
}

TEST_F(UIManagerTest, SetTimeScaleToOneAtFullSpeedOnlyLogs) {
  Load(1);
  ui->SetTimeScaleToOne(0.0f);
  // Time already runs at scale 1 after Load, so there is nothing to ease and no ease may begin.
  EXPECT_FALSE(ui->Pause().EasingTime());
}

TEST_F(UIManagerTest, AShakeDuringAShakeLeavesTheFloorAloneAndEverythingSettlesBack) {
  Load(1);
  StartLevel();
  engine::RectTransform* floor = At<engine::RectTransform>("Canvas/Floor");
  engine::Camera* camera = engine::Camera::Main(t.scene());
  ASSERT_NE(camera, nullptr);
  // The resting places are taken before the first shake, to compare with once everything has
  // settled.
  const engine::Vector3 cameraAt = camera->transform().Position();
  const engine::Vector2 rest = floor->anchoredPosition();
  engine::RectTransform* skyline = At<engine::RectTransform>("Background/Skyline0/Container");
  const engine::Vector2 skylineRest = skyline->anchoredPosition();
  ui->CameraShake(0.1f);
  t.Frames(3);
  EXPECT_NE(skyline->anchoredPosition(), skylineRest) << "the skyline shakes with the floor";
  // Arrives while the floor is displaced. If this shake took the displaced position as the resting
  // one, the floor would settle out of place.
  ui->CameraShake(0.1f);
  t.Seconds(0.5);
  EXPECT_EQ(floor->anchoredPosition(), rest);
  // The camera's shake is kept in an offset apart from its transform, so the offset must return to
  // zero and the transform must not have moved.
  EXPECT_EQ(camera->shakeOffset, engine::Vector3{});
  EXPECT_EQ(At<engine::RectTransform>("Background/Skyline0/Container")->anchoredPosition(), skylineRest);
  EXPECT_EQ(camera->transform().Position(), cameraAt) << "the camera keeps its place in the scene";
}

TEST_F(UIManagerTest, LevelEndScreenTakesTheContinueTapAfterItsOpening) {
  Load(1);
  StartLevel();
  // Set while the level is still running, because progress is ignored outside play. 1 of 4 gives
  // the 25% shown below.
  ui->SetProgress(4, 1);
  t.Seconds(0.3);
  game->GameOver();  // no video: the level-end screen
  EXPECT_TRUE(ui->GameOverOpen());
  EXPECT_EQ(At<engine::Text>(kLevelEnd + "/ProgressCompleted")->text(), "25% COMPLETED");
  EXPECT_FALSE(Continue()->Click());
  // The opening ends between 1.3 s and 1.4 s after GameOver. Until then the state is Animating and
  // a tap is refused, so a tap meant for the game cannot skip the screen.
  t.Seconds(1.3);
  EXPECT_EQ(game->currentState, GameState::Animating);
  EXPECT_FALSE(Continue()->Click());
  t.Seconds(0.1);
  EXPECT_EQ(game->currentState, GameState::Menu);
  // In the level-end layout the score sits at 500 with font size 160; the HUD layout checked
  // further down has 0 and 100.
  EXPECT_FLOAT_EQ(Y(score), 500.0f);
  EXPECT_FLOAT_EQ(score->fontSize, 160.0f);
  EXPECT_TRUE(Continue()->Click());
  t.Seconds(0.3);
  EXPECT_FALSE(ui->GameOverOpen());
  // Behind the fade the HUD layout is put back for the next level.
  EXPECT_FLOAT_EQ(Y(score), 0.0f);
  EXPECT_FLOAT_EQ(score->fontSize, 100.0f);
  // Compares addresses, so the score must really be a child of HUDTop again and not merely stand
  // in the right place.
  EXPECT_EQ(&score->object().Parent()->transform(), &Object("Canvas/HUD/HUDTop")->transform());
  t.Seconds(1.4);
  EXPECT_TRUE(ui->ShowingMainMenu());
}

TEST_F(UIManagerTest, ShowGameOverWithoutOverrideWaitsForTheMenuState) {
  Load(1);
  StartLevel();
  // The argument overrides the state check. In play, false opens nothing, while true opens the
  // screen at once.
  ui->ShowGameOver(false);
  EXPECT_FALSE(ui->GameOverOpen());
  ui->ShowGameOver(true);
  EXPECT_TRUE(ui->GameOverOpen());
}

TEST_F(UIManagerTest, TheNewBestLabelNeedsAScoreAboveTheLastBest) {
  // A tie is not a new best: 50 against 50 shows no label and 51 does. A first game ending on 0
  // has no label either, but 1 is enough.
  const struct {
    int best;
    int score;
    bool label;
  } cases[] = {{0, 0, false}, {50, 50, false}, {50, 40, false}, {50, 51, true}, {0, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.best) + " " + std::to_string(c.score));
    testing::GameTestScene scene;
    engine::PublisherSdk::Of(scene.engine()).SetAutoConsent(true);
    engine::PublisherSdk::Of(scene.engine()).SetFill(false);
    // The best score must be stored before the scene loads, which is why each case builds its own
    // scene and leaves the fixture's unloaded.
    scene.prefs().SetInt("HighScore", c.best);
    scene.LoadGameScene();
    scene.Seconds(1.5);
    GameManager::Instance->Play();
    scene.Seconds(0.5);
    // Put in directly once play has begun, so no scoring has to be acted out.
    GameManager::Instance->score = c.score;
    GameManager::Instance->GameOver();
    scene.Seconds(2.0);
    const std::string panel = "Canvas/HUD/GameOver/ContinuePanel/Highscore";
    // The label object exists in every case; only its opacity tells whether it shows, read after
    // two seconds so a fade has ended.
    EXPECT_EQ(scene.scene().Find(panel + "/NewBest")->GetComponent<engine::Text>()->alpha() > 0.99f, c.label);
    // The row shows the larger of the two scores: 51 for 50 and 51, but 50 for 50 and 40.
    EXPECT_EQ(scene.scene().Find(panel + "/Row/Score")->GetComponent<engine::Text>()->text(),
              NumberFormat::Grouped(std::max(c.best, c.score)));
  }
}

TEST_F(UIManagerTest, TheBonusOfferNeedsAVideoAndCoinsAndPaysOnce) {
  Load(1);
  StartLevel();
  // Each of the first two rounds lacks one condition, here the coins and next the video; the third
  // has both.
  game->collectedCoins = 0;
  AdManager::rewardedAvailable = true;
  ui->ShowGameOver(true);
  EXPECT_FALSE(Active(Bonus())) << "no coins collected";
  t.Seconds(1.5);
  game->Retry();
  // Brings the game back to the menu, from which the next Play starts.
  t.Seconds(2.0);

  game->Play();
  t.Seconds(0.5);
  game->CollectCoin(7);
  AdManager::rewardedAvailable = false;
  ui->ShowGameOver(true);
  EXPECT_FALSE(Active(Bonus())) << "no video";
  t.Seconds(1.5);
  game->Retry();
  t.Seconds(2.0);

  game->Play();
  t.Seconds(0.5);
  game->CollectCoin(7);
  AdManager::rewardedAvailable = true;
  ui->ShowGameOver(true);
  EXPECT_TRUE(Active(Bonus()));
  // The offer names twice what was collected: 7 coins make 14.
  EXPECT_EQ(At<engine::Text>(kLevelEnd + "/BonusCoins/Amount")->text(), "14");
  EXPECT_FALSE(Bonus()->Click()) << "not before it has grown in";
  t.Seconds(1.5);
  const int before = game->totalCoins;
  // Calls the success handler directly, so the payout is tested without a video running.
  ui->GameOverOnRewardedVideoSuccess();
  t.Seconds(1.0);
  EXPECT_EQ(game->totalCoins, before + 14);
  // With the collected coins at zero and the offer hidden, nothing is left to pay a second time.
  EXPECT_EQ(game->collectedCoins, 0);
  EXPECT_FALSE(Active(Bonus()));
}

// The share control stayed on the right when no bonus offer stood beside it; the field moving behind
// the continue offer and the level end was dimmed less than behind the pause panel.
TEST_F(UIManagerTest, TheLevelEndSharesBesideTheBonusOrInTheMiddleOverAFieldDimmedAsInAPause) {
  Load(1);
  // The pause panel's opacity is the yardstick; the other two screens must be at least as dark.
  const float pauseDim = At<engine::Image>("Canvas/Pause")->color.a;
  EXPECT_GE(At<engine::Image>("Canvas/RewardedVideo/Dim")->color.a, pauseDim);
  EXPECT_GE(At<engine::Image>(kLevelEnd + "/ContinueButton")->color.a, pauseDim);

  // Looked up afresh on every call, because the control moves when the offer goes.
  auto share = [&] { return At<engine::RectTransform>(kLevelEnd + "/Share")->ScreenRect(); };
  const float middle = At<engine::RectTransform>(kLevelEnd)->ScreenRect().center().x;
  StartLevel();
  game->CollectCoin(7);
  AdManager::rewardedAvailable = true;
  ui->ShowGameOver(true);
  t.Seconds(1.5);
  ASSERT_TRUE(Active(Bonus()));
  // Taken while the offer still stands, since the press below removes it.
  const engine::Rect bonus = At<engine::RectTransform>(kLevelEnd + "/BonusCoins")->ScreenRect();
  EXPECT_GE(share().x, bonus.xMax()) << "beside the offer";
  // The flag promises a video but Load turned the SDK's fill off, so the press is accepted and the
  // video then fails.
  ASSERT_TRUE(Bonus()->Click()) << "the video fails: nothing fills it";
  t.Seconds(0.5);
  EXPECT_NEAR(share().center().x, middle, 1.0f) << "alone once the offer has gone";
  game->Retry();
  t.Seconds(2.0);

  game->Play();
  t.Seconds(0.5);
  // The second way to have no offer: it never appears, where before it was shown and then taken
  // away.
  AdManager::rewardedAvailable = false;
  ui->ShowGameOver(true);
  t.Seconds(1.5);
  EXPECT_NEAR(share().center().x, middle, 1.0f) << "alone without an offer";
}

TEST_F(UIManagerTest, TheContinueOfferEndsInTheLevelEndScreenWhenItsRingRunsOut) {
  Load(1);
  StartLevel();
  // With a video at hand GameOver opens the continue offer first; without one it goes straight to
  // the level-end screen.
  AdManager::rewardedAvailable = true;
  game->GameOver();
  EXPECT_TRUE(ui->RewardedVideoPanelOpen());
  engine::Button* decline = At<engine::Button>("Canvas/RewardedVideo/RetryButton");
  // 2.9 s and 3.3 s bracket the moment the decline button starts to take presses, so the offer
  // cannot be tapped away at once.
  t.Seconds(2.9);
  EXPECT_FALSE(decline->IsInteractable());
  t.Seconds(0.4);
  EXPECT_TRUE(decline->IsInteractable());
  EXPECT_FLOAT_EQ(Object("Canvas/RewardedVideo/RetryButton")->transform().localScale.x, 1.0f);
  t.Seconds(7.3);  // 10.6 s in
  EXPECT_FALSE(ui->GameOverOpen());
  // The ring runs out between 10.6 s and 10.9 s, and the level-end screen then replaces the offer
  // without any press.
  t.Seconds(0.3);
  EXPECT_TRUE(ui->GameOverOpen());
  EXPECT_FALSE(ui->RewardedVideoPanelOpen());
}

TEST_F(UIManagerTest, TheOfflinePanelKeepsItsFirstAmountAndOffersDoublingOnlyWithAVideo) {
  // Set up for the analytics event read at the end of the test; both values go in before the scene
  // loads.
  GameSettings::Of(t.engine()).analyticsGameKey = "test-key";
  t.prefs().SetInt(engine::PublisherSdk::kPrivacyKey, 1);
  Load(1);
  AdManager::rewardedAvailable = false;
  ui->ShowOfflineCoinsPanel(40);
  EXPECT_TRUE(ui->OfflineCoinsPanelOpen());
  EXPECT_EQ(OfflineAmount(), "40");
  EXPECT_FALSE(Active(DoubleOffline()));
  // Showing the panel again while it is open is ignored, so the first amount stands.
  ui->ShowOfflineCoinsPanel(90);
  EXPECT_EQ(OfflineAmount(), "40");
  ui->HideOfflineCoinsPanel();
  // The panel closes 1 s after the collect. It has to be shut before the next Show, or that call
  // would be ignored as well.
  t.Seconds(1.1);
  EXPECT_FALSE(ui->OfflineCoinsPanelOpen());

  AdManager::rewardedAvailable = true;
  ui->ShowOfflineCoinsPanel(25);
  EXPECT_TRUE(Active(DoubleOffline()));
  EXPECT_TRUE(DoubleOffline()->IsInteractable());
  const int before = game->totalCoins;
  // Doubling 25 shows 50 but pays only the added 25 now; the first 25 are paid when the player
  // collects.
  ui->OfflineCoinsOnRewardedVideoSuccess();
  t.Seconds(1.0);
  EXPECT_TRUE(ui->OfflineEarnings().Doubled());
  EXPECT_EQ(OfflineAmount(), "50");
  EXPECT_EQ(game->totalCoins, before + 25) << "the extra share; collecting pays the rest";
  // Reported as what the video added, so the sources add up to the coins the player got.
  const auto& last = engine::AnalyticsSdk::Of(t.engine()).Recent().back();
  EXPECT_EQ(last.itemId, "OfflineAdReward");
  EXPECT_EQ(last.amount, 25);
  EXPECT_FALSE(Active(DoubleOffline()));
}

// The amount and its coin sat right of the panel's middle, and COLLECT stayed on the left once the
// double control had gone.
TEST_F(UIManagerTest, TheOfflinePanelCentresItsAmountAndALoneCollect) {
  Load(1);
  const std::string panel = "Canvas/OfflineCoins/Panel";
  auto middle = [&] { return At<engine::RectTransform>(panel)->ScreenRect().center().x; };
  // Finds the middle of the amount and its coin as one group, from the left edge of the drawn text
  // to the right edge of the coin. The text's box is wider than its digits, so its own middle
  // would not do.
  auto groupMiddle = [&] {
    auto* amount = At<engine::Text>(panel + "/Amount");
    const engine::Rect box = amount->object().GetComponent<engine::RectTransform>()->ScreenRect();
    // Screen pixels per layout unit: a box 400 units wide drawn 200 pixels wide gives 0.5, so a
    // text 100 units wide covers 50 pixels.
    const float perUnit = box.width / amount->object().GetComponent<engine::RectTransform>()->rect().width;
    const float textLeft = box.xMax() - amount->PreferredSize().x * perUnit;  // drawn to the right
    return (textLeft + At<engine::RectTransform>(panel + "/Coin")->ScreenRect().xMax()) * 0.5f;
  };
  auto collectMiddle = [&] { return At<engine::RectTransform>(panel + "/Collect")->ScreenRect().center().x; };
  // One digit and six digits, so the group must be centred by the width of its text; a fixed
  // offset could not suit both.
  for (const int coins : {7, 123456}) {
    SCOPED_TRACE(coins);
    AdManager::rewardedAvailable = false;
    ui->ShowOfflineCoinsPanel(coins);
    EXPECT_NEAR(groupMiddle(), middle(), 1.0f);
    EXPECT_NEAR(collectMiddle(), middle(), 1.0f) << "alone without a video";
    ui->HideOfflineCoinsPanel();
    t.Seconds(1.1);
  }
  AdManager::rewardedAvailable = true;
  ui->ShowOfflineCoinsPanel(25);
  EXPECT_LT(collectMiddle(), middle()) << "beside the double control";
  ui->OfflineCoinsOnRewardedVideoSuccess();
  EXPECT_EQ(OfflineAmount(), "50");
  // No time is stepped after the success handler, so the layout must be centred again at once for
  // the new amount.
  EXPECT_NEAR(groupMiddle(), middle(), 1.0f);
  EXPECT_NEAR(collectMiddle(), middle(), 1.0f) << "alone after the double";
}

// The offer at start opens before the SDK has its first video; the double control joins it once the
// video is ready.
TEST_F(UIManagerTest, TheOfflinePanelOffersDoublingOnceAVideoArrivesAndItsCoinsTwinkle) {
  // A stored level and an end time three hours back on the engine's own clock make this start open
  // the offline offer. Both are read from the preferences, so they come before Load.
  t.prefs().SetInt("Level", 7);
  t.prefs().SetString(
      "EndTime", engine::DateTimeText::Format(t.engine().clock().Now() - engine::TimeSpan::FromHours(3)));
  Load(1);
  ASSERT_TRUE(ui->OfflineCoinsPanelOpen());
  EXPECT_FALSE(Active(DoubleOffline())) << "no video yet";
  engine::PublisherSdk::Of(t.engine()).SetFill(true);
  // The sum of the SDK's start-up times and its longest fetch, after which the first video must
  // have arrived.
  t.Seconds(engine::PublisherSdk::kInitSeconds + engine::PublisherSdk::kAdsInitSeconds +
            engine::PublisherSdk::kFetchMaxSeconds);
  ASSERT_TRUE(AdManager::rewardedAvailable);
  // The panel has stayed open all this time, so the button has to appear on a panel already
  // showing.
  EXPECT_TRUE(Active(DoubleOffline()));
  EXPECT_TRUE(DoubleOffline()->IsInteractable());

  // The panel's coin stack twinkles.
  for (const char* sparkle : {"A", "B", "C"}) {
    const auto* image = At<engine::Image>(std::string("Canvas/OfflineCoins/Panel/Sparkles/") + sparkle);
    float brightest = 0.0f;
    // Follows 60 frames and keeps the peak, since a single reading could catch a sparkle at its
    // dim point.
    for (int frame = 0; frame < 60; ++frame) {
      t.Frames(1);
      brightest = std::max(brightest, image->alpha());
    }
    EXPECT_GT(brightest, 0.5f) << sparkle;
  }
}

// The upgrade tab's mark is judged on the coins the collect just paid, not on the count-up still
// running on screen.
TEST_F(UIManagerTest, CollectingOfflineCoinsThatMakeAnUpgradeAffordableMarksTheUpgradeTabAtOnce) {
  t.prefs().SetInt("Level", 7);
  t.prefs().SetString(
      "EndTime", engine::DateTimeText::Format(t.engine().clock().Now() - engine::TimeSpan::FromHours(3)));
  Load(1);
  ASSERT_TRUE(ui->OfflineCoinsPanelOpen());
  // With no coins and no mark beforehand, whatever appears afterwards comes from the collect.
  ASSERT_EQ(game->totalCoins, 0);
  ASSERT_FALSE(UpgradeUIManager::Instance->ExclamationMarkShown());
  // No time is stepped after the click. That keeps the count on screen behind the 30 coins already
  // paid, so a mark judged on the shown count would be missing here.
  EXPECT_TRUE(At<engine::Button>("Canvas/OfflineCoins/Panel/Collect")->Click());
  EXPECT_EQ(game->totalCoins, 30);
  EXPECT_LT(game->ShownCoins(), 30) << "still counting up";
  EXPECT_TRUE(UpgradeUIManager::Instance->ExclamationMarkShown());
}

// The level-end screen says how the level went; a win bursts into confetti behind its headline; the
// continue prompt stays readable above the tank and the share control keeps off the tank.
TEST_F(UIManagerTest, TheLevelEndScreenNamesAWinOrALossAndKeepsItsControlsClearOfTheTank) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    // A new scene for each outcome keeps the win's confetti from being counted in the loss.
    testing::GameTestScene scene;
    engine::PublisherSdk::Of(scene.engine()).SetAutoConsent(true);
    engine::PublisherSdk::Of(scene.engine()).SetFill(false);
    scene.LoadGameScene();
    scene.Seconds(1.5);
    GameManager::Instance->Play();
    scene.Seconds(0.5);
    // A win takes two calls, one to the game and one to the screens, while a loss needs only
    // GameOver.
    if (won) {
      GameManager::Instance->LevelCompleted();
      UIManager::Instance->LevelComplete();
    } else {
      GameManager::Instance->GameOver();
    }
    scene.Seconds(1.6);
    const auto* headline = scene.scene().Find(kLevelEnd + "/Headline")->GetComponent<engine::Text>();
    EXPECT_EQ(headline->text(), won ? "LEVEL COMPLETE" : "LEVEL FAILED");
    EXPECT_GT(headline->alpha(), 0.99f);
    const auto* confetti = scene.scene().Find("Confetti")->GetComponent<engine::ParticleSystem>();
    // Tests both directions: particles after a win and none after a loss.
    EXPECT_EQ(confetti->ParticleCount() > 0, won);

    const auto* prompt = scene.scene().Find(kLevelEnd + "/TapToContinue")->GetComponent<engine::Text>();
    float faintest = 1.0f;
    // Keeps the lowest opacity over 150 frames, so the faint end of the pulse is what gets judged.
    for (int frame = 0; frame < 150; ++frame) {
      scene.Frames(1);
      faintest = std::min(faintest, prompt->alpha());
    }
    EXPECT_GT(faintest, 0.65f) << "the pulse never fades it into the field";
    // The tank's picture on screen, barrel included, against the prompt and the share control.
    const engine::Camera& camera = *engine::Camera::Main(scene.scene());
    const engine::Vector3 tank = Player::Instance->transform().Position();
    // Goes 3.5 world units up from the tank's position to clear the barrel and turns that point
    // into screen pixels, so it can be compared with the controls' rectangles.
    const float tankTop = camera.WorldToScreenPoint({tank.x, tank.y + 3.5f, 0.0f}).y;
    const engine::Rect promptRect = prompt->object().GetComponent<engine::RectTransform>()->ScreenRect();
    // Screen y grows upwards and a rectangle's y is its lower edge, so the whole prompt lies above
    // the tank.
    EXPECT_GT(promptRect.y, tankTop);
    const engine::Rect share =
        scene.scene().Find(kLevelEnd + "/Share")->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GT(share.y, tankTop);
  }
}

// On tall phones the menu's badge left the canvas by too little and stayed above the score in play.
TEST(MainMenuViewTest, TheBadgeLeavesTheScreenOnEveryShapeWhenALevelStarts) {
  // From a squat 4:3 tablet shape to phones more than twice as tall as they are wide.
  const struct {
    int width, height;
  } shapes[] = {{1536, 2048}, {1080, 1920}, {1080, 2160}, {1080, 2280}, {540, 1200}, {1080, 2520}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height);
    testing::GameTestScene scene;
    // The size is set before the scene loads, so the layout is built for this shape from the
    // start.
    engine::Screen::Of(scene.engine()).width = shape.width;
    engine::Screen::Of(scene.engine()).height = shape.height;
    engine::PublisherSdk::Of(scene.engine()).SetAutoConsent(true);
    scene.LoadGameScene();
    scene.Seconds(3.0);
    GameManager::Instance->Play();
    scene.Seconds(1.0);
    const engine::Rect badge = scene.scene()
                                   .Find("Canvas/MainMenu/Logo2/SubLogo")
                                   ->GetComponent<engine::RectTransform>()
                                   ->ScreenRect();
    // The badge's lower edge must reach the top of the screen; checking its middle would accept a
    // badge still half in view.
    EXPECT_GE(badge.y, static_cast<float>(shape.height));
  }
}

// Level numbers of three digits and more shrink into the progress bar's badges.
TEST_F(UIManagerTest, FourDigitLevelNumbersFitInsideTheProgressBadges) {
  // Stored levels count from zero, so 999 is shown as level 1000 with 1001 as the next.
  t.prefs().SetInt("Level", 999);
  Load(1);
  for (const char* badge : {"CurrBack", "NextBack"}) {
    SCOPED_TRACE(badge);
    const std::string path = std::string("Canvas/HUD/HUDTop/Progress/") + badge;
    const auto* number = At<engine::Text>(path + "/Number");
    // The first letter tells the two badges apart: CurrBack carries the current level and NextBack
    // the one after.
    EXPECT_EQ(number->text(), badge[0] == 'C' ? "1000" : "1001");
    EXPECT_TRUE(number->bestFit);
    // The number's box stays inside the circle of its badge.
    const engine::Rect circle = At<engine::RectTransform>(path)->ScreenRect();
    const engine::Rect box = number->object().GetComponent<engine::RectTransform>()->ScreenRect();
    const float r = circle.width * 0.5f;
    const float dx = box.width * 0.5f, dy = box.height * 0.5f;
    // A box centred in a circle fits when its corner does, so half its width and half its height,
    // squared and added, may not exceed the squared radius. Halves of 3 and 4 just fit a radius of
    // 5.
    EXPECT_LE(dx * dx + dy * dy, r * r);
    EXPECT_GT(number->PreferredSize().x, number->object().GetComponent<engine::RectTransform>()->rect().width)
        << "wider than its box at its own size: the fit does the work";
  }
}

}  // namespace
}  // namespace zamborra
