/*
 * Runs the daily challenges screen and its banner against the managers they show, under a frozen
 * clock. GiveSet puts three known challenges into the manager after Load, whereas
 * StoreSetWithOneCompleted writes prefs that have to be there before it. Tests then set the
 * tracker's counters directly, and opening the screen, CheckAllChallenges or a raised game event
 * makes the progress count. Opening replays bars and pops, so newly finished rows are checked
 * after Settle.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneLoader.h>
#include <engine/core/SceneObject.h>
#include <engine/storage/JsonRecord.h>
#include <engine/ui/Button.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Slider.h>
#include <engine/ui/Text.h>

#include "field/Player.h"
#include "field/Target.h"
#include "game/GameManager.h"
#include "progression/DailyChallengesManager.h"
#include "progression/DataTracker.h"
#include "support/GameTestScene.h"
#include "ui/collection/DailyChallengeUIElement.h"
#include "ui/collection/DailyChallengesUIManager.h"

namespace zamborra::testing {
namespace {

using Progress = ChallengeProgressType;

// The real screen and banner layouts on a canvas, with the managers they show and a frozen wall clock.
class DailyChallengesScreenTest : public ::testing::Test {
 protected:
  // The clock stands still before any scene exists, so the managers start at 18:00 UTC and
  // time-based values don't depend on the day of the run.
  DailyChallengesScreenTest() {
    t.engine().clock().Freeze(
        engine::DateTime::FromCivil(2026, 12, 22, 18, 0, 0, engine::DateTime::Kind::Utc));
  }
  void Load() {
    const auto scenes = GameTestScene::Assets() / "scenes";
    const nlohmann::json screen = engine::SceneLoader::ReadJsonFile(scenes / "challenges.json");
    const nlohmann::json banner = engine::SceneLoader::ReadJsonFile(scenes / "challenge_banner.json");
    // The banner is a child of the canvas beside the drawer, not part of the screen, so it can
    // appear while the screen is closed.
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
          {{"name", "UpgradeManager"}, {"components", {{{"type", "UpgradeManager"}}}}},
          {{"name", "DataTracker"}, {"components", {{{"type", "DataTracker"}}}}},
          {{"name", "DailyChallengesManager"}, {"components", {{{"type", "DailyChallengesManager"}}}}},
          {{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Drawer"},
              {"components", {{{"type", "RectTransform"}, {"sizeDelta", {1080, 1300}}}}},
              {"children", {screen}}},
             banner}}}}}};
    t.LoadJson(scene.dump());
    t.Frames(1);
  }
  DailyChallengesUIManager& screen() { return *DailyChallengesUIManager::Instance; }
  DailyChallengesManager& challenges() { return *DailyChallengesManager::Instance; }
  DailyChallengeUIElement& row(int i) { return *screen().dailyChallengesUI[i]; }
  GameData& stats() { return DataTracker::Instance->data; }
  static bool Shown(const engine::SceneObject* o) { return o->activeInHierarchy(); }
  // Both looks are compared in the hierarchy, so a row under an inactive parent is not reported as
  // completed.
  bool Completed(int i) { return Shown(row(i).inactive) && !Shown(row(i).active); }

  // Slot i holds a fresh challenge of this kind, as a new set would give it.
  ChallengeData& Give(int i, ChallengeType type, Progress progress, int max, int reward) {
    ChallengeData c("challenge_" + std::to_string(i), "task " + std::to_string(i));
    c.type = type;
    c.progressType = progress;
    c.maxProgressCount = max;
    c.reward = reward;
    // The slot takes a copy; the reference returned below is to the slot's record, not to the
    // local c.
    challenges().currentChallenges[i] = c;
    DataTracker::Instance->NewChallengeGiven(type);
    return *challenges().currentChallenges[i];
  }
  // Three open challenges: balls (Count, 5), bullets (Percentage, 1000), a purchase (Single).
  void GiveSet() {
    Give(0, ChallengeType::DestroyBallsInGame, Progress::Count, 5, 60);
    Give(1, ChallengeType::BulletsFired, Progress::Percentage, 1000, 1500);
    // A Single challenge has no count to reach, hence 0; it is fulfilled by a flag, here
    // boughtBPSUpgrade.
    Give(2, ChallengeType::BuyBPSUpgrade, Progress::Single, 0, 50);
    // Worked out after the three slots are filled. Writing the slots directly bypasses
    // GenerateChallenges, so the bonus and its labels are brought up to date by hand.
    challenges().rewardForCompleteAll = challenges().SetRewardForAllChallenges();
    screen().SetRewardAllText();
  }
  // A set the last run saved, six hours old, whose slot 1 is completed.
  void StoreSetWithOneCompleted(bool claimed) {
    // Six hours before the frozen 18:00, so the set has not run out and is kept on loading.
    t.prefs().SetString("startTime", "2026-12-22 12:00:00");
    for (int i = 0; i < DailyChallengesManager::kSlots; ++i) {
      ChallengeData c("challenge_" + std::to_string(i), "play 3 times");
      c.type = ChallengeType::PlayXTimes;
      c.progressType = Progress::Count;
      c.maxProgressCount = 3;
      c.reward = 50;
      c.completed = i == 1;
      c.claimed = i == 1 && claimed;
      // The key is the bare slot number, so the three records lie under "0", "1" and "2".
      t.prefs().SetString(std::to_string(i), engine::JsonRecord::Write(c));
    }
  }
  void Open() { screen().ShowChallengesMenu(true); }
  // The bars' wait and fill and the latest pop of a completed row.
  void Settle() { t.Seconds(0.33 + 0.66 + 0.33 + 0.1 + 0.1); }

  GameTestScene t;
};

TEST_F(DailyChallengesScreenTest, BarsFillFromZeroToTheirHeldProgressAndFinishedRowsPopToClaimable) {
  Load();
  GiveSet();
  // Both counters overshoot: 7 of 5 has to read 5/5, and 2500 of 1000 has to read 100%, not 250%.
  stats().destroyedBalls = 7;
  stats().bulletsFired = 2500;
  Open();
  EXPECT_EQ(row(0).progressText->text(), "0/5") << "every opening replays the bar from 0";
  EXPECT_EQ(row(1).progressText->text(), "0%");
  EXPECT_EQ(row(0).rewardText->text(), "60");
  EXPECT_EQ(row(1).claimRewardText->text(), "1.5K");
  EXPECT_TRUE(Shown(row(2).single));
  EXPECT_FALSE(Shown(row(2).progress));
  EXPECT_EQ(row(0).progressDesc->text(), "TASK 0") << "shown in the interface's capitals";
  EXPECT_EQ(row(2).singleDesc->text(), "TASK 2");
  EXPECT_EQ(challenges().currentChallenges[0]->description, "task 0") << "the record keeps its words";
  t.Seconds(0.3);
  EXPECT_EQ(row(0).progressSlider->value(), 0.0f) << "the fill waits 0.33 s";
  EXPECT_FALSE(Completed(0)) << "a counted row pops only after its bar";
  Settle();
  EXPECT_EQ(row(0).progressText->text(), "5/5");
  EXPECT_FLOAT_EQ(row(0).progressSlider->normalizedValue(), 1.0f);
  EXPECT_EQ(row(1).progressText->text(), "100%");
  EXPECT_FLOAT_EQ(row(1).progressSlider->normalizedValue(), 1.0f);
  for (int i : {0, 1}) {
    EXPECT_TRUE(Completed(i)) << i;
    EXPECT_EQ(row(i).inactiveDescr->text(), "MISSION COMPLETED");
    EXPECT_TRUE(Shown(row(i).claimButton));
  }
  EXPECT_FALSE(Completed(2));
  EXPECT_EQ(screen().challengesCompletedText->text(), "2/3");
  EXPECT_TRUE(Shown(screen().claimRewardAllInactive));
  EXPECT_FALSE(Shown(screen().claimRewardAllActive));
}

TEST_F(DailyChallengesScreenTest, ClaimingPaysOnceAndAClaimedRowReopensAsClaimedAtOnce) {
  Load();
  GiveSet();
  stats().destroyedBalls = 5;
  Open();
  Settle();
  // Cleared after the rows have settled, so the balance below is the claim's payment and nothing
  // else.
  GameManager::Instance->totalCoins = 0;
  auto* claim = row(0).claimButton->GetComponent<engine::Button>();
  EXPECT_TRUE(claim->Click());
  EXPECT_FALSE(claim->Click()) << "the claim control goes with the claim";
  // Calling the method directly goes round the button, and the repeated claim still adds nothing
  // to the 60.
  row(0).ClaimReward();
  EXPECT_EQ(GameManager::Instance->totalCoins, 60);
  EXPECT_EQ(row(0).inactiveDescr->text(), "REWARD CLAIMED");

  screen().HideChallengesMenu();
  Open();
  EXPECT_TRUE(Completed(0)) << "no animation for a claimed row";
  EXPECT_EQ(row(0).inactiveDescr->text(), "REWARD CLAIMED");
  EXPECT_FALSE(Shown(row(0).claimButton));
}

TEST_F(DailyChallengesScreenTest, TheClaimAllAreaHasItsThreeLooksAndKeepsTheLastAcrossReopening) {
  Load();
  GiveSet();
  const std::string bonus = screen().rewardAllText[0]->text();
  EXPECT_EQ(bonus, "800") << "the bonus of the set on show";
  Open();
  EXPECT_EQ(screen().challengesCompletedText->text(), "0/3");
  // With 0 of 3 completed the call is ignored and the area keeps its inactive look.
  screen().ClaimRewardForAllChallenges();
  EXPECT_TRUE(Shown(screen().claimRewardAllInactive)) << "not before all three";

  stats().destroyedBalls = 5;
  stats().bulletsFired = 1000;
  stats().boughtBPSUpgrade = true;
  // Counters set directly raise no event, so the screen is reopened to have them evaluated. The
  // 3/3 is there at once, before the bars have run.
  screen().HideChallengesMenu();
  Open();
  EXPECT_EQ(screen().challengesCompletedText->text(), "3/3");
  EXPECT_TRUE(Shown(screen().claimRewardAllActive));
  EXPECT_FALSE(Shown(screen().claimRewardAllInactive));
  GameManager::Instance->totalCoins = 0;
  screen().ClaimRewardForAllChallenges();
  EXPECT_EQ(GameManager::Instance->totalCoins, 800);
  EXPECT_TRUE(Shown(screen().rewardClaimedText));
  EXPECT_FALSE(Shown(screen().claimRewardAllActive) || Shown(screen().claimRewardAllInactive));
  EXPECT_FALSE(Shown(&screen().challengesCompletedText->object()));
  screen().HideChallengesMenu();
  Open();
  EXPECT_TRUE(Shown(screen().rewardClaimedText));
  EXPECT_FALSE(Shown(screen().claimRewardAllActive) || Shown(screen().claimRewardAllInactive));

  // The screen is open and is not reopened here: generating a set is enough to reset the area.
  challenges().GenerateChallenges();
  EXPECT_EQ(screen().challengesCompletedText->text(), "0/3") << "a new set starts the area over";
  EXPECT_TRUE(Shown(screen().claimRewardAllInactive));
  // The new set's rewards aren't chosen by the test, so the expected figure comes from the
  // manager.
  EXPECT_EQ(screen().rewardAllText[1]->text(), std::to_string(challenges().SetRewardForAllChallenges()));
}

TEST_F(DailyChallengesScreenTest, ASkipByVideoCompletesTheRowButItsCoinsWaitForTheClaim) {
  Load();
  GiveSet();
  Open();
  screen().ShowSkipChallengeScreen(1);
  EXPECT_TRUE(screen().SkipPanelOpen());
  EXPECT_EQ(screen().skipRewardText->text(), "1.5K");
  GameManager::Instance->totalCoins = 0;
  // Called directly in place of a played video. The test leaves the bullets counter alone, so the
  // 100% comes from the skip.
  screen().SkipChallengeVideoWatched();
  EXPECT_FALSE(screen().SkipPanelOpen());
  Settle();
  EXPECT_TRUE(Completed(1));
  EXPECT_EQ(row(1).progressText->text(), "100%");
  EXPECT_EQ(row(1).inactiveDescr->text(), "MISSION COMPLETED");
  EXPECT_EQ(GameManager::Instance->totalCoins, 0);
  row(1).ClaimReward();
  EXPECT_EQ(GameManager::Instance->totalCoins, 1500);
}

TEST_F(DailyChallengesScreenTest, TheMarkShowsOnlyWhileTheScreenIsClosed) {
  Load();
  GiveSet();
  stats().destroyedBalls = 5;
  Open();
  EXPECT_FALSE(screen().ExclamationMarkShown()) << "a completed row found while open";
  screen().HideChallengesMenu();
  EXPECT_FALSE(screen().ExclamationMarkShown()) << "closing does not bring it back";
  // A check while closed finds the same unclaimed reward and sets the mark, which the later
  // request to hide it leaves in place.
  challenges().CheckAllChallenges();
  EXPECT_TRUE(screen().ExclamationMarkShown());
  screen().ShowExclamationMark(false);
  EXPECT_TRUE(screen().ExclamationMarkShown()) << "only opening takes it away";
  Open();
  EXPECT_FALSE(screen().ExclamationMarkShown());
}

// A set saved by the last run: the mark is on the tab from the start while a completed reward waits,
// and not once every completed reward was claimed.
TEST_F(DailyChallengesScreenTest, AnUnclaimedRewardFromTheLastRunMarksTheTabAtStart) {
  // Stored before Load, because the manager reads the saved set when the scene starts.
  StoreSetWithOneCompleted(false);
  Load();
  ASSERT_TRUE(challenges().currentChallenges[1]->completed) << "the stored set was kept";
  EXPECT_TRUE(screen().ExclamationMarkShown());
}

TEST_F(DailyChallengesScreenTest, AClaimedRewardFromTheLastRunLeavesTheTabUnmarked) {
  // The claimed flag is the one difference from the test above.
  StoreSetWithOneCompleted(true);
  Load();
  ASSERT_TRUE(challenges().currentChallenges[1]->claimed) << "the stored set was kept";
  EXPECT_FALSE(screen().ExclamationMarkShown());
}

TEST_F(DailyChallengesScreenTest, TheBannerComesDownAndLeavesOnceForSeveralCompletions) {
  Load();
  GiveSet();
  engine::RectTransform& banner = *screen().challengeCompletedNotification;
  EXPECT_FLOAT_EQ(banner.anchoredPosition().y, 500.0f) << "rests out of view";
  GameManager::Instance->currentState = GameState::Playing;
  Target::Destroyed.Raise();  // not yet
  // Each raise counts one more: 4 + 1 reaches the 5 balls and, below, 999 + 1 reaches the 1000
  // bullets.
  stats().destroyedBalls = 4;
  Target::Destroyed.Raise();  // the balls complete: banner
  stats().bulletsFired = 999;
  Player::BulletFired.Raise(1);  // the bullets too: the same banner
  EXPECT_TRUE(screen().BannerShowing());
  t.Seconds(0.55);
  EXPECT_NEAR(banner.anchoredPosition().y, 0.0f, 1.0f);
  // The banner is down after 0.55 s, stays 0.5 s and leaves in another 0.55 s. A second banner for
  // the bullets would still be showing at 1.6 s.
  t.Seconds(0.5 + 0.55);
  EXPECT_NEAR(banner.anchoredPosition().y, 500.0f, 1.0f);
  EXPECT_FALSE(screen().BannerShowing());
  EXPECT_TRUE(screen().ExclamationMarkShown()) << "the closed screen's tab waits with its mark";
}

TEST_F(DailyChallengesScreenTest, TheCountdownShowsOnEveryFrameOpenOrNot) {
  Load();
  // 24 h less 3 h and half a second is 20:59:59.5, shown without the fraction. The half second
  // keeps the expected text away from a change of second.
  t.engine().clock().Advance(engine::TimeSpan::FromSeconds(3 * 3600 + 0.5));
  t.Frames(2);
  EXPECT_EQ(screen().countDownText->text(), "20:59:59");
}

}  // namespace
}  // namespace zamborra::testing
