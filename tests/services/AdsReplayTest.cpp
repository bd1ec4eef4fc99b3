/*
 * Runs the whole program headless on a replay written to a temporary folder, then checks its exit
 * code, error text and dumped snapshots. One test follows the fill setting through to the game's
 * own flag, the other checks that a faulty replay is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

using nlohmann::json;

// The replay's "ads" action reaches the SDK stand-in in the real program; the snapshot shows the result.
TEST(AdsReplayTest, FillDecidesWhetherTheGameHearsOfAVideo) {
  // The fill is the one thing that differs between the two runs, so the availability flag in the
  // snapshot can only follow from it. The dump waits until 4.5 s, when the splash is over and the
  // SDK reports its ads ready.
  for (bool fill : {true, false}) {
    SCOPED_TRACE(fill);
    TempDir dir;
    const std::string replay = dir.Write("ads.jsonl", std::string(R"({"t": 0, "do": "ads", "fill": )") +
                                                          (fill ? "true" : "false") + R"(, "outcome": "close"}
{"t": 4.5, "do": "dump"}
)")
                                   .string();
    const auto run = RunZamborra({"--headless", "--data-dir", (dir / "data").string(), "--replay", replay});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(run.snapshots.empty());
    const json& s = run.snapshots.front();
    EXPECT_EQ(s["scene"], "Game");
    EXPECT_EQ(s["ads"]["sdkState"], "AdsReady");
    EXPECT_EQ(s["ads"]["fill"], fill);
    EXPECT_EQ(s["ads"]["rewardedAvailable"], fill);
    EXPECT_EQ(s["prefs"]["sdk_privacy_accepted"], 1) << "a replay answers the first-start questions";
    EXPECT_EQ(s["prefs"]["sdk_age_passed"], 1);
  }
}

TEST(AdsReplayTest, ABadAnswerStopsTheReplayBeforeItRuns) {
  TempDir dir;
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {R"({"t": 0, "do": "ads", "outcome": "maybe"})", "\"outcome\" must be"},
      {R"({"t": 0, "do": "ads", "fill": "yes"})", "\"fill\" must be true or false"},
  };
  for (const auto& c : cases) {
    const std::string replay =
        dir.Write("bad.jsonl", std::string("{\"t\": 0, \"do\": \"dump\"}\n") + c.line + "\n").string();
    const auto run = RunZamborra({"--headless", "--data-dir", (dir / "data").string(), "--replay", replay});
    EXPECT_NE(run.exitCode, 0) << c.line;
    EXPECT_NE(run.err.find("bad.jsonl:line 2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.snapshots.empty()) << "nothing ran";
  }
}

}  // namespace
}  // namespace zamborra::testing
