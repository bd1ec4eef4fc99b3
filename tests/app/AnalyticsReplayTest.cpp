#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

using nlohmann::json;

// The built-in player plays three levels of a fresh install (the first is won, the next two are lost at
// this seed, the last before it has collected a coin) and stops on the main menu; quitting exports the
// session.
TEST(AnalyticsReplayTest, AThreeLevelSessionExportsItsEventsInOrder) {
  TempDir dir;
  const std::string replay = dir.Write("three.jsonl", R"({"t": 0, "do": "autoplay", "on": true}
{"t": 68, "do": "autoplay", "on": false}
{"t": 70, "do": "app_quit"}
)")
                                 .string();
  const auto run = RunZamborra({"--headless", "--seed", "5", "--data-dir", (dir / "data").string(),
                                "--replay", replay, "--dump-state"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<json> events;
  std::ifstream in(dir / "data" / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));

  std::vector<std::string> shape;
  std::vector<std::string> challenges;
  int coins = 0;
  for (const json& e : events) {
    const std::string category = e["category"];
    if (category == "progression") {
      std::string s =
          "progression " + e["status"].get<std::string>() + " " + e["progression01"].get<std::string>();
      if (e.contains("progression02")) s += " " + e["progression02"].get<std::string>();
      if (e.contains("score")) {
        EXPECT_GT(e["score"].get<int>(), 0) << e.dump();
      }
      shape.push_back(s);
    } else if (category == "design") {
      challenges.push_back(e["eventId"]);
    } else {
      ASSERT_EQ(category, "resource") << e.dump();
      shape.push_back("resource " + e["flow"].get<std::string>() + " " + e["currency"].get<std::string>() +
                      " " + e["itemType"].get<std::string>() + " " + e["itemId"].get<std::string>());
      coins += e["amount"].get<int>();
    }
  }
  EXPECT_EQ(shape, (std::vector<std::string>{
                       "progression Start Level0",
                       "progression Complete Level 0",
                       "resource Source Coins Collect Gameplay",
                       "progression Start Level1",
                       "progression Fail Level 1",
                       "resource Source Coins Collect Gameplay",
                       "progression Start Level1",
                       "progression Fail Level 1",
                   }));
  // Design events are the daily challenges' fates, whatever this session's set completes.
  for (const std::string& id : challenges) EXPECT_EQ(id.rfind("challenge:", 0), 0u) << id;
  ASSERT_FALSE(events.empty());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i]["session"], events[0]["session"]);
    EXPECT_EQ(events[i]["sequence"], i + 1);
    if (i > 0) {
      EXPECT_LE(events[i - 1]["time"].get<std::string>(), events[i]["time"].get<std::string>());
    }
  }
  // Every coin of the session was collected in play and reported.
  const json& s = run.LastSnapshot();
  EXPECT_EQ(coins, s["prefs"]["totalCoins"].get<int>());
  EXPECT_GT(coins, 0);
  EXPECT_EQ(s["analytics"]["queued"], 0) << "exported on quit";
  EXPECT_EQ(s["analytics"]["events"].size(), events.size());
}

}  // namespace
}  // namespace zamborra::testing
