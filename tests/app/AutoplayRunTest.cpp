#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AutoPlayer.h"
#include "support/ZamborraBinary.h"

namespace zamborra {
namespace {

using testing::RunZamborra;
using testing::TempDir;

// A fresh game played by the built-in player for three levels' worth of frames, seen from outside.
TEST(AutoplayRunTest, AFreshGamePlaysThroughLevelsAndKeepsWhatItEarned) {
  TempDir dir;
  const int frames = 3 * 60 * 60;
  auto run = RunZamborra({"--headless", "--autoplay", "--seed", "5", "--frames", std::to_string(frames),
                          "--data-dir", dir.path().string(), "--dump-state"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto& s = run.LastSnapshot();
  const auto& prefs = s["prefs"];
  ASSERT_TRUE(prefs.contains("Level")) << s.dump();
  EXPECT_GE(prefs["Level"].get<int>(), 1) << s["game"].dump();
  EXPECT_GT(prefs["totalCoins"].get<int>(), 0);
  EXPECT_EQ(prefs["totalCoins"], s["game"]["totalCoins"]);
  ASSERT_TRUE(prefs.contains("HighScore"));
  EXPECT_GT(prefs["HighScore"].get<int>(), 0);

  // Pools grow only when the field needs more than they started with.
  const auto& pools = s["field"]["pools"];
  for (const auto& [name, start] :
       {std::pair<const char*, int>{"bullets", 100}, {"coins", 20}, {"labels", 20}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(pools.contains(name)) << pools.dump();
    const auto& p = pools[name];
    EXPECT_EQ(p["size"].get<int>(), std::max(start, p["mostInUse"].get<int>()));
  }
  // The first levels never hold more than the 15 balls the pool starts with.
  EXPECT_EQ(pools["targets"]["size"].get<int>(), 15);
}

// The same seed and inputs give the same game.
TEST(AutoplayRunTest, ASeededRunIsRepeatable) {
  TempDir a, b;
  const std::vector<std::string> common = {"--headless", "--autoplay", "--seed",      "9",
                                           "--frames",   "1800",       "--dump-state"};
  auto args = [&](const TempDir& d) {
    auto v = common;
    v.push_back("--data-dir");
    v.push_back(d.path().string());
    return v;
  };
  auto first = RunZamborra(args(a));
  auto second = RunZamborra(args(b));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.LastSnapshot()["game"], second.LastSnapshot()["game"]);
  EXPECT_EQ(first.LastSnapshot()["field"], second.LastSnapshot()["field"]);
}

// The built-in player's choice: away from where a ball comes down, under a ball it can shoot.
TEST(AutoPlayerTest, StepsAwayFromAFallingBallAndUnderOneItCanShoot) {
  AutoPlayer::Field f;
  f.left = -5.0f;
  f.right = 5.0f;
  f.tankX = 0.0f;
  f.tankTop = -3.0f;
  f.gravity = -60.0f;
  f.balls.push_back({{0.5f, -1.0f}, {0.0f, -5.0f}, 1.0f});  // about to land on the tank
  const float away = AutoPlayer::ChooseX(f);
  EXPECT_GT(std::abs(away - 0.5f), 2.5f);

  f.balls.clear();
  f.balls.push_back({{3.0f, 10.0f}, {0.0f, 8.0f}, 1.0f});  // high up, rising
  EXPECT_NEAR(AutoPlayer::ChooseX(f), 3.0f, 0.5f);
}

}  // namespace
}  // namespace zamborra
