#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <engine/core/Clock.h>
#include <engine/core/Engine.h>
#include <engine/storage/DateTimeText.h>
#include <engine/storage/PreferenceStore.h>

#include "support/ZamborraBinary.h"

namespace zamborra {
namespace {

using testing::BinaryRun;
using testing::RunZamborra;
using testing::TempDir;
using Values = std::map<std::string, engine::PreferenceStore::Value, std::less<>>;

// No flow here takes this many commits from the start: past it the sweep has lost its way.
constexpr int kMaxCommits = 200;
constexpr int kKilled = 128 + 9;

std::string Tap(double t, const std::string& path) {
  return R"({"t": )" + std::to_string(t) + R"(, "do": "tap", "path": ")" + path + "\"}\n";
}
std::string Line(double t, const std::string& rest) {
  return R"({"t": )" + std::to_string(t) + ", " + rest + "}\n";
}

int Int(const Values& v, const std::string& key, int absent = 0) {
  const auto it = v.find(key);
  const int* n = it == v.end() ? nullptr : std::get_if<int>(&it->second);
  return n ? *n : absent;
}
std::string Text(const Values& v, const std::string& key) {
  const auto it = v.find(key);
  const std::string* s = it == v.end() ? nullptr : std::get_if<std::string>(&it->second);
  return s ? *s : std::string();
}
int CountUnlocked(const Values& v, std::string_view prefix) {
  int n = 0;
  for (const auto& [key, value] : v)
    if (key.starts_with(prefix) && std::get_if<int>(&value) && std::get<int>(value) == 1) ++n;
  return n;
}

// One change that pays and grants, played by a replay on a seeded store.
struct Flow {
  Values seed;
  std::string replay;
  std::vector<std::string> args;  // beside --headless, --data-dir and --replay
  // The start after the kill: a replay of its own (the same arguments), to show what it makes of it.
  std::string restart = Line(2.0, R"("do": "app_quit")");
  // What must hold in the store after the kill (`killed`) and after the start that follows (`after`).
  std::function<void(const Values& killed, const Values& after)> check;
  // What the flow leaves when nothing stops it: proof that it did buy, claim or collect.
  std::function<void(const Values& done)> done;
  // For a flow with a long lead-in: whether a kill left a store on which the change may have begun.
  // The sweep starts at the last commit before that.
  std::function<bool(const Values& killed)> begun;
};

Values ReadStore(const TempDir& dir) {
  engine::Engine engine;
  auto& prefs = engine::PreferenceStore::Of(engine);
  prefs.Open(dir / "preferences.sqlite");
  return prefs.All();
}

// One run of the flow on a fresh seeded store, killed just before commit `n`.
struct KilledRun {
  std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
  bool finished = false;  // the flow ran to its end before commit n
  Values left;

  KilledRun(const Flow& flow, int n) {
    {
      engine::Engine engine;
      auto& prefs = engine::PreferenceStore::Of(engine);
      prefs.Open(*dir / "preferences.sqlite");
      engine::PreferenceStore::Transaction seed(prefs);
      for (const auto& [key, value] : flow.seed) {
        if (const int* number = std::get_if<int>(&value))
          prefs.SetInt(key, *number);
        else
          prefs.SetString(key, std::get<std::string>(value));
      }
    }
    const BinaryRun killed = Run(flow, "flow.jsonl", flow.replay,
                                 {{engine::PreferenceStore::kKillAtCommitVariable, std::to_string(n)}});
    finished = killed.exitCode == 0;
    EXPECT_TRUE(finished || killed.exitCode == kKilled) << killed.exitCode << "\n" << killed.err;
    left = ReadStore(*dir);
  }
  BinaryRun Run(const Flow& flow, const std::string& name, const std::string& replay,
                const std::vector<testing::EnvSetting>& env) const {
    std::vector<std::string> args = {"--headless", "--data-dir", dir->path().string(), "--replay",
                                     dir->Write(name, replay).string()};
    args.insert(args.end(), flow.args.begin(), flow.args.end());
    return RunZamborra(args, env);
  }
};

// The first commit to kill at: 1, or for a flow with a long lead-in (a level played first), the last
// commit before `begun` holds of what a kill leaves, found by halving.
int FirstCommit(const Flow& flow) {
  if (!flow.begun) return 1;
  int low = 1, high = kMaxCommits;  // begun is false for a kill at low
  while (high - low > 1) {
    const int mid = (low + high) / 2;
    const KilledRun probe(flow, mid);
    (flow.begun(probe.left) || probe.finished ? high : low) = mid;
  }
  return low;
}

// Kills the flow just before each of its commits in turn until it runs to its end, restarts the game
// on what was left, and checks the store each time.
void Sweep(const Flow& flow) {
  bool finished = false;
  for (int n = FirstCommit(flow); n <= kMaxCommits && !finished; ++n) {
    SCOPED_TRACE("killed before commit " + std::to_string(n));
    const KilledRun killed(flow, n);
    finished = killed.finished;
    const BinaryRun again = killed.Run(flow, "restart.jsonl", flow.restart, {});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    if (finished) flow.done(killed.left);
    flow.check(killed.left, ReadStore(*killed.dir));
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_TRUE(finished) << "the flow made more than " << kMaxCommits << " commits";
}

constexpr const char* kCustomizationTab = "Canvas/Drawer/TabBar/Tab1";
constexpr const char* kCustomization = "Canvas/Drawer/Customization/Menu";

TEST(KillSweepTest, ASkylineBoughtWithCoins) {
  Flow flow;
  flow.seed = {{"totalCoins", 5000}};
  const std::string m = kCustomization;
  flow.replay = Tap(2.0, std::string(kCustomizationTab) + "/Open") + Tap(3.0, m + "/TabSwitch") +
                Line(4.0, R"("do": "pointer_down", "x": 740, "y": 754)");
  for (int i = 1; i <= 20; ++i)
    flow.replay += Line(4.0 + 0.03 * i,
                        R"("do": "pointer_move", "x": )" + std::to_string(740 - 20 * i) + R"(, "y": 754)");
  flow.replay += Line(4.9, R"("do": "pointer_up")") + Tap(6.0, m + "/Skylines/CentreCoins") +
                 Line(7.0, R"("do": "app_quit")");
  flow.check = [](const Values& killed, const Values& after) {
    for (const Values* v : {&killed, &after}) {
      const int skylines = CountUnlocked(*v, "skyline_");
      EXPECT_LE(skylines, 1);
      EXPECT_EQ(Int(*v, "totalCoins"), 5000 - 5000 * skylines) << "coins and skylines disagree";
    }
  };
  flow.done = [](const Values& v) { EXPECT_EQ(CountUnlocked(v, "skyline_"), 1); };
  Sweep(flow);
}

TEST(KillSweepTest, TankPartsBoughtWithCoinsAndWithADiamond) {
  Flow flow;
  flow.seed = {{"totalCoins", 5000}, {"totalDiamonds", 1}};
  const std::string m = kCustomization;
  flow.replay = Tap(2.0, std::string(kCustomizationTab) + "/Open") + Tap(3.5, m + "/Tank/TopRow/Right") +
                Tap(4.5, m + "/Tank/TopRow/CentreCoins") + Tap(5.5, m + "/Tank/BottomRow/Right") +
                Tap(6.5, m + "/Tank/BottomRow/CentreDiamond") + Line(7.5, R"("do": "app_quit")");
  flow.check = [](const Values& killed, const Values& after) {
    for (const Values* v : {&killed, &after}) {
      EXPECT_EQ(Int(*v, "totalCoins"), 5000 - 5000 * CountUnlocked(*v, "tank_body_"));
      EXPECT_EQ(Int(*v, "totalDiamonds"), 1 - CountUnlocked(*v, "tank_wheels_"));
    }
  };
  flow.done = [](const Values& v) {
    EXPECT_EQ(CountUnlocked(v, "tank_body_"), 1);
    EXPECT_EQ(CountUnlocked(v, "tank_wheels_"), 1);
  };
  Sweep(flow);
}

TEST(KillSweepTest, UpgradesBoughtWithCoinsAndWithADiamond) {
  Flow flow;
  flow.seed = {{"totalCoins", 40}, {"totalDiamonds", 1}};
  const std::string rows = "Canvas/Drawer/Upgrades/Menu/Rows/";
  flow.replay = Tap(3.0, "Canvas/Drawer/TabBar/Tab0/Open") + Tap(4.0, rows + "BPS/CoinActive") +
                Tap(4.3, rows + "BPS/CoinActive") + Tap(4.6, rows + "FirePower/DiamondActive") +
                Line(5.0, R"("do": "app_quit")");
  flow.check = [](const Values& killed, const Values& after) {
    // Steps bought with coins: the coins left and the next price after each.
    const struct { int coins, price; } steps[] = {{40, 1}, {39, 3}, {36, 5}};
    for (const Values* v : {&killed, &after}) {
      const int bought = Int(*v, "BulletsPerSecUpgrade", 3) - 3;
      ASSERT_TRUE(bought >= 0 && bought <= 2) << bought;
      EXPECT_EQ(Int(*v, "totalCoins"), steps[bought].coins);
      EXPECT_EQ(Int(*v, "BulletsPerSecUpgradeCost", 1), steps[bought].price);
      const int withDiamond = (Int(*v, "FireRateUpgrade", 100) - 100) / 10;
      EXPECT_EQ(Int(*v, "diamondsSpentFirePower"), withDiamond);
      EXPECT_EQ(Int(*v, "totalDiamonds"), 1 - withDiamond);
      EXPECT_EQ(Int(*v, "FireRateUpgradeCost", 1), 1) << "a diamond step leaves the coin price";
    }
  };
  flow.done = [](const Values& v) {
    EXPECT_EQ(Int(v, "BulletsPerSecUpgrade"), 5);
    EXPECT_EQ(Int(v, "FireRateUpgrade"), 110);
  };
  Sweep(flow);
}

// Three completed, unclaimed challenges of a set started `hoursAgo`, with these rewards.
Values ChallengeSeed(double hoursAgo) {
  Values seed = {{"totalCoins", 1000}};
  const int rewards[] = {50, 60, 70};
  for (int i = 0; i < 3; ++i)
    seed[std::to_string(i)] = R"({"name":"challenge_)" + std::to_string(i) +
                              R"(","description":"buy any upgrade","reward":)" + std::to_string(rewards[i]) +
                              R"(,"type":6,"completed":true,"claimed":false,"progressType":0,"progress":0.0,)"
                              R"("progressCount":0,"maxProgressCount":0,"levelTarget":0})";
  engine::Clock clock;
  seed["startTime"] =
      engine::DateTimeText::Format(clock.UtcNow() - engine::TimeSpan::FromSeconds(hoursAgo * 3600));
  return seed;
}

bool Claimed(const Values& v, int slot) {
  return Text(v, std::to_string(slot)).find(R"("claimed":true)") != std::string::npos;
}

TEST(KillSweepTest, ThreeClaimsAndTheBonusForAllThree) {
  Flow flow;
  flow.seed = ChallengeSeed(1.0);
  const std::string rows = "Canvas/Drawer/Challenges/Menu/Rows/Row";
  flow.replay = Tap(2.0, "Canvas/Drawer/TabBar/Tab2/Open");
  for (int i = 0; i < 3; ++i) flow.replay += Tap(4.0 + 0.2 * i, rows + std::to_string(i) + "/Inactive/Claim");
  flow.replay += Tap(5.0, "Canvas/Drawer/Challenges/Menu/ClaimAll/Active") + Line(6.0, R"("do": "app_quit")");
  flow.check = [](const Values& killed, const Values& after) {
    const int rewards[] = {50, 60, 70};
    for (const Values* v : {&killed, &after}) {
      int paid = 0;
      for (int i = 0; i < 3; ++i) paid += Claimed(*v, i) ? rewards[i] : 0;
      if (Int(*v, "rewardForCompleteAllClaimed") == 1) paid += 90;
      EXPECT_EQ(Int(*v, "totalCoins"), 1000 + paid) << "each reward is paid with its mark, once";
    }
  };
  flow.done = [](const Values& v) { EXPECT_EQ(Int(v, "totalCoins"), 1000 + 180 + 90); };
  Sweep(flow);
}

TEST(KillSweepTest, ANewSetOfChallengesWithItsStartTime) {
  Flow flow;
  flow.seed = ChallengeSeed(25.0);  // the set ran out: the start replaces it
  flow.replay = Line(3.0, R"("do": "app_quit")");
  flow.check = [old = flow.seed](const Values& killed, const Values& after) {
    int renewed = 0;
    for (int i = 0; i < 3; ++i)
      renewed += Text(killed, std::to_string(i)) != std::get<std::string>(old.at(std::to_string(i)));
    ASSERT_TRUE(renewed == 0 || renewed == 3) << "a set lands whole";
    if (renewed == 0) return;  // the next start replaces the old set, as it should
    EXPECT_NE(Text(killed, "startTime"), std::get<std::string>(old.at("startTime"))) << "with its start";
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Text(after, std::to_string(i)), Text(killed, std::to_string(i)))
          << "the next start keeps the new set";
    EXPECT_EQ(Text(after, "startTime"), Text(killed, "startTime"));
  };
  flow.done = [old = flow.seed](const Values& v) {
    EXPECT_NE(Text(v, "0"), std::get<std::string>(old.at("0")));
  };
  Sweep(flow);
}

// Three hours away: 5 coins an hour x offline value 100 (x1) x level index 7 (x2) = 30 coins; the
// video doubles it; three more hours in the background bring 30 more.
TEST(KillSweepTest, OfflineCoinsCollectedDoubledAndCollectedAfterTheBackground) {
  Flow flow;
  engine::Clock clock;
  flow.seed = {{"Level", 7}, {"EndTime", engine::DateTimeText::Format(clock.Now())}};
  flow.args = {"--clock-offset", "10800"};
  flow.replay = Line(0.0, R"("do": "ads", "fill": true, "outcome": "close")") +
                Tap(3.0, "Canvas/OfflineCoins/Panel/Double") + Tap(9.5, "Canvas/OfflineCoins/Panel/Collect") +
                Line(11.0, R"("do": "app_pause")") +
                Line(11.0, R"("do": "clock_advance", "seconds": 10800)") +
                Line(11.2, R"("do": "app_resume")") + Tap(13.0, "Canvas/OfflineCoins/Panel/Collect") +
                Line(15.0, R"("do": "app_quit")");
  // The start after the kill stands at the flow's last moment and takes what it is offered.
  flow.restart = Line(0.0, R"("do": "clock_advance", "seconds": 10800)") +
                 Tap(2.5, "Canvas/OfflineCoins/Panel/Collect") + Line(4.0, R"("do": "app_quit")");
  flow.check = [](const Values& killed, const Values& after) {
    EXPECT_LE(Int(killed, "totalCoins"), 90);
    EXPECT_LE(Int(after, "totalCoins"), 90) << "no absence is paid twice";
  };
  flow.done = [](const Values& v) { EXPECT_EQ(Int(v, "totalCoins"), 90); };
  Sweep(flow);
}

// The built-in player ends the first level with some coins collected; the level-end video pays twice
// that. An unstopped run tells how many.
TEST(KillSweepTest, TheLevelEndBonusForAVideo) {
  Flow flow;
  flow.args = {"--seed", "1"};
  flow.replay = Line(0, R"("do": "ads", "fill": true, "outcome": "close")") +
                Line(0, R"("do": "autoplay", "on": true)") + Line(16.7, R"("do": "autoplay", "on": false)") +
                Tap(17.5, "Canvas/HUD/GameOver/ContinuePanel/BonusCoins") + Line(24.0, R"("do": "app_quit")");
  const int paid = Int(KilledRun(flow, kMaxCommits + 1).left, "totalCoins");
  ASSERT_TRUE(paid > 0 && paid % 3 == 0) << paid << ": the level's coins and twice them again";
  flow.begun = [](const Values& v) { return Int(v, "HighScore") > 0; };  // the level has ended
  flow.check = [paid](const Values& killed, const Values& after) {
    const int coins = Int(killed, "totalCoins");
    EXPECT_TRUE(coins <= paid / 3 || coins == paid) << coins << " of " << paid;
    EXPECT_EQ(Int(after, "totalCoins"), coins) << "the start after it pays nothing again";
  };
  flow.done = [paid](const Values& v) { EXPECT_EQ(Int(v, "totalCoins"), paid); };
  Sweep(flow);
}

}  // namespace
}  // namespace zamborra
