/*
 * Starts the game with replays, arguments and data folders it cannot use as they are, and checks
 * that it either carries on in a defined way or exits with a message naming the cause. Each test
 * prepares a temporary folder, runs the game headless and reads its exit code, its error output
 * and, where the game goes on, its last snapshot.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <engine/core/Engine.h>
#include <engine/storage/PreferenceStore.h>

#include "support/OwnMounts.h"
#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

TEST(HostileInputTest, ReplaysWithoutActionsPlayOneFrame) {
  TempDir dir;
  // An empty file and one of blank lines only; both passes use the same data folder, so the second
  // finds the store of the first.
  for (const char* text : {"", "\n   \n\t\n"}) {
    const auto replay = dir.Write("empty.jsonl", text).string();
    const auto run = RunZamborra(
        {"--headless", "--replay", replay, "--data-dir", (dir / "data").string(), "--dump-state"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.LastSnapshot()["frame"], 1);
  }
}

TEST(HostileInputTest, UnusableReplaysAndClockJumpsExitNonZeroNamingTheCause) {
  TempDir dir;
  std::filesystem::create_directories(dir / "folder.jsonl");
  // The first jump, about 190 years, is refused by itself, even though the second would take it
  // back.
  const auto farJump = dir.Write("jump.jsonl",
                                 "{\"t\": 0, \"do\": \"clock_advance\", \"seconds\": 6e9}\n{\"t\": 1, "
                                 "\"do\": \"clock_advance\", \"seconds\": -6e9}\n");
  const auto twoJumps = dir.Write("jumps.jsonl", R"({"t": 0, "do": "clock_advance", "seconds": 3e9}
{"t": 0, "do": "clock_advance", "seconds": 3e9}
)");
  // /dev/zero has neither a newline nor an end, so only a limit on the line length stops the
  // reading.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--replay", (dir / "folder.jsonl").string()}, "folder.jsonl: is a folder"},
      {{"--replay", "/dev/zero"}, "/dev/zero:line 1: longer than"},
      {{"--replay", farJump.string()}, "jump.jsonl:line 1: clock_advance"},
      {{"--replay", twoJumps.string()}, "jumps.jsonl:line 2: clock_advance"},
      {{"--clock-offset", "9.3e11"}, "--clock-offset"},
  };
  for (const auto& c : cases) {
    // A copy, because the cases are const and the common arguments are appended.
    auto args = c.args;
    args.insert(args.end(), {"--headless", "--frames", "5", "--data-dir", (dir / "data").string()});
    const auto run = RunZamborra(args);
    EXPECT_NE(run.exitCode, 0) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(HostileInputTest, ASecondCopyOnTheSameDataFolderSaysSoAndExits) {
  // Removing a lock file of earlier versions, while the first copy runs, lets no second one in.
  for (const bool removeLockFile : {false, true}) {
    SCOPED_TRACE(removeLockFile ? "lock file removed" : "as it is");
    TempDir dir;
    // Lives in the test's own process and keeps the store open until the end of the pass, so the
    // game meets a folder in use.
    engine::Engine first;  // the running copy
    engine::PreferenceStore::Of(first).Open(dir / "preferences.sqlite");
    engine::PreferenceStore::Of(first).SetInt("totalCoins", 221);
    // Does nothing, and does not throw, when there is no such file.
    if (removeLockFile) std::filesystem::remove(dir / "preferences.sqlite.lock");
    const auto run = RunZamborra({"--headless", "--frames", "5", "--data-dir", dir.path().string()});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.err.find("already running"), std::string::npos) << run.err;
    // The refused start has left the first copy's value alone.
    EXPECT_EQ(engine::PreferenceStore::Of(first).GetInt("totalCoins"), 221);
  }
}

TEST(HostileInputTest, ASettingsFileThatIsAPipeStopsTheStartWithItsNameInsteadOfWaiting) {
  TempDir dir;
  // A plain open for reading would block on a pipe that nobody writes to, and the run would never
  // end.
  ASSERT_EQ(::mkfifo((dir / "settings.json").c_str(), 0644), 0);
  const auto run = RunZamborra({"--headless", "--frames", "5", "--data-dir", dir.path().string()});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("settings.json: not a settings file"), std::string::npos) << run.err;
}

TEST(HostileInputTest, AReadOnlyDataFolderIsNamedAsSuch) {
  TempDir dir;
  // A first run on the writable folder leaves its files there, so the second fails for the mount
  // and not for a missing store.
  ASSERT_EQ(RunZamborra({"--headless", "--frames", "2", "--data-dir", dir.path().string()}).exitCode, 0);
  // The callback reports by text: empty means passed, anything else is the failure. No value at
  // all means that the folder could not be mounted.
  const auto failed = OwnMounts::OnReadOnly(dir.path(), [&]() -> std::string {
    const auto run = RunZamborra({"--headless", "--frames", "2", "--data-dir", dir.path().string()});
    if (run.exitCode == 0) return "the game ran on a data folder it cannot save to";
    if (run.err.find("data folder " + dir.path().string() + " is read-only") == std::string::npos ||
        run.err.find("set aside") != std::string::npos)
      return "not said: " + run.err;
    return "";
  });
  // GTEST_SKIP returns from the test, so the line below only dereferences a result that exists.
  if (!failed) GTEST_SKIP() << "this machine lets no test mount a folder read-only";
  EXPECT_EQ(*failed, "");
}

TEST(HostileInputTest, StoreTextThatIsNotUtf8IsDumpedWithReplacementsAndItsKeyLogged) {
  TempDir dir;
  {
    engine::Engine earlier;
    engine::PreferenceStore::Of(earlier).Open(dir / "preferences.sqlite");
    // The bytes ff and fe never occur in UTF-8; each is replaced by one U+FFFD, hence two in the
    // dump.
    engine::PreferenceStore::Of(earlier).SetString("PlayerName", "Zo\xff\xfe");
  }
  const auto run =
      RunZamborra({"--headless", "--frames", "5", "--data-dir", dir.path().string(), "--dump-state"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.LastSnapshot()["prefs"]["PlayerName"], "Zo\uFFFD\uFFFD");
  EXPECT_NE(run.err.find("\"PlayerName\" holds text that is not UTF-8"), std::string::npos) << run.err;
}

TEST(HostileInputTest, APlainFileWhereTheCacheFolderGoesIsLoggedOnceAndTheGameRunsWithoutIt) {
  TempDir dir;
  // Takes the name of the cache folder, so no folder can be created there.
  dir.Write("cache", "not a folder");
  const auto run = RunZamborra({"--headless", "--frames", "120", "--data-dir", dir.path().string(),
                                "--screenshot", (dir / "shot.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto first = run.err.find("running without a cache");
  // Has to stop the test on failure: npos + 1 is 0, and the search below would start again from
  // the beginning.
  ASSERT_NE(first, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("running without a cache", first + 1), std::string::npos) << "logged once";
  EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

}  // namespace
}  // namespace zamborra::testing
