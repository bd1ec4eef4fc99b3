#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/storage/PreferenceStore.h>

#include "support/ZamborraBinary.h"

// Every screen by the keyboard alone and by a controller alone: one walk through the menus each.
namespace zamborra {
namespace {

using nlohmann::json;
using testing::RunZamborra;
using testing::TempDir;

constexpr double kStep = 0.6;  // seconds from one press to the next

struct Walk {
  std::vector<json> snapshots;  // one after each step
  std::vector<std::string> steps;
};

// `steps` are key (or pad button) names, "wait" for a step without a press; each press is let go after
// 0.1 s and the game dumped just before the next step.
Walk RunWalk(const TempDir& dir, const std::string& name, bool pad, const std::string& steps) {
  {
    engine::Engine seed;
    auto& prefs = engine::PreferenceStore::Of(seed);
    prefs.Open(dir / name / "preferences.sqlite");
    prefs.SetInt("Level", 3);
    prefs.SetInt("totalCoins", 100000);
  }
  Walk walk;
  std::vector<json> actions = {{{"t", 0}, {"do", "ads"}, {"fill", true}, {"outcome", "close"}},
                               {{"t", 0}, {"do", "services"}, {"signin", true}}};
  if (pad) actions.push_back({{"t", 0.1}, {"do", "pad_connect"}});
  std::istringstream words(steps);
  double t = 2.5;
  for (std::string step; words >> step; t += kStep) {
    const char* field = pad ? "button" : "key";
    if (step != "wait") {
      actions.push_back({{"t", t}, {"do", pad ? "pad_down" : "key_down"}, {field, step}});
      actions.push_back({{"t", t + 0.1}, {"do", pad ? "pad_up" : "key_up"}, {field, step}});
    }
    actions.push_back({{"t", t + kStep - 0.05}, {"do", "dump"}});
    walk.steps.push_back(step);
  }
  std::string text;
  for (const json& a : actions) text += a.dump() + "\n";
  const auto run = RunZamborra({"--headless", "--seed", "3", "--data-dir", (dir / name).string(), "--replay",
                                dir.Write(name + ".jsonl", text).string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  walk.snapshots = run.snapshots;
  EXPECT_EQ(walk.snapshots.size(), walk.steps.size());
  return walk;
}

// The walk bought a fire-power step (which completes a daily challenge), claimed that challenge, bought
// a set of wheels and a skyline, switched the sound off, and opened the leaderboard and the share sheet.
void ExpectTheWalkUsedEveryScreen(const Walk& walk) {
  ASSERT_FALSE(walk.snapshots.empty());
  bool leaderboard = false, share = false;
  for (const json& s : walk.snapshots) {
    leaderboard = leaderboard || !s["services"]["leaderboard"].is_null();
    share = share || (s["share"].is_object() && s["share"]["panelOpen"].get<bool>());
    EXPECT_EQ(s["game"]["currentState"], "Menu") << "a level started during the walk";
  }
  const json& end = walk.snapshots.back();
  SCOPED_TRACE(end.dump());
  EXPECT_EQ(end["upgrades"]["FirePower"]["value"], 110);
  EXPECT_TRUE(end["challenges"]["current"][1]["claimed"].get<bool>());
  EXPECT_EQ(end["customization"]["partsUnlocked"], 3);
  EXPECT_EQ(end["customization"]["unlockedSkylines"].size(), 2u);
  EXPECT_TRUE(end["audio"]["muted"].get<bool>());
  EXPECT_TRUE(leaderboard);
  EXPECT_TRUE(share);
  EXPECT_TRUE(end["controls"]["focus"].is_null()) << "the last Escape or B put the focus away";
}

// The keyboard walk opens the drawer's tabs with 1, 2 and 3.
TEST(MenusByKeysReplayTest, TheKeyboardAloneUsesEveryScreen) {
  TempDir dir;
  const Walk walk = RunWalk(dir, "keys", false,
                            "1 wait down up enter wait escape escape "                    // upgrades
                            "3 wait down up enter wait escape escape "                    // challenges
                            "2 wait down right wait enter wait "                          // wheels
                            "up up enter wait down right wait enter wait escape escape "  // skyline
                            "down down enter wait up left enter wait escape escape "      // sound off
                            "up enter wait escape escape "                                // leaderboard
                            "up right enter wait escape escape");                         // share
  ExpectTheWalkUsedEveryScreen(walk);
}

// The controller walk reaches the drawer's tabs with the d-pad.
TEST(MenusByKeysReplayTest, AControllerAloneUsesEveryScreen) {
  TempDir dir;
  const Walk walk = RunWalk(dir, "pad", true,
                            "up up a wait up up up a wait b b "           // upgrades
                            "up up right right a wait up up a wait b b "  // challenges
                            "up up right a wait up right wait a wait "    // wheels
                            "up up a wait down right wait a wait b b "    // skyline
                            "down down a wait up left a wait b b "        // sound off
                            "up a wait b b "                              // leaderboard
                            "up right a wait b b");                       // share
  ExpectTheWalkUsedEveryScreen(walk);
}

}  // namespace
}  // namespace zamborra
