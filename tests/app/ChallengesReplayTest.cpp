#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

using nlohmann::json;

const char* const kTrackedCounters[] = {
    "numberOfLevelsCompleted", "destroyedBalls", "collectedCoins", "bulletsFired", "playCount", "deathCount",
    "bulletHitCeilingCount"};

// At this seed the fresh install's set holds a challenge for five destroyed balls.
constexpr const char* kSeed = "16";
constexpr double kDumpEvery = 0.5;

std::string At(double t, const std::string& action) {
  return "{\"t\": " + std::to_string(t) + ", " + action + "}\n";
}

std::string Row(int i, const char* control) {
  return "Canvas/Drawer/Challenges/Menu/Rows/Row" + std::to_string(i) + "/" + control;
}

// The built-in player plays a fresh install until a challenge for destroyed balls or collected coins
// completes; the banner slides over the field, and on the menu the challenges tab claims the row. A first
// run finds when the challenge completes and when the menu shows after it; the same run again stops the
// player there (the same seed and inputs give the same game) and claims.
TEST(ChallengesReplayTest, AChallengeCompletedInPlayShowsTheBannerAndItsClaimPaysOnTheMenu) {
  TempDir dir;
  const auto play = [&](const std::string& name, const std::string& tail, double until) {
    std::string replay = At(0, R"("do": "autoplay", "on": true)");
    for (double t = kDumpEvery; t <= until + 1e-6; t += kDumpEvery) replay += At(t, R"("do": "dump")");
    replay += tail;
    return RunZamborra({"--headless", "--seed", kSeed, "--data-dir", (dir / name).string(), "--replay",
                        dir.Write(name + ".jsonl", replay).string(), "--dump-state"});
  };
  const auto look = play("look", At(120.2, R"("do": "app_quit")"), 120);
  ASSERT_EQ(look.exitCode, 0) << look.err;
  int slot = -1;
  std::size_t completedAt = 0, menuAt = 0;
  for (std::size_t n = 0; n < look.snapshots.size() && menuAt == 0; ++n) {
    const json& s = look.snapshots[n];
    if (!s["challenges"].is_object()) continue;
    for (int i = 0; i < 3 && slot < 0; ++i) {
      const json& c = s["challenges"]["current"][i];
      if (c.is_null()) continue;  // before the manager's start
      const std::string kind = c["typeName"];
      if ((kind == "DestroyBallsInGame" || kind == "CollectCoins") && c["completed"].get<bool>()) {
        slot = i;
        completedAt = n;
      }
    }
    // The main menu's intro: the level-end screen and the HUD have gone, the player has not touched yet.
    const json& ui = s["ui"];
    if (slot >= 0 && n > completedAt && s["game"]["currentState"] == "Animating" && !ui["hud"].get<bool>() &&
        !ui["continueOffer"].get<bool>() && !ui["gameOver"].get<bool>())
      menuAt = n;
  }
  ASSERT_GE(slot, 0) << "no ball or coin challenge completed in play";
  ASSERT_GT(menuAt, 0u) << "never back to the main menu after it";
  EXPECT_EQ(look.snapshots[completedAt]["game"]["currentState"], "Playing");
  bool banner = false;
  for (std::size_t n = completedAt; n < completedAt + 4 && n < look.snapshots.size(); ++n)
    banner = banner || look.snapshots[n]["challenges"]["banner"].get<bool>();
  EXPECT_TRUE(banner) << "the banner slides in over the field";
  EXPECT_TRUE(look.snapshots[menuAt]["challenges"]["exclamationMark"].get<bool>());

  // The player lets go during the menu's intro; the tab opens once the menu is there.
  const double menu = (menuAt + 1) * kDumpEvery;
  std::string claim = At(menu + 0.01, R"("do": "autoplay", "on": false)") +
                      At(menu + 2.0, R"("do": "tap", "path": "Canvas/Drawer/TabBar/Tab2/Open")") +
                      At(menu + 4.0, R"("do": "dump")");
  for (int i = 0; i < 3; ++i)
    claim += At(menu + 4.2 + 0.1 * i, R"("do": "tap", "path": ")" + Row(i, "Inactive/Claim") + "\"");
  claim += At(menu + 5.0, R"("do": "app_quit")");
  const auto run = play("claim", claim, menu);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json& before = run.snapshots[run.snapshots.size() - 2];
  ASSERT_TRUE(before["challenges"]["screenOpen"].get<bool>());
  EXPECT_FALSE(before["challenges"]["exclamationMark"].get<bool>());
  const json& after = run.LastSnapshot();
  const json& claimed = after["challenges"]["current"][slot];
  EXPECT_TRUE(claimed["claimed"].get<bool>());
  // Every finished row's claim pays its own reward once; open rows pay nothing.
  int paid = 0;
  for (int i = 0; i < 3; ++i) {
    const json& row = after["challenges"]["current"][i];
    EXPECT_EQ(row["claimed"], row["completed"]) << i;
    if (row["claimed"].get<bool>() && !before["challenges"]["current"][i]["claimed"].get<bool>())
      paid += row["reward"].get<int>();
  }
  EXPECT_EQ(after["game"]["totalCoins"].get<int>(), before["game"]["totalCoins"].get<int>() + paid)
      << "the coins arrive";
}

// With a video to give, a row's skip control opens the skip panel, whose video completes the row.
TEST(ChallengesReplayTest, ASkipByVideoCompletesTheRowAndLeavesItToBeClaimed) {
  TempDir dir;
  const std::string replay =
      dir.Write("skip.jsonl", std::string(R"({"t": 0, "do": "ads", "fill": true, "outcome": "close"}
{"t": 3, "do": "tap", "path": "Canvas/Drawer/TabBar/Tab2/Open"}
{"t": 4, "do": "tap", "path": ")") +
                                  Row(0, "Active/Skip") + R"("}
{"t": 4.2, "do": "dump"}
{"t": 4.5, "do": "tap", "path": "Canvas/Drawer/Challenges/Menu/SkipPanel/Panel/Watch"}
{"t": 13, "do": "dump"}
)");
  const auto run = RunZamborra({"--headless", "--seed", "1", "--data-dir", (dir / "data").string(),
                                "--replay", replay, "--dump-state"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.snapshots.size(), 3u);
  const json& panel = run.snapshots[0]["challenges"];
  EXPECT_TRUE(panel["skipPanel"].get<bool>());
  EXPECT_FALSE(panel["current"][0]["completed"].get<bool>());
  const json& skipped = run.snapshots[1]["challenges"];
  EXPECT_FALSE(skipped["skipPanel"].get<bool>());
  EXPECT_TRUE(skipped["current"][0]["completed"].get<bool>());
  EXPECT_FALSE(skipped["current"][0]["claimed"].get<bool>());
  EXPECT_EQ(skipped["completed"], 1);
  EXPECT_EQ(run.snapshots[1]["game"]["totalCoins"], run.snapshots[0]["game"]["totalCoins"]);
  EXPECT_EQ(run.snapshots[1]["ads"]["lastRewarded"], "") << "a skip is not a level-end video";
}

// A day later the set is replaced and the counting starts over; the totals stay.
TEST(ChallengesReplayTest, ADayOnTheClockReplacesTheSetAndStartsTheCountingOver) {
  TempDir dir;
  // The volley stops a second before the day ends, so no bullet in flight counts for the new set.
  const std::string replay = dir.Write("day.jsonl", R"({"t": 2.5, "do": "pointer_down", "x": 540, "y": 1500}
{"t": 4, "do": "pointer_up"}
{"t": 5, "do": "dump"}
{"t": 5.1, "do": "clock_advance", "seconds": 86400}
{"t": 5.3, "do": "dump"}
)");
  const auto run = RunZamborra({"--headless", "--seed", "1", "--data-dir", (dir / "data").string(),
                                "--replay", replay, "--dump-state"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json& before = run.snapshots[0];
  const json& after = run.snapshots[1];
  EXPECT_NE(after["prefs"]["0"], before["prefs"]["0"]);
  EXPECT_EQ(after["challenges"]["countDown"].get<std::string>().substr(0, 5), "23:59");
  EXPECT_GT(before["stats"]["totalBulletsFired"].get<int>(), 0);
  EXPECT_GE(after["stats"]["totalBulletsFired"], before["stats"]["totalBulletsFired"]) << "totals stay";
  for (const char* counter : kTrackedCounters) EXPECT_EQ(after["stats"][counter], 0) << counter;
  EXPECT_EQ(after["challenges"]["completed"], 0);
  EXPECT_FALSE(after["challenges"]["rewardForCompleteAllClaimed"].get<bool>());
}

// A quit keeps the set, its progress and the time left.
TEST(ChallengesReplayTest, TwoRunsOnOneDataFolderKeepTheSetItsProgressAndItsTime) {
  TempDir dir;
  const std::string data = (dir / "data").string();
  const std::string replay = dir.Write("first.jsonl", R"({"t": 2.5, "do": "pointer_down", "x": 540, "y": 1500}
{"t": 6, "do": "pointer_up"}
{"t": 6.5, "do": "app_quit"}
)");
  const auto first =
      RunZamborra({"--headless", "--seed", "1", "--data-dir", data, "--replay", replay, "--dump-state"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto second =
      RunZamborra({"--headless", "--seed", "1", "--data-dir", data, "--frames", "120", "--dump-state"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const json& a = first.LastSnapshot();
  const json& b = second.LastSnapshot();
  EXPECT_GT(a["stats"]["totalBulletsFired"].get<int>(), 0);
  EXPECT_EQ(b["stats"], a["stats"]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b["challenges"]["current"][i], a["challenges"]["current"][i]) << i;
  EXPECT_EQ(b["prefs"]["startTime"], a["prefs"]["startTime"]);
  EXPECT_LE(b["challenges"]["countDown"].get<std::string>(), a["challenges"]["countDown"].get<std::string>())
      << "the time left runs on from the last run";
}

}  // namespace
}  // namespace zamborra::testing
