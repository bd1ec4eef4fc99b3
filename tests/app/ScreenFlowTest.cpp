/*
 * Plays the game's screens from the main menu through pause, loss, continue offer and level end,
 * using only scripted input and the snapshots that come back. The fixture's Run merges the actions
 * with regular dumps into a replay and runs the program on it; First and At then pick the snapshot
 * to check. Tests about losing first call FirstLoss to measure when an untouched tank is hit, then
 * run again with taps placed relative to that moment. This works because the seed is fixed and
 * each run starts from a fresh data folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ZamborraBinary.h"

// The screens end to end: the real program fed replays, seen through its snapshots.
namespace zamborra {
namespace {

using nlohmann::json;
using testing::RunZamborra;
using testing::TempDir;

// Length of one frame in seconds; snapshots carry a frame number, which TimeOf turns into time
// with it, so frame 180 is 3.0 s.
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kPlayField = "Canvas/PlayField";
constexpr const char* kPause = "Canvas/HUD/PauseButton";
constexpr const char* kResume = "Canvas/Pause";
constexpr const char* kContinue = "Canvas/HUD/GameOver/ContinuePanel/ContinueButton";
constexpr const char* kWatchVideo = "Canvas/RewardedVideo/Circle";
constexpr const char* kDecline = "Canvas/RewardedVideo/RetryButton";

double TimeOf(const json& snapshot) {
  return snapshot["frame"].get<double>() * kFrame;
}

json Tap(double t, const char* path) {
  return {{"t", t}, {"do", "tap"}, {"path", path}};
}
// Set at t = 0 so that the choice is in force long before a video can be asked for. `fill` says
// whether a video is available, `outcome` how it ends.
json Ads(bool fill, const char* outcome) {
  return {{"t", 0}, {"do", "ads"}, {"fill", fill}, {"outcome", outcome}};
}

// Fixture for all screen tests. The folder and the run counter are shared by the runs of one test,
// and googletest builds a new fixture for each test.
class ScreenFlowTest : public ::testing::Test {
 protected:
  // Runs the game on `actions` with a dump every `step` seconds from `from` to `until` (and one at the
  // end). A fresh data folder each run unless `keepData`.
  std::vector<json> Run(std::vector<json> actions, double from, double until, double step = 0.1) {
    // Adding `step` over and over gathers rounding errors, so the small margin keeps the last dump
    // from being dropped.
    for (double t = from; t <= until + 1e-9; t += step) actions.push_back({{"t", t}, {"do", "dump"}});
    // Replay times may not go back, so the dumps must be sorted in among the actions. The sort has
    // to be stable: a pause, clock jump and resume with equal times keep their order, and an
    // action comes before a dump of the same time, as dumps were appended last.
    std::stable_sort(actions.begin(), actions.end(), [](const json& a, const json& b) {
      return a["t"].get<double>() < b["t"].get<double>();
    });
    std::string text;
    for (const json& a : actions) text += a.dump() + "\n";
    // The counter names both the replay file and the data folder, so run2 sees nothing that run1
    // saved.
    const std::string name = "run" + std::to_string(++runs_);
    const std::string replay = dir_.Write(name + ".jsonl", text).string();
    auto run =
        RunZamborra({"--headless", "--seed", "3", "--data-dir", (dir_ / name).string(), "--replay", replay});
    // An EXPECT, because googletest's ASSERT macros cannot be used in a function that returns a
    // value. A failed run goes on with whatever snapshots it gave.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.snapshots;
  }

  // The first snapshot (in time order) that `pred` accepts.
  static std::optional<json> First(const std::vector<json>& snapshots,
                                   const std::function<bool(const json&)>& pred) {
    // Snapshots from before the game scene is up are skipped here, so that `pred` may read the ui
    // fields without checking for null.
    for (const json& s : snapshots)
      if (s["scene"] == "Game" && !s["ui"].is_null() && pred(s)) return s;
    return std::nullopt;
  }
  // Gives the first snapshot at or after `t`, not the nearest one: with dumps every 0.5 s, asking
  // for 2.2 gives 2.5. It is empty when all dumps are earlier, so callers assert on it first.
  static std::optional<json> At(const std::vector<json>& snapshots, double t) {
    return First(snapshots, [t](const json& s) { return TimeOf(s) >= t - 1e-6; });
  }
  static bool State(const json& s, const char* state) { return s["game"]["currentState"] == state; }

  // The time of the first loss when the play field is tapped at `playAt` and left alone.
  double FirstLoss(const std::vector<json>& actions, double playAt) {
    // Callers must pass the same actions and play time to their later run, or the loss found here
    // will not happen at the same moment there.
    auto all = actions;
    all.push_back(Tap(playAt, kPlayField));
    // Dumps come every 0.1 s, so the time returned can be up to that much later than the real
    // loss.
    const auto snapshots = Run(all, playAt, playAt + 40.0, 0.1);
    // A loss shows either as the continue offer or, when no video is available, directly as the
    // level-end screen.
    const auto lost = First(snapshots, [](const json& s) {
      return s["ui"]["continueOffer"] == true || s["ui"]["gameOver"] == true;
    });
    EXPECT_TRUE(lost.has_value()) << "the untouched tank is never hit";
    return lost ? TimeOf(*lost) : 0.0;
  }

  TempDir dir_;
  int runs_ = 0;
};

TEST_F(ScreenFlowTest, AFreshStartShowsTheMainMenuOnePointThreeSecondsAfterTheSceneOpens) {
  // One dump per frame, since the delay is checked to within a few frames.
  const auto snapshots = Run({}, 0.5, 3.0, kFrame);
  // The predicate accepts anything, so this is simply the first snapshot that has the game scene
  // and its ui.
  const auto opened = First(snapshots, [](const json&) { return true; });
  ASSERT_TRUE(opened);
  const auto shown = First(snapshots, [](const json& s) { return s["ui"]["showingMainMenu"] == true; });
  ASSERT_TRUE(shown);
  const double after = TimeOf(*shown) - TimeOf(*opened);
  // The margin of 2.5 frames is about 0.04 s, which leaves room for both ends being rounded to
  // whole frames.
  EXPECT_NEAR(after, 1.3, 2.5 * kFrame);
  EXPECT_TRUE(State(*shown, "Menu"));
  // Until then the menu is opening: it takes no tap.
  for (const json& s : snapshots)
    if (s["scene"] == "Game" && TimeOf(s) < TimeOf(*shown)) {
      EXPECT_FALSE(s["ui"]["showingMainMenu"].get<bool>()) << TimeOf(s);
      // The snapshot in which the scene opens is exempt, as the opening animation need not have
      // begun in it.
      EXPECT_TRUE(State(s, "Animating") || TimeOf(s) == TimeOf(*opened)) << s["game"].dump();
    }
  EXPECT_FALSE(shown->at("ui")["hud"].get<bool>());
  EXPECT_EQ(shown->at("ui")["levelText"], "LEVEL 1");
  EXPECT_EQ(shown->at("prefs")["TimesPLayed"], 1);
}

TEST_F(ScreenFlowTest, ATapOnThePlayFieldStartsLevelOneOnlyOnceTheMenuIsShown) {
  // The scene opens after about a second and the menu 1.3 s later, so the tap at 1.5 comes too
  // early and the one at 3.0 counts.
  const auto snapshots = Run({Tap(1.5, kPlayField), Tap(3.0, kPlayField)}, 1.4, 3.5, 0.1);
  const auto early = At(snapshots, 2.0);
  ASSERT_TRUE(early);
  EXPECT_FALSE(State(*early, "Playing")) << "a tap while the menu opens";
  const auto playing = At(snapshots, 3.2);
  ASSERT_TRUE(playing);
  EXPECT_TRUE(State(*playing, "Playing")) << playing->at("game").dump();
  EXPECT_EQ(playing->at("game")["currLvlIndex"], 0);
  EXPECT_FALSE(playing->at("ui")["showingMainMenu"].get<bool>());
  EXPECT_TRUE(playing->at("ui")["hud"].get<bool>());
}

TEST_F(ScreenFlowTest, ALossWithAVideoOffersAContinueThatKeepsTheLevelAndScoreAndASecondLossSkipsIt) {
  const std::vector<json> ads = {Ads(true, "close")};
  const double lost = FirstLoss(ads, 3.0);
  // FirstLoss returns 0 when it finds no loss, so this stops the test before it places taps at
  // meaningless times.
  ASSERT_GT(lost, 3.0);

  // The offer: its decline control shows after 3 s; the video control continues the level.
  auto actions = ads;
  actions.push_back(Tap(3.0, kPlayField));
  actions.push_back(Tap(lost + 1.0, kWatchVideo));
  // Starts half a second before the loss to catch the score to compare with, and runs on for 40 s
  // so that a second loss can happen.
  const auto snapshots = Run(actions, lost - 0.5, lost + 40.0, 0.1);
  const auto offer = At(snapshots, lost + 0.5);
  ASSERT_TRUE(offer);
  EXPECT_TRUE(offer->at("ui")["continueOffer"].get<bool>());
  EXPECT_FALSE(offer->at("ui")["gameOver"].get<bool>());
  EXPECT_TRUE(State(*offer, "Animating"));
  // Last look at the level before the hit; its score must survive the continue.
  const auto before = At(snapshots, lost - 0.1);
  ASSERT_TRUE(before);

  const auto video = At(snapshots, lost + 1.5);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->at("ui")["timeScale"], 0.0) << "the game waits while the video plays";
  EXPECT_FALSE(video->at("ui")["continueOffer"].get<bool>());

  // The stand-in's video runs 5 s; then the level goes on where it stopped, back at full speed.
  const auto resumed =
      First(snapshots, [lost](const json& s) { return TimeOf(s) > lost + 2.0 && State(s, "Playing"); });
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->at("game")["currLvlIndex"], 0);
  EXPECT_GE(resumed->at("game")["score"].get<int>(), before->at("game")["score"].get<int>());
  EXPECT_EQ(resumed->at("ui")["score"], before->at("ui")["score"]);
  EXPECT_TRUE(resumed->at("ui")["retryAdOnce"].get<bool>());
  // The check waits one second more because the time scale may still be rising when play resumes.
  const auto fullSpeed = At(snapshots, TimeOf(*resumed) + 1.0);
  ASSERT_TRUE(fullSpeed);
  EXPECT_EQ(fullSpeed->at("ui")["timeScale"], 1.0);

  // The next loss goes straight to the level-end screen and clears the flag.
  const auto second = First(snapshots, [&](const json& s) {
    return TimeOf(s) > TimeOf(*resumed) && (s["ui"]["continueOffer"] == true || s["ui"]["gameOver"] == true);
  });
  ASSERT_TRUE(second) << "no second loss";
  EXPECT_FALSE(second->at("ui")["continueOffer"].get<bool>());
  EXPECT_TRUE(second->at("ui")["gameOver"].get<bool>());
  EXPECT_FALSE(second->at("ui")["retryAdOnce"].get<bool>());
}

TEST_F(ScreenFlowTest, AContinueVideoThatAnswersNeitherWayEndsOnTheLevelEndScreenNotAFrozenGame) {
  // With "none" the video starts but never reports back, so nothing but the game's own waiting
  // limit can end the pause.
  const std::vector<json> ads = {Ads(true, "none")};
  const double lost = FirstLoss(ads, 3.0);
  auto actions = ads;
  actions.push_back(Tap(3.0, kPlayField));
  actions.push_back(Tap(lost + 1.0, kWatchVideo));
  const auto snapshots = Run(actions, lost + 1.5, lost + 12.0, 0.5);
  const auto frozen = At(snapshots, lost + 2.0);
  ASSERT_TRUE(frozen);
  EXPECT_EQ(frozen->at("ui")["timeScale"], 0.0);
  // This is 11 s after the tap on the video control; by then the game must have given up waiting.
  const auto end = At(snapshots, lost + 12.0);
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->at("ui")["gameOver"].get<bool>()) << end->at("ui").dump();
  EXPECT_EQ(end->at("ui")["timeScale"], 1.0);
  EXPECT_TRUE(State(*end, "Menu")) << "the level-end screen takes its continue tap";
}

TEST_F(ScreenFlowTest, TheDeclineControlShowsAfterThreeSecondsAndLeadsToTheLevelEndScreen) {
  const std::vector<json> ads = {Ads(true, "close")};
  const double lost = FirstLoss(ads, 3.0);
  auto actions = ads;
  actions.push_back(Tap(3.0, kPlayField));
  // The check at lost + 2.0 comes half a second after this tap and finds the offer still open,
  // which shows that the tap did nothing.
  actions.push_back(Tap(lost + 1.5, kDecline));  // not shown yet: nothing happens
  actions.push_back(Tap(lost + 3.8, kDecline));
  const auto snapshots = Run(actions, lost, lost + 5.0, 0.1);
  const auto early = At(snapshots, lost + 2.0);
  ASSERT_TRUE(early);
  EXPECT_TRUE(early->at("ui")["continueOffer"].get<bool>());
  const auto declined = At(snapshots, lost + 4.5);
  ASSERT_TRUE(declined);
  EXPECT_FALSE(declined->at("ui")["continueOffer"].get<bool>());
  EXPECT_TRUE(declined->at("ui")["gameOver"].get<bool>());
  EXPECT_EQ(declined->at("ui")["timeScale"], 1.0);
}

TEST_F(ScreenFlowTest, TheContinueControlWaitsOutTheLevelEndScreensOpeningThenGoesBackToTheMenu) {
  // Without a video to show there is no offer, so the loss leads straight to the level-end screen.
  const std::vector<json> ads = {Ads(false, "close")};
  const double lost = FirstLoss(ads, 3.0);
  auto actions = ads;
  actions.push_back(Tap(3.0, kPlayField));
  actions.push_back(Tap(lost + 0.6, kContinue));  // within its first 1.38 s
  actions.push_back(Tap(lost + 1.8, kContinue));
  const auto snapshots = Run(actions, lost, lost + 4.0, 0.1);
  // 0.6 s after the first tap and still inside the opening 1.38 s: the screen is up and has not
  // reacted.
  const auto ignored = At(snapshots, lost + 1.2);
  ASSERT_TRUE(ignored);
  EXPECT_TRUE(ignored->at("ui")["gameOver"].get<bool>());
  EXPECT_TRUE(State(*ignored, "Animating"));
  // Half a second after the second tap the level-end screen is gone; the menu is given until lost
  // + 4.0 to finish opening.
  const auto back = At(snapshots, lost + 2.3);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->at("ui")["gameOver"].get<bool>());
  const auto menu = At(snapshots, lost + 4.0);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->at("ui")["showingMainMenu"].get<bool>());
  EXPECT_FALSE(menu->at("ui")["hud"].get<bool>());
  EXPECT_EQ(menu->at("game")["score"], 0);
  EXPECT_EQ(menu->at("ui")["levelText"], "LEVEL 1") << "a lost level is played again";
}

TEST_F(ScreenFlowTest, ThePauseControlStopsTimeAndTheResumeEasesItBack) {
  // The taps start the level at 3.0, pause it at 3.5 and resume it at 5.0.
  const auto snapshots = Run({Tap(3.0, kPlayField), Tap(3.5, kPause), Tap(5.0, kResume)}, 3.4, 6.5, 0.1);
  const auto paused = At(snapshots, 4.5);
  ASSERT_TRUE(paused);
  EXPECT_TRUE(State(*paused, "Paused"));
  EXPECT_TRUE(paused->at("ui")["pause"].get<bool>());
  EXPECT_EQ(paused->at("ui")["timeScale"], 0.0);
  // 0.4 s after the resume the state is already Playing while the time scale is still strictly
  // between 0 and 1; by 6.1 it has reached 1.
  const auto easing = At(snapshots, 5.4);
  ASSERT_TRUE(easing);
  EXPECT_TRUE(State(*easing, "Playing"));
  EXPECT_FALSE(easing->at("ui")["pause"].get<bool>());
  const double scale = easing->at("ui")["timeScale"].get<double>();
  EXPECT_GT(scale, 0.0);
  EXPECT_LT(scale, 1.0);
  const auto full = At(snapshots, 6.1);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->at("ui")["timeScale"], 1.0);
}

TEST_F(ScreenFlowTest, ALevelPausedByTheBackgroundStaysPausedUntilThePlayerResumes) {
  const json away = {{"t", 4.6}, {"do", "app_pause"}};
  // Same time as the pause, so the ten minutes pass while the program is in the background; the
  // return follows at 4.8.
  const json clock = {{"t", 4.6}, {"do", "clock_advance"}, {"seconds", 600}};
  const json back = {{"t", 4.8}, {"do", "app_resume"}};
  const auto snapshots = Run({Tap(3.0, kPlayField), away, clock, back, Tap(7.5, kResume)}, 4.7, 8.6, 0.1);
  // The last two times lie more than a second after the return, so a level that resumed by itself
  // would be caught.
  for (const double t : {5.0, 6.0, 7.4}) {
    const auto s = At(snapshots, t);
    ASSERT_TRUE(s);
    SCOPED_TRACE(t);
    EXPECT_TRUE(State(*s, "Paused"));
    EXPECT_TRUE(s->at("ui")["pause"].get<bool>());
    EXPECT_EQ(s->at("ui")["timeScale"], 0.0);
  }
  const auto resumed = At(snapshots, 8.5);
  ASSERT_TRUE(resumed);
  EXPECT_TRUE(State(*resumed, "Playing"));
  // One second after the tap the scale need only have left 0; the pause test above checks the full
  // easing.
  EXPECT_GT(resumed->at("ui")["timeScale"].get<double>(), 0.0);
}

TEST_F(ScreenFlowTest, AWonLevelAdvancesTheLevelShownOnTheMenuAndAutoplayGoesOnLevelAfterLevel) {
  // Autoplay does all the playing here; 200 s leave time for losses and repeated attempts as well
  // as the first win.
  const auto snapshots = Run({{{"t", 0.0}, {"do", "autoplay"}, {"on", true}}}, 1.0, 200.0, 0.25);
  // The index counts from 0, so 1 means the first level was won; with the HUD hidden the game is
  // between levels. The menu text adds one to the index and reads LEVEL 2.
  const auto menuAfterWin = First(
      snapshots, [](const json& s) { return s["game"]["currLvlIndex"] == 1 && s["ui"]["hud"] == false; });
  ASSERT_TRUE(menuAfterWin) << "level 1 never won";
  EXPECT_EQ(menuAfterWin->at("ui")["levelText"], "LEVEL 2");
  EXPECT_GE(menuAfterWin->at("prefs")["Level"].get<int>(), 1);
  // Every level start shows the HUD again: lost or won, the player keeps going from the menu.
  int starts = 0;
  bool hud = false;
  for (const json& s : snapshots) {
    if (s["scene"] != "Game" || s["ui"].is_null()) continue;
    // Counts only changes from hidden to shown, so a level that spans many dumps counts once.
    // Three starts mean that play went on from the menu at least twice.
    if (!hud && s["ui"]["hud"] == true) ++starts;
    hud = s["ui"]["hud"].get<bool>();
  }
  EXPECT_GE(starts, 3) << snapshots.back()["ui"].dump();
}

}  // namespace
}  // namespace zamborra
