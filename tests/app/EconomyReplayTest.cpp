/*
 * Checks that coins, upgrades and offline earnings carry over from one run of the game to the
 * next. The first run buys an upgrade and quits, which stamps the end time; the second starts on
 * the same data folder with its clock set ahead and is paid for the time between. The runs must
 * keep this order, since the second measures from the stamp of the first. Later pauses in the
 * second run test short and long absences without a restart.
 */
#include <gtest/gtest.h>

#include <string>

#include <engine/core/Engine.h>
#include <engine/storage/PreferenceStore.h>

#include "support/ZamborraBinary.h"

namespace zamborra {
namespace {

using testing::RunZamborra;
using testing::TempDir;

// A player at level index 7 with 40 coins buys a fire-rate step in the menu and quits; three hours later
// (the second run's clock is that far ahead) the offline coins wait on the panel and are collected once.
TEST(EconomyReplayTest, AnUpgradeBoughtBeforeQuittingAndTheOfflineCoinsOfThreeHoursAway) {
  TempDir dir;
  {
    // The block closes the seeding store before the game opens the same file. No end time is
    // seeded, so the first run has nothing to pay out.
    engine::Engine seed;
    auto& prefs = engine::PreferenceStore::Of(seed);
    prefs.Open(dir / "preferences.sqlite");
    prefs.SetInt("Level", 7);
    prefs.SetInt("totalCoins", 40);
  }
  const std::string data = dir.path().string();

  const auto buy = dir.Write("buy.jsonl", R"({"t": 3.0, "do": "tap", "path": "Canvas/Drawer/TabBar/Tab0/Open"}
{"t": 4.0, "do": "tap", "path": "Canvas/Drawer/Upgrades/Menu/Rows/BPS/CoinActive"}
{"t": 4.5, "do": "dump"}
{"t": 5.0, "do": "app_quit"}
)");
  // Two snapshots result: the dump at 4.5 s and the one --dump-state adds at the end, after the
  // quit.
  auto first = RunZamborra({"--headless", "--data-dir", data, "--replay", buy.string(), "--dump-state"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(first.snapshots.size(), 2u) << first.out;
  {
    // The trace adds the whole snapshot to a failure message, and the braces end it with the
    // block.
    const auto& s = first.snapshots[0];
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s["offline"]["EarnedCoins"], 0) << "a first run has no end time to measure from";
    EXPECT_EQ(s["offline"]["panelOpen"], false);
    EXPECT_EQ(s["upgrades"]["menuOpen"], true);
    EXPECT_EQ(s["upgrades"]["BPS"]["value"], 4);
    EXPECT_EQ(s["upgrades"]["BPS"]["price"], 3);
    // The step cost 1 coin, 40 - 1 = 39, and the next one costs 3.
    EXPECT_EQ(s["game"]["totalCoins"], 39);
    EXPECT_EQ(s["prefs"]["BulletsPerSecUpgrade"], 4);
    EXPECT_EQ(s["prefs"]["BulletsPerSecUpgradeCost"], 3);
    EXPECT_EQ(s["prefs"]["totalCoins"], 39);
  }
  EXPECT_TRUE(first.LastSnapshot()["prefs"].contains("EndTime")) << "quitting stamps the end time";

  // The clock jumps between app_pause and app_resume, so the jump counts as time away: first a
  // minute, then two hours.
  const auto collect = dir.Write("collect.jsonl", R"({"t": 2.0, "do": "dump"}
{"t": 3.0, "do": "tap", "path": "Canvas/OfflineCoins/Panel/Collect"}
{"t": 4.5, "do": "dump"}
{"t": 5.0, "do": "app_pause"}
{"t": 5.0, "do": "clock_advance", "seconds": 60}
{"t": 5.2, "do": "app_resume"}
{"t": 7.0, "do": "dump"}
{"t": 7.5, "do": "app_pause"}
{"t": 7.5, "do": "clock_advance", "seconds": 7200}
{"t": 7.7, "do": "app_resume"}
{"t": 8.0, "do": "dump"}
)");
  // 10800 seconds are the three hours away.
  auto second = RunZamborra(
      {"--headless", "--data-dir", data, "--clock-offset", "10800", "--replay", collect.string()});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  ASSERT_EQ(second.snapshots.size(), 4u) << second.out;
  const auto& offered = second.snapshots[0];
  const auto& collected = second.snapshots[1];
  const auto& shortTrip = second.snapshots[2];
  const auto& twoHours = second.snapshots[3];
  {
    SCOPED_TRACE(offered.dump());
    // 5 coins an hour x offline value 100 (x1) x level index 7 (x2) x 3 hours.
    EXPECT_EQ(offered["offline"]["EarnedCoins"], 30);
    // A whole day at the same rate: 5 x 1 x 2 x 24 = 240.
    EXPECT_EQ(offered["offline"]["DailyMax"], 240);
    EXPECT_EQ(offered["offline"]["panelOpen"], true);
    EXPECT_EQ(offered["offline"]["offerOpen"], true);
    EXPECT_EQ(offered["game"]["totalCoins"], 39);
    EXPECT_EQ(offered["upgrades"]["BPS"]["value"], 4) << "the purchase of the first run is kept";
    EXPECT_EQ(offered["upgrades"]["BPS"]["price"], 3);
    EXPECT_EQ(offered["upgrades"]["exclamationMark"], true) << "39 coins buy something";
  }
  {
    SCOPED_TRACE(collected.dump());
    // 39 + 30 = 69; the coins are added by the tap on Collect, not when the panel opens.
    EXPECT_EQ(collected["game"]["totalCoins"], 69);
    EXPECT_EQ(collected["prefs"]["totalCoins"], 69);
    EXPECT_EQ(collected["offline"]["panelOpen"], false);
    EXPECT_EQ(collected["offline"]["offerOpen"], false);
    EXPECT_EQ(collected["offline"]["collectedCoins"], 30);
  }
  {
    SCOPED_TRACE(shortTrip.dump());
    // At 10 coins an hour a minute earns less than one coin, and the panel stays shut.
    EXPECT_EQ(shortTrip["game"]["totalCoins"], 69) << "a return from the background does not pay again";
    EXPECT_EQ(shortTrip["offline"]["panelOpen"], false);
  }
  {
    SCOPED_TRACE(twoHours.dump());
    // 10 coins an hour x 2 hours; the three hours already collected are not counted again. The
    // balance stays at 69 because nobody has tapped Collect.
    EXPECT_EQ(twoHours["offline"]["EarnedCoins"], 20) << "two hours away, offered on the panel";
    EXPECT_EQ(twoHours["offline"]["panelOpen"], true);
    EXPECT_EQ(twoHours["game"]["totalCoins"], 69);
  }
}

}  // namespace
}  // namespace zamborra
