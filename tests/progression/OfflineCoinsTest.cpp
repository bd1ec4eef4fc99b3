#include <gtest/gtest.h>

#include <string>

#include <engine/core/DateTime.h>
#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/storage/DateTimeText.h>
#include <engine/ui/Text.h>

#include "EconomyScene.h"
#include "services/AdManager.h"
#include "ui/OfflineEarningsView.h"

namespace zamborra::testing {
namespace {

using engine::TimeSpan;

TEST(OfflineFormulaTest, TheRateTimesTheHoursAwayCappedAtADay) {
  EconomyScene s;
  s.Load();
  struct Case {
    int level, upgrade;
    float hours;
    int coins, dailyMax;
  };
  const Case cases[] = {
      {0, 100, 3.0f, 0, 0},          {0, 300, 50.0f, 0, 0},      // level index 0 earns nothing however long
      {7, 130, 3.0f, 30, 240},       {7, 130, 50.0f, 240, 240},  // L = 2, U = 1
      {7, 190, 3.0f, 30, 240},       {7, 200, 3.0f, 60, 480},    // 190 is still U = 1; 200 doubles
      {1, 100, 3.0f, 15, 120},       {5, 100, 3.0f, 15, 120},   {6, 100, 3.0f, 30, 240},
      {7, 100, 24.0f, 240, 240},     {7, 100, 0.5f, 5, 240},    {7, 100, 0.0f, 0, 240},
      {7, 100, -5.0f, 0, 240},        // the clock was set back
      {50, 900, 1e9f, 10800, 10800},  // ages away: the day's amount, no overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "level " << c.level << ", upgrade " << c.upgrade << ", " << c.hours << " h");
    s.offline().PlayerLevel = static_cast<float>(c.level);
    s.offline().OfflineUpgrade = c.upgrade;
    EXPECT_EQ(s.offline().CalculateOfflineCoins(c.hours), c.coins);
    EXPECT_EQ(s.offline().DailyMax, c.dailyMax);
  }
}

// A game scene's economy and the offline panel of the screens, on a frozen wall clock.
class OfflineCoinsTest : public ::testing::Test, public EconomyScene {
 protected:
  OfflineCoinsTest() {
    t.engine().clock().Freeze(
        engine::DateTime::FromCivil(2026, 12, 22, 18, 0, 0, engine::DateTime::Kind::Utc));
    AdManager::rewardedAvailable = false;
  }
  // The last run ended `hours` before now, at level index `level`.
  void AwayFor(double hours, int level = 7, int upgrade = 130) {
    t.prefs().SetString("EndTime", engine::DateTimeText::Format(Now() - TimeSpan::FromHours(hours)));
    t.prefs().SetInt("Level", level);
    t.prefs().SetInt("OfflineUpgrade", upgrade);
  }
  engine::DateTime Now() { return t.engine().clock().Now(); }
  void Start() {
    Load(R"(, {"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "OfflineEarningsView", "panel": "Canvas/Offline", "amount": "Canvas/Offline/Amount",
         "coin": "Canvas/Offline/Coin", "collect": "Canvas/Offline/Collect", "double": "Canvas/Offline/Double",
         "pause": "Canvas"},
        {"type": "PauseView", "panel": "Canvas/Pause", "prompt": "Canvas/Pause/Prompt"}], "children": [
      {"name": "Pause", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "Prompt", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Offline", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Coin", "components": [{"type": "RectTransform"}]},
        {"name": "Collect", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Double", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})");
  }
  OfflineEarningsView& panel() { return *OfflineEarningsView::Instance; }
  std::string PanelText() {
    return t.scene().Find("Canvas/Offline/Amount")->GetComponent<engine::Text>()->text();
  }
  // Lets the count-up and the panel's count-down and closing run out (real time, 1 s).
  void Settle() { t.Seconds(1.2); }
};

TEST_F(OfflineCoinsTest, ThreeHoursAwayOfferThirtyCoinsThatACollectPaysOnce) {
  AwayFor(3.0);
  Start();
  EXPECT_EQ(offline().EarnedCoins, 30);
  EXPECT_EQ(offline().DailyMax, 240);
  EXPECT_TRUE(offline().OfferOpen());
  ASSERT_TRUE(panel().Open());
  EXPECT_EQ(PanelText(), "30");
  EXPECT_EQ(t.prefs().GetString("StartTime", ""), engine::DateTimeText::Format(Now()));

  offline().CollectOfflineCoins();
  offline().CollectOfflineCoins();  // a second tap before the panel has gone
  t.Seconds(0.25);
  const int halfway = std::stoi(PanelText());
  EXPECT_GT(halfway, 5);
  EXPECT_LT(halfway, 25) << "the number counts down over half a second";
  Settle();
  EXPECT_EQ(PanelText(), "0");
  EXPECT_FALSE(panel().Open());
  EXPECT_EQ(game().totalCoins, 30);
  EXPECT_EQ(t.prefs().GetInt("totalCoins", 0), 30);
}

TEST_F(OfflineCoinsTest, FiftyHoursAwayPayADaysWorth) {
  AwayFor(50.0);
  Start();
  EXPECT_EQ(offline().EarnedCoins, 240);
}

TEST_F(OfflineCoinsTest, FourCoinsAreComputedButNotOffered) {
  AwayFor(0.4, 7, 100);  // 5 x 0.4 x 1 x 2 = 4
  Start();
  EXPECT_EQ(offline().EarnedCoins, 4);
  EXPECT_FALSE(offline().OfferOpen());
  EXPECT_FALSE(panel().Open());
  offline().CollectOfflineCoins();
  Settle();
  EXPECT_EQ(game().totalCoins, 0);
}

TEST_F(OfflineCoinsTest, AFirstRunOrAnUnreadableEndTimeEarnsNothing) {
  for (const char* stored : {"", "yesterday", "2026-13-40 25:00:00"}) {
    SCOPED_TRACE(stored);
    GameTestScene fresh;
    fresh.engine().clock().Freeze(
        engine::DateTime::FromCivil(2026, 12, 22, 18, 0, 0, engine::DateTime::Kind::Utc));
    if (*stored) fresh.prefs().SetString("EndTime", stored);
    fresh.prefs().SetInt("Level", 30);
    fresh.LoadJson(R"({"objects": [{"name": "GM", "components": [{"type": "GameManager"}]},
      {"name": "Off", "components": [{"type": "OfflineCoins"}]}]})");
    EXPECT_FALSE(OfflineCoins::Instance->endTime.has_value());
    fresh.Frames(1);
    EXPECT_EQ(OfflineCoins::Instance->EarnedCoins, 0);
    EXPECT_FALSE(OfflineCoins::Instance->OfferOpen());
  }
}

TEST_F(OfflineCoinsTest, ADoubledOfferPaysTwiceInAllAndCountsDownFromTwice) {
  AwayFor(3.0);
  Start();
  panel().OnVideoSuccess();  // the video was watched to its end
  EXPECT_EQ(PanelText(), "60");
  Settle();
  EXPECT_EQ(game().totalCoins, 30);

  offline().CollectOfflineCoins();
  t.Frames(1);
  EXPECT_GT(std::stoi(PanelText()), 50) << "the count-down starts from the doubled amount";
  Settle();
  EXPECT_EQ(game().totalCoins, 60);
  EXPECT_FALSE(panel().Doubled());
}

// Every return from the background pays the absence it ended, once; the start-up offer is not paid
// again by it.
TEST_F(OfflineCoinsTest, EachAbsenceIsPaidOnce) {
  AwayFor(3.0);
  Start();
  offline().CollectOfflineCoins();
  Settle();
  ASSERT_EQ(game().totalCoins, 30);

  // A short trip away earns too little for an offer; nothing is paid again.
  t.engine().SendApplicationPause(true);
  t.engine().clock().Advance(TimeSpan::FromHours(0.2));
  t.engine().SendApplicationPause(false);
  Settle();
  EXPECT_EQ(game().totalCoins, 30);
  EXPECT_FALSE(offline().OfferOpen());

  // Two hours away: 5 x 2 x 1 x 2 = 20 coins, offered on the panel.
  t.engine().SendApplicationPause(true);
  t.engine().clock().Advance(TimeSpan::FromHours(2));
  t.engine().SendApplicationPause(false);
  EXPECT_EQ(offline().EarnedCoins, 20);
  ASSERT_TRUE(panel().Open());
  EXPECT_EQ(PanelText(), "20");
  offline().CollectOfflineCoins();
  Settle();
  EXPECT_EQ(game().totalCoins, 50);

  // Back again at once: no time away, nothing more.
  t.engine().SendApplicationPause(true);
  t.engine().SendApplicationPause(false);
  Settle();
  EXPECT_EQ(game().totalCoins, 50);
  EXPECT_EQ(offline().CollectedCoins(), 50);
}

TEST_F(OfflineCoinsTest, AnOfferMadeWhileThePanelIsClosingShowsOnceItHasClosed) {
  AwayFor(3.0);
  Start();
  offline().CollectOfflineCoins();
  t.engine().SendApplicationPause(true);
  t.engine().clock().Advance(TimeSpan::FromHours(2));
  t.engine().SendApplicationPause(false);
  EXPECT_TRUE(offline().OfferOpen());
  t.Seconds(1.05);
  EXPECT_FALSE(panel().Open()) << "the collected panel closes";
  t.Seconds(0.2);
  ASSERT_TRUE(panel().Open());
  EXPECT_EQ(PanelText(), "20");
  offline().CollectOfflineCoins();
  Settle();
  EXPECT_EQ(game().totalCoins, 50);
}

TEST_F(OfflineCoinsTest, AnAbsenceWhileTheOfferIsOpenJoinsIt) {
  AwayFor(3.0);
  Start();
  t.engine().SendApplicationPause(true);
  t.engine().clock().Advance(TimeSpan::FromHours(1));
  t.engine().SendApplicationPause(false);
  EXPECT_EQ(offline().EarnedCoins, 40);
  EXPECT_EQ(PanelText(), "40");
  offline().CollectOfflineCoins();
  Settle();
  EXPECT_EQ(game().totalCoins, 40);
}

TEST_F(OfflineCoinsTest, QuitAndPauseStampTheEndTime) {
  AwayFor(3.0);
  Start();
  t.engine().clock().Advance(TimeSpan::FromSeconds(90));
  t.engine().SendApplicationQuit();
  EXPECT_EQ(t.prefs().GetString("EndTime", ""), engine::DateTimeText::Format(Now()));
  t.engine().clock().Advance(TimeSpan::FromSeconds(30));
  t.engine().SendApplicationPause(true);
  EXPECT_EQ(t.prefs().GetString("EndTime", ""), engine::DateTimeText::Format(Now()));
}

// The end time stays recent while the game is in front of the player, so a crash pays at most 30 s
// again: stamped once the start's offer is made, then every 30 real seconds, but not from the background.
TEST_F(OfflineCoinsTest, TheEndTimeIsStampedAtStartAndEveryThirtySecondsInFront) {
  AwayFor(3.0);
  Start();
  EXPECT_EQ(offline().EarnedCoins, 30) << "measured before the stamp";
  const std::string atStart = engine::DateTimeText::Format(Now());
  EXPECT_EQ(t.prefs().GetString("EndTime", ""), atStart);
  const auto later = [&](double seconds) {
    t.engine().clock().Advance(TimeSpan::FromSeconds(seconds));
    t.Seconds(seconds);
  };
  later(29.0);
  EXPECT_EQ(t.prefs().GetString("EndTime", ""), atStart);
  later(1.5);
  EXPECT_EQ(t.prefs().GetString("EndTime", ""), engine::DateTimeText::Format(Now()));

  t.engine().SendApplicationPause(true);
  const std::string left = engine::DateTimeText::Format(Now());
  later(45.0);  // frames may still run in the background
  EXPECT_EQ(t.prefs().GetString("EndTime", ""), left);
  t.engine().SendApplicationPause(false);
  later(31.0);
  EXPECT_EQ(t.prefs().GetString("EndTime", ""), engine::DateTimeText::Format(Now()));

  // And at every level end, won or lost.
  game().Play();
  later(5.0);
  game().LevelCompleted();
  EXPECT_EQ(t.prefs().GetString("EndTime", ""), engine::DateTimeText::Format(Now()));
  later(5.0);
  game().GameOver();
  EXPECT_EQ(t.prefs().GetString("EndTime", ""), engine::DateTimeText::Format(Now()));
}

}  // namespace
}  // namespace zamborra::testing
