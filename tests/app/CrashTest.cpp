/*
 * Starts the game thirty times on one data folder, kills each run after a random delay and then
 * opens the preference store directly with SQLite. The database must pass its integrity check, and
 * no progress value may be lower than the highest seen after an earlier run. Since the folder is
 * shared, progress builds up from run to run.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <random>
#include <string>

#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

// What a SIGKILL must never take from the player.
constexpr const char* kProgress[] = {"totalCoins",           "Level",           "HighScore",
                                     "BulletsPerSecUpgrade", "FireRateUpgrade", "CoinsUpgrade",
                                     "OfflineUpgrade"};

TEST(CrashTest, KillsAtRandomMomentsNeverDamageTheStoreNorTakeProgressBack) {
  TempDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("moments drawn with seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> moment(150, 1500);  // ms: start-up, menus and play
  std::map<std::string, int> best;
  const std::string store = (dir / "preferences.sqlite").string();
  for (int run = 1; run <= 30; ++run) {
    RunZamborraKilledAfter(
        {"--headless", "--autoplay", "--seed", std::to_string(run), "--data-dir", dir.path().string()},
        moment(random));
    // Without the create flag a missing store fails the open instead of becoming a new empty one;
    // write access lets SQLite roll back a journal left by the kill.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK)
        << "run " << run;
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") << "run " << run;
    sqlite3_finalize(check);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &read, nullptr);
    for (const char* key : kProgress) {
      sqlite3_bind_text(read, 1, key, -1, SQLITE_STATIC);
      // A missing key reads as 0, so one that vanishes after holding progress fails the check
      // below.
      const int value = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_int(read, 0) : 0;
      sqlite3_reset(read);
      EXPECT_GE(value, best[key]) << key << " went back after run " << run;
      if (value > best[key]) best[key] = value;
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
  }
  EXPECT_GT(best["Level"], 0) << "the runs played far enough to win levels";
}

}  // namespace
}  // namespace zamborra::testing
