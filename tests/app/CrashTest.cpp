/*
 * Kills the game repeatedly on one data folder and checks after each kill that the SQLite store is
 * intact and that no progress value has dropped. The values are read straight from the database
 * between runs, and the highest seen for each key is the bound for the next. A last run, left to
 * finish, then shows that the game itself loads them.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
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

// The kill moments come from a fixed seed, so a failure repeats; ZAMBORRA_CRASH_SEED draws others.
unsigned MomentSeed() {
  const char* text = std::getenv("ZAMBORRA_CRASH_SEED");
  // An empty variable counts as unset, and text that does not start with a number gives seed 0.
  return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 20270102u;
}

TEST(CrashTest, KillsAtRandomMomentsNeverDamageTheStoreNorTakeProgressBack) {
  TempDir dir;
  const unsigned seed = MomentSeed();
  SCOPED_TRACE("moments drawn with seed " + std::to_string(seed) + " (ZAMBORRA_CRASH_SEED)");
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> moment(150, 1500);  // ms: start-up, menus and play
  std::map<std::string, int> best;
  const std::string store = (dir / "preferences.sqlite").string();
  for (int run = 1; run <= 30; ++run) {
    RunZamborraKilledAfter(
        {"--headless", "--autoplay", "--seed", std::to_string(run), "--data-dir", dir.path().string()},
        moment(random));
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing store fails here instead of passing as a new, empty
    // one.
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
      // A missing row counts as 0, which passes only while the key has never been seen above 0: a
      // Level of 3 followed by no row fails, as 0 is below 3.
      const int value = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_int(read, 0) : 0;
      sqlite3_reset(read);
      EXPECT_GE(value, best[key]) << key << " went back after run " << run;
      if (value > best[key]) best[key] = value;
    }
    // The statement has to be finalized first, or sqlite3_close returns SQLITE_BUSY and the
    // connection stays open into the next run.
    sqlite3_finalize(read);
    sqlite3_close(db);
  }
  // How far the killed runs got depends on the machine's speed; what they kept must all come back.
  const auto after =
      RunZamborra({"--headless", "--frames", "2", "--data-dir", dir.path().string(), "--dump-state"});
  ASSERT_EQ(after.exitCode, 0) << after.err;
  const auto& prefs = after.LastSnapshot()["prefs"];
  for (const auto& [key, value] : best)
    EXPECT_GE(prefs.value(key, 0), value) << key << " read back after the kills";
}

}  // namespace
}  // namespace zamborra::testing
