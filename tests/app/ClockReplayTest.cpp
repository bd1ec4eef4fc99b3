#include <gtest/gtest.h>

#include <string>

#include <engine/core/Engine.h>
#include <engine/storage/PreferenceStore.h>

#include "support/ZamborraBinary.h"

namespace zamborra {
namespace {

using testing::RunZamborra;
using testing::TempDir;

// Runs with the clock a day ahead and back again, as a player would set it to farm the offline coins
// and the daily challenges: a day is paid, and a new set given, once; the way back and the same day
// again pay nothing, and time counts again only past the latest moment the game has seen.
TEST(ClockReplayTest, ADayAheadAndBackAgainIsPaidOnceAndBringsOneNewSet) {
  TempDir dir;
  {
    engine::Engine seed;
    auto& prefs = engine::PreferenceStore::Of(seed);
    prefs.Open(dir / "preferences.sqlite");
    prefs.SetInt("Level", 7);
  }
  const std::string data = dir.path().string();
  const auto collect = dir.Write("collect.jsonl", R"({"t": 2.0, "do": "dump"}
{"t": 2.5, "do": "tap", "path": "Canvas/OfflineCoins/Panel/Collect"}
{"t": 4.0, "do": "app_quit"}
)");
  const auto run = [&](int offsetSeconds) {
    auto r = RunZamborra({"--headless", "--data-dir", data, "--clock-offset", std::to_string(offsetSeconds),
                          "--replay", collect.string(), "--dump-state"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.snapshots.size(), 2u) << r.out;
    return r;
  };
  constexpr int kDay = 24 * 3600;
  const auto first = run(0);
  const std::string set = first.LastSnapshot()["prefs"]["0"];

  // 5 coins an hour x offline value 100 (x1) x level index 7 (x2), at most a day's worth.
  const struct {
    int offset;
    int earned;
    bool newSet;
    const char* what;
  } runs[] = {
      {kDay, 240, true, "a day ahead: a day's coins and a new set"},
      {0, 0, false, "back again: nothing"},
      {kDay, 0, false, "the same day again: nothing"},
      {kDay + 3 * 3600, 30, false, "three hours past the latest time seen"},
  };
  int coins = 0;
  std::string shownSet = set;
  for (const auto& r : runs) {
    SCOPED_TRACE(r.what);
    const auto result = run(r.offset);
    if (result.snapshots.size() != 2u) return;
    const auto& offered = result.snapshots[0];
    EXPECT_EQ(offered["offline"]["EarnedCoins"], r.earned);
    EXPECT_EQ(offered["offline"]["offerOpen"], r.earned >= 5);
    const auto& end = result.LastSnapshot();
    coins += r.earned;
    EXPECT_EQ(end["prefs"]["totalCoins"], coins);
    const std::string now = end["prefs"]["0"];
    EXPECT_EQ(now != shownSet, r.newSet) << now;
    shownSet = now;
  }
}

}  // namespace
}  // namespace zamborra
