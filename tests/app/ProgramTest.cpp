/*
 * Starts the game as a separate program and judges it from outside: by its exit code, the text it
 * prints, the JSON snapshots of its state and the files it leaves in its data folder. Runs that
 * play get a temporary data folder, so saved data passes from one run to another only where a test
 * starts the game twice on the same folder. Input comes from replay files with one timed JSON
 * action per line. The checks that need a special mount report through an optional string: no
 * value means the machine allows no such mount, an empty string means success, and other text is
 * the failure.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/OwnMounts.h"
#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

using nlohmann::json;

TEST(ProgramTest, FreshInstallRunsHeadlessAndShowsItsFirstKeys) {
  TempDir data;
  const auto run =
      RunZamborra({"--headless", "--frames", "200", "--data-dir", data.path().string(), "--dump-state"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The snapshot is const here, and indexing a const nlohmann json object with a key it lacks is
  // undefined, not null. The keys read below must therefore really be in the snapshot of a new
  // install.
  const json& s = run.LastSnapshot();
  EXPECT_EQ(s["frame"], 200);
  EXPECT_EQ(s["prefs"]["totalCoins"], 0);
  EXPECT_EQ(s["prefs"]["totalDiamonds"], 0);
  EXPECT_EQ(s["game"]["currLvlIndex"], 0);
  EXPECT_EQ(s["game"]["currentState"], "Menu");
  EXPECT_GT(s["game"]["targetsLeft"].get<int>(), 0);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "preferences.sqlite"));
}

// Plays into a level, then starts again on the same folder without a replay. The second run lasts
// two frames, so it ends before the game scene opens and shows the preferences as they were
// loaded.
TEST(ProgramTest, SavedDataOutlivesTheRun) {
  TempDir data;
  const std::string replay = (data / "play.jsonl").string();
  data.Write("play.jsonl",
             R"({"t": 2.5, "do": "pointer_down", "x": 540, "y": 1000}
{"t": 2.6, "do": "pointer_up"}
)");
  // The game scene opens once the publisher SDK has started (about a second).
  auto first = RunZamborra({"--headless", "--frames", "180", "--data-dir", data.path().string(), "--replay",
                            replay, "--dump-state"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Proves that the tap at 2.5 s did start a level, so the comparison below is about a store that
  // has seen play.
  EXPECT_EQ(first.LastSnapshot()["game"]["currentState"], "Playing");
  auto second =
      RunZamborra({"--headless", "--frames", "2", "--data-dir", data.path().string(), "--dump-state"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // The whole section is compared, time stamps included: a second start that gave a stamp a new
  // value would fail here.
  EXPECT_EQ(second.LastSnapshot()["prefs"], first.LastSnapshot()["prefs"]);
}

// The keys written from the wall clock differ between runs by nature.
json WithoutWallClock(json snapshot) {
  // The snapshot is taken by value, so only a copy loses keys. Keys are case-sensitive, which is
  // why StartTime and startTime both stand in the list; erasing a key that is absent does nothing.
  for (const char* key : {"StartTime", "EndTime", "startTime", "currTime", "latestTimeSeen"})
    snapshot["prefs"].erase(key);
  // The offline section shows the same stamps as they stand in memory.
  if (snapshot["offline"].is_object())
    for (const char* key : {"startTime", "endTime"}) snapshot["offline"].erase(key);
  // Analytics events carry the run's own session id and their UTC time.
  if (snapshot["analytics"].is_object())
    for (auto& event : snapshot["analytics"]["events"])
      for (const char* key : {"session", "time"}) event.erase(key);
  // Erasing by key throws on a json value that is not an object, so this section, like the two
  // above, is checked first. The prefs section has no such check and must be an object in each
  // snapshot passed in.
  if (snapshot["challenges"].is_object()) snapshot["challenges"].erase("countDown");
  return snapshot;
}

TEST(ProgramTest, SameReplayAndSeedGiveTheSameSnapshots) {
  TempDir dir;
  // The main menu takes a tap 1.3 s after the game scene opens (about 2.3 s in); the dump at 4.0 comes
  // before a paused level resumes by itself, 1 s after the return from the background.
  const std::string replay = dir.Write("bug.jsonl", R"({"t": 0.1, "do": "dump"}
{"t": 2.5, "do": "pointer_down", "x": 540, "y": 1000}
{"t": 3.0, "do": "pointer_move", "x": 200, "y": 1000}
{"t": 3.5, "do": "dump"}
{"t": 3.6, "do": "app_pause"}
{"t": 3.6, "do": "clock_advance", "seconds": 3600}
{"t": 3.8, "do": "app_resume"}
{"t": 3.9, "do": "pointer_up"}
{"t": 4.0, "do": "dump"}
)")
                                 .string();
  // Each name gets its own data folder, so both runs begin as new installs. On a shared folder the
  // second would load what the first saved and could differ for that reason alone.
  auto runOnce = [&](const std::string& name) {
    return RunZamborra({"--headless", "--seed", "42", "--data-dir", (dir / name).string(), "--replay", replay,
                        "--dump-state"});
  };
  const auto a = runOnce("a");
  const auto b = runOnce("b");
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  ASSERT_EQ(a.snapshots.size(), 4u) << "three dumps and the one at the end";
  // The loop below indexes both lists by the length of the first, so the lengths must match before
  // it runs.
  ASSERT_EQ(a.snapshots.size(), b.snapshots.size());
  for (std::size_t i = 0; i < a.snapshots.size(); ++i)
    EXPECT_EQ(WithoutWallClock(a.snapshots[i]), WithoutWallClock(b.snapshots[i])) << "snapshot " << i;
  // Index 2 is the dump at 4.0 s, after those at 0.1 and 3.5. The return came at 3.8, only 0.2 s
  // earlier, so the level is still paused.
  EXPECT_EQ(a.snapshots[2]["game"]["currentState"], "Paused");
}

TEST(ProgramTest, FailuresExitNonZeroWithAMessageNamingTheCause) {
  TempDir dir;
  const std::string badReplay =
      dir.Write("bad.jsonl", "{\"t\": 0, \"do\": \"dump\"}\n{\"t\": 1, \"do\": \n").string();
  const std::string tapReplay = dir.Write("tap.jsonl", R"({"t": 1.5, "do": "tap", "path": "GameManager"}
)")
                                    .string();
  const std::string noObject = dir.Write("tap2.jsonl", R"({"t": 1.5, "do": "tap", "path": "Canvas/Nowhere"}
)")
                                   .string();
  // This folder exists and holds one scene file, unlike no-assets, so the error has to name the
  // file that is missing and not the folder alone.
  std::filesystem::create_directories(dir / "half-assets" / "scenes");
  dir.Write("half-assets/scenes/startup.json", "{}");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--headless", "--replay", badReplay}, "bad.jsonl:line 2"},
      {{"--headless", "--replay", tapReplay}, "no rectangle"},
      {{"--headless", "--replay", noObject}, "no object at \"Canvas/Nowhere\""},
      {{"--headless", "--replay", (dir / "missing.jsonl").string()}, "missing.jsonl"},
      {{"--headless", "--assets", (dir / "no-assets").string(), "--frames", "5"}, "no-assets"},
      {{"--headless", "--assets", (dir / "half-assets").string()},
       "half-assets: not a complete assets folder, scenes/game.json is missing"},
      {{"--bogus"}, "unknown option"},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    args.insert(args.end(), {"--data-dir", (dir / "data").string()});
    const auto run = RunZamborra(args);
    EXPECT_NE(run.exitCode, 0) << c.message;
    // A crash would also give a non-zero exit code; the text shows that the run failed for the
    // expected cause.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// The analytics queue and the game-services store belong to outside services: one that cannot be used
// is said once in the log and the game plays on without it.
TEST(ProgramTest, AnAnalyticsOrServicesStoreThatCannotOpenIsSaidOnceAndTheGamePlaysOn) {
  for (const char* store : {"analytics.sqlite", "game-services.sqlite"}) {
    TempDir data;
    // A normal first run fills the data folder, so that in the cases below only the store under
    // test is out of order.
    const auto first = RunZamborra({"--headless", "--frames", "2", "--data-dir", data.path().string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::filesystem::path file = data / store;
    // The links in the cases below point at this file. Its text is checked after them to show that
    // the game did not write through a link.
    const std::filesystem::path victim = data / "precious.txt";
    std::ofstream(victim) << "precious";
    sqlite3* holder = nullptr;
    const struct {
      const char* what;
      std::function<void()> make;
      const char* said;
    } cases[] = {
        {"a folder", [&] { std::filesystem::create_directories(file); }, "is a folder"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "is a named pipe"},
        {"a link", [&] { std::filesystem::create_symlink(victim, file); }, "is a symbolic link"},
        {"a journal that is a link",
         [&] { std::filesystem::create_symlink(victim, data / (std::string(store) + "-wal")); },
         "is a symbolic link"},
        {"locked by another program",
         [&] {
           ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
           ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                                  nullptr),
                     SQLITE_OK);
         },
         "locked"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(store) + " is " + c.what);
      // Clears what the first run or the previous case left, side files included. For a link,
      // remove_all deletes the link itself and leaves its target alone.
      for (const char* part : {"", "-wal", "-shm"})
        std::filesystem::remove_all(data / (store + std::string(part)));
      // An ASSERT inside one of these lambdas returns from the lambda only: the failure is
      // recorded, but the loop goes on and the game is still run.
      c.make();
      const auto run = RunZamborra({"--headless", "--frames", "30", "--data-dir", data.path().string()});
      EXPECT_EQ(run.exitCode, 0) << run.err;
      std::istringstream lines(run.err);
      int told = 0;
      // Adds 1 for each line of the log that names the store, so a message repeated on a later
      // frame would make the count exceed 1.
      for (std::string line; std::getline(lines, line);) told += line.find(store) != std::string::npos;
      EXPECT_EQ(told, 1) << run.err;
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("playing on"), std::string::npos) << run.err;
      // Only the locked case opens the holder; for the others it is null, which sqlite3_close
      // accepts as a no-op. Setting it back to null keeps a later case from closing it twice.
      sqlite3_close(holder);
      holder = nullptr;
    }
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    // A store that is there but read-only.
    ASSERT_EQ(RunZamborra({"--headless", "--frames", "2", "--data-dir", data.path().string()}).exitCode, 0);
    const auto readOnly = OwnMounts::OnReadOnly(file, [&]() -> std::string {
      const auto run = RunZamborra({"--headless", "--frames", "30", "--data-dir", data.path().string()});
      if (run.exitCode != 0) return "the game stopped: " + run.err;
      if (run.err.find("read-only") == std::string::npos || run.err.find("playing on") == std::string::npos)
        return "not said: " + run.err;
      return "";
    });
    // Without such a mount only this last step is passed over; the cases above still count.
    if (readOnly) {
      EXPECT_EQ(*readOnly, "") << store;
    }
  }
}

// A disk with a few kilobytes free: too little for the store's journal (the smaller size) or for the
// analytics queue (the larger). The game starts, plays and says that progress is not saved.
TEST(ProgramTest, ANearlyFullDiskStillStartsAndPlays) {
  // The sizes are in kilobytes and become 24576 and 81920 bytes. Data and cache folders both lie
  // on the small disk, so they compete for the same space.
  for (const std::size_t kilobytes : {24, 80}) {
    SCOPED_TRACE(std::to_string(kilobytes) + " KB");
    TempDir disk;
    const auto failed = OwnMounts::OnSmallDisk(disk.path(), kilobytes * 1024, [&]() -> std::string {
      const auto run = RunZamborra({"--headless", "--frames", "240", "--data-dir", (disk / "data").string(),
                                    "--cache-dir", (disk / "cache").string(), "--dump-state"});
      if (run.exitCode != 0) return "the game stopped: " + run.err;
      if (run.LastSnapshot()["frame"] != 240) return "it did not play on";
      if (run.err.find("playing on") == std::string::npos) return "nothing said: " + run.err;
      return "";
    });
    // GTEST_SKIP returns from the whole test, so the other size is not tried either.
    if (!failed) GTEST_SKIP() << "this machine lets no test mount a small disk";
    EXPECT_EQ(*failed, "");
  }
}

// Ctrl-C, a shutdown and a closed terminal each end the game as its own quit does: a clean exit with
// the snapshot of the frame it stopped at and the store closed.
TEST(ProgramTest, StopSignalsEndTheGameCleanly) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir data;
    const auto run = RunZamborraSignalledAfter(
        {"--headless", "--frames", "100000000", "--data-dir", data.path().string(), "--dump-state"}, 1500,
        signal);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The frame limit is far out of reach, so a lower count together with exit code 0 shows that
    // the signal ended the run and that the game handled it; a signal's default action would not
    // give 0.
    EXPECT_LT(run.LastSnapshot()["frame"].get<long long>(), 100000000);
    // SQLite removes its -wal file when the last connection closes properly, so one with content
    // means the close did not happen. A missing or empty file passes, and the existence check
    // comes first because file_size throws on a missing file.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "preferences.sqlite-wal") &&
                 std::filesystem::file_size(data.path() / "preferences.sqlite-wal") > 0)
        << "the store was not closed";
  }
}

TEST(ProgramTest, WithoutADisplayAWindowIsRefusedUnlessAnInvisibleDriverWasAskedFor) {
  // Without the refusal the first two would run unseen until their last frame, holding the saved data.
  const std::optional<std::string> none;
  // An empty optional stands for a variable that is not set. The second row has DISPLAY set and
  // still expects the refusal, so the variable alone must not count as a display. SDL_VIDEODRIVER
  // has to stay third in each row, because the loop reads it by position.
  const struct {
    std::vector<EnvSetting> env;
    bool runs;
  } cases[] = {
      {{{"DISPLAY", none}, {"WAYLAND_DISPLAY", none}, {"SDL_VIDEODRIVER", none}}, false},
      {{{"DISPLAY", ":65000"}, {"WAYLAND_DISPLAY", none}, {"SDL_VIDEODRIVER", none}}, false},
      {{{"DISPLAY", none}, {"WAYLAND_DISPLAY", none}, {"SDL_VIDEODRIVER", "offscreen"}}, true},
      {{{"DISPLAY", none}, {"WAYLAND_DISPLAY", none}, {"SDL_VIDEODRIVER", "dummy"}}, true},
  };
  for (const auto& c : cases) {
    TempDir data;
    auto env = c.env;
    for (EnvSetting& e : WindowRunSettings()) env.push_back(std::move(e));
    const auto run = RunZamborra({"--frames", "5", "--mute", "--data-dir", data.path().string()}, env);
    const std::string driver = c.env[2].value.value_or("none asked for");
    if (c.runs) {
      EXPECT_EQ(run.exitCode, 0) << driver << ": " << run.err;
    } else {
      // The exact code is checked, not just non-zero, so that a crash or another start-up error
      // does not pass for the refusal.
      EXPECT_EQ(run.exitCode, 3) << c.env[0].value.value_or("no DISPLAY");
      EXPECT_NE(run.err.find("zamborra: no display; run with --headless"), std::string::npos) << run.err;
    }
  }
}

TEST(ProgramTest, HelpAndVersion) {
  const auto help = RunZamborra({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--replay FILE"), std::string::npos);
  const auto version = RunZamborra({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // With a start position of 0, rfind can match only at the very beginning, so this tests for a
  // prefix.
  EXPECT_EQ(version.out.rfind("zamborra ", 0), 0u);
}

}  // namespace
}  // namespace zamborra::testing
