/*
 * Checks that analytics events pass from the SDK through an SQLite queue into a JSON Lines export
 * without being lost, torn or written twice. A test gets a running game from Restart, adds events,
 * triggers an export directly or through pause and quit, and reads the exported file back. Queue
 * and export live in one temporary folder for the whole test, so a second Restart acts as the next
 * start of the same game and finds what the last one left. Other tests damage, block or replace
 * these files first, or kill the process while it runs.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/sdk/AnalyticsSdk.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/storage/StorageError.h>

#include "support/ZamborraBinary.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Sdk = AnalyticsSdk;

// A line that is not whole JSON makes parse throw, so reading the file already checks that no line
// in it is torn.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Restart destroys the current engine, so a reference it returned earlier must not be used after
// the next call.
class AnalyticsSdkTest : public ::testing::Test {
 protected:
  // A new run of the game with the queue opened; consent given unless told otherwise.
  Sdk& Restart(bool consent = true, const char* key = "test-key") {
    // The old run has to end before the new one is built: on its way out it still writes to the
    // same queue file that the new run opens.
    run_.reset();
    run_ = std::make_unique<Engine>();
    if (consent) PreferenceStore::Of(*run_).SetInt(PublisherSdk::kPrivacyKey, 1);
    Sdk& sdk = Sdk::Of(*run_);
    sdk.Open(queue(), exported());
    sdk.Initialize(key, "1.0");
    return sdk;
  }
  fs::path queue() const { return dir_ / "analytics.sqlite"; }
  // The events in the queue file, read through a connection of its own.
  int QueuedOnDisk() const {
    // Any failure counts as 0 events. The read-only open cannot create the file, so polling before
    // the worker has made the queue or its table just reads as "nothing yet".
    sqlite3* db = nullptr;
    int count = 0;
    if (sqlite3_open_v2(queue().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* read = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT count(*) FROM events", -1, &read, nullptr) == SQLITE_OK &&
          sqlite3_step(read) == SQLITE_ROW)
        count = sqlite3_column_int(read, 0);
      sqlite3_finalize(read);
    }
    // SQLite hands out a connection even when opening fails, so it is closed on both paths, and
    // only after its statement is finalized.
    sqlite3_close(db);
    return count;
  }
  fs::path exported() const { return dir_ / "analytics.jsonl"; }
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      if (e.path().filename().string().starts_with("analytics.sqlite.corrupt-")) found.push_back(e.path());
    return found;
  }

  zamborra::testing::TempDir dir_;  // outlives the run, which goes first
  std::unique_ptr<Engine> run_;
};

TEST_F(AnalyticsSdkTest, RecordsOnlyWithAGameKeyAndThePlayersConsent) {
  const struct {
    bool consent;
    const char* key;
    bool records;
  } cases[] = {{true, "key", true}, {false, "key", false}, {true, "", false}};
  for (const auto& c : cases) {
    Sdk& sdk = Restart(c.consent, c.key);
    sdk.AddDesignEvent("challenge:fail:PlayXTimes");
    EXPECT_EQ(sdk.QueueSize(), c.records ? 1u : 0u) << "consent " << c.consent << ", key '" << c.key << "'";
    EXPECT_EQ(sdk.Recording(), c.records);
    // Empties the queue, which outlives Restart; otherwise the event of the first case would still
    // be counted in the second, where 0 is expected.
    sdk.Export();
  }
  // Declining to have play recorded keeps it off.
  {
    Sdk& declined = Restart();
    // Changed after Initialize on purpose: the preference has to be looked up when an event is
    // added, not remembered from the start.
    PreferenceStore::Of(*run_).SetInt(PublisherSdk::kAnalyticsKey, 0);
    declined.AddDesignEvent("declined");
    EXPECT_EQ(declined.QueueSize(), 0u);
    EXPECT_FALSE(declined.Recording());
  }
  // Consent given later in the session counts from then on.
  Sdk& sdk = Restart(false);
  sdk.AddDesignEvent("before");
  PreferenceStore::Of(*run_).SetInt(PublisherSdk::kPrivacyKey, 1);
  sdk.AddDesignEvent("after");
  sdk.Export();
  const auto lines = ReadLines(exported());
  // One line comes from the recording case in the loop above and one is "after"; "before" was
  // added without consent and is not made up for later.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["eventId"], "after");
}

TEST_F(AnalyticsSdkTest, ExportWritesOneLinePerEventWithAFieldPerValue) {
  Sdk& sdk = Restart();
  sdk.AddProgressionEvent(Sdk::ProgressionStatus::Start, "Level0");
  sdk.AddProgressionEvent(Sdk::ProgressionStatus::Complete, "Level", "0", 120);
  sdk.AddResourceEvent(Sdk::FlowType::Sink, "Coins", 35, "Upgrade", "FirePower");
  sdk.AddDesignEvent("challenge:skipped:BulletHitCeiling");
  EXPECT_EQ(sdk.Export(), 4u);
  EXPECT_EQ(sdk.QueueSize(), 0u);

  const auto lines = ReadLines(exported());
  ASSERT_EQ(lines.size(), 4u);
  const std::string session = lines[0]["session"];
  EXPECT_EQ(session.size(), 32u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["session"], session);
    // Numbering starts at 1 in each session, so a gap in the export would show as a lost event.
    EXPECT_EQ(lines[i]["sequence"], i + 1);
    // UTC, to the millisecond: 2026-12-24T21:47:16.475Z
    const std::string time = lines[i]["time"];
    EXPECT_EQ(time.size(), 24u) << time;
    EXPECT_EQ(time.back(), 'Z');
  }
  // Comparing the whole object also catches a surplus field. The time cannot be predicted, so it
  // is copied from the line itself; both sides are dumped with sorted keys, so field order in the
  // file does not matter.
  EXPECT_EQ(lines[0].dump(),
            nlohmann::json::parse(R"({"session":")" + session + R"(","sequence":1,"time":)" +
                                  lines[0]["time"].dump() +
                                  R"(,"category":"progression","status":"Start","progression01":"Level0"})")
                .dump());
  EXPECT_EQ(lines[1]["status"], "Complete");
  EXPECT_EQ(lines[1]["progression02"], "0");
  EXPECT_EQ(lines[1]["score"], 120);
  // A value that was not given is left out of the line, not written as null or 0.
  EXPECT_FALSE(lines[0].contains("score"));
  EXPECT_EQ(lines[2]["category"], "resource");
  EXPECT_EQ(lines[2]["flow"], "Sink");
  EXPECT_EQ(lines[2]["currency"], "Coins");
  EXPECT_EQ(lines[2]["amount"], 35);
  EXPECT_EQ(lines[2]["itemType"], "Upgrade");
  EXPECT_EQ(lines[2]["itemId"], "FirePower");
  EXPECT_EQ(lines[3]["category"], "design");
  EXPECT_EQ(lines[3]["eventId"], "challenge:skipped:BulletHitCeiling");

  // A later export appends; a new run is a new session.
  Sdk& next = Restart();
  next.AddDesignEvent("again");
  next.Export();
  const auto all = ReadLines(exported());
  ASSERT_EQ(all.size(), 5u);
  EXPECT_NE(all[4]["session"], session);
  EXPECT_EQ(all[4]["sequence"], 1);
}

TEST_F(AnalyticsSdkTest, PauseAndQuitExport) {
  Sdk& sdk = Restart();
  sdk.AddDesignEvent("a");
  run_->SendApplicationPause(true);
  EXPECT_EQ(ReadLines(exported()).size(), 1u);
  run_->SendApplicationPause(false);
  sdk.AddDesignEvent("b");
  run_->SendApplicationQuit();
  // Two lines in total: the quit adds "b" and does not write "a" again.
  EXPECT_EQ(ReadLines(exported()).size(), 2u);
}

TEST_F(AnalyticsSdkTest, TheExportGoesThroughNoLinkNorPipeAndTheEventsWaitMeanwhile) {
  const fs::path victim = dir_ / "precious.txt";
  std::ofstream(victim) << "precious\n";
  const struct {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a link", [&] { fs::create_symlink(victim, exported()); }},
      {"a dangling link", [&] { fs::create_symlink(dir_ / "nowhere", exported()); }},
      // Nobody reads it: an export that opened it would wait for ever.
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(exported().c_str(), 0644), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sdk& sdk = Restart();
    // The obstacle is planted after the start and before the pause, so the export is the first to
    // meet it.
    c.plant();
    sdk.AddDesignEvent("kept");
    run_->SendApplicationPause(true);
    EXPECT_EQ(sdk.QueueSize(), 1u);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious\n");
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    // Removes the link or pipe itself, not what a link points to. With the path free, the event
    // that waited goes out on the next export.
    fs::remove(exported());
    EXPECT_EQ(sdk.Export(), 1u);
    // The next case can only create its link or pipe where no file exists.
    fs::remove(exported());
  }
}

TEST_F(AnalyticsSdkTest, AnExportCutShortLeavesNoTornLineForTheNextOne) {
  // The second line breaks off inside a key, as if the writer had stopped there. The export has to
  // drop that remnant and keep the whole line before it, which gives 2 lines with the new event.
  std::ofstream(exported()) << R"({"sequence":1})"
                            << "\n"
                            << R"({"sequence":2,"ti)";
  Sdk& sdk = Restart();
  sdk.AddDesignEvent("next");
  EXPECT_EQ(sdk.Export(), 1u);
  const auto lines = ReadLines(exported());  // every line is whole JSON
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["eventId"], "next");
}

TEST_F(AnalyticsSdkTest, AFullQueueDropsTheOldestAndCountsThem) {
  {
    Sdk& sdk = Restart();
    sdk.SetCapacity(3);
    // Five events into room for three: e1 and e2 go, e3 to e5 stay, and the count of 2 is kept for
    // the next run.
    for (int i = 1; i <= 5; ++i) sdk.AddDesignEvent("e" + std::to_string(i));
    run_.reset();  // written to the queue on the way out, not exported
  }
  Sdk& sdk = Restart();
  EXPECT_EQ(sdk.QueueSize(), 3u);
  EXPECT_EQ(sdk.Dropped(), 2);
  sdk.Export();
  const auto lines = ReadLines(exported());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["eventId"], "e3");
  EXPECT_EQ(lines[2]["eventId"], "e5");
}

TEST_F(AnalyticsSdkTest, AKilledGameKeepsTheEventsItsWorkerHasWritten) {
  // Forked before any Restart, so the parent holds no engine, worker thread or SQLite connection
  // at that moment; a fork carries over only the calling thread.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Sdk& sdk = Restart();
    for (int i = 0; i < 50; ++i) sdk.AddDesignEvent("kept");
    // Killed as soon as the worker has written the queue on its own (bounded if it never does).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // If the time runs out, the child is killed all the same and the count in the parent fails the
    // test instead of hanging it.
    while (QueuedOnDisk() < 50 && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(::getpid(), SIGKILL);  // no destructor, no export
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Makes sure the child died from a signal; a normal exit would have let destructors write the
  // queue and prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status));
  Sdk& sdk = Restart();
  EXPECT_EQ(sdk.QueueSize(), 50u);
}

TEST_F(AnalyticsSdkTest, ADamagedOrForeignQueueIsKeptAsideAndAFreshOneUsed) {
  auto garbage = [&] { std::ofstream(queue(), std::ios::binary) << std::string(4096, 'x'); };
  auto foreignTables = [&] {
    sqlite3* db = nullptr;
    sqlite3_open(queue().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE photos (id, blob)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  auto otherColumns = [&] {
    sqlite3* db = nullptr;
    sqlite3_open(queue().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE events (name, value)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  int kept = 0;
  for (const std::function<void()>& make :
       {std::function<void()>(garbage), std::function<void()>(foreignTables),
        std::function<void()>(otherColumns)}) {
    // The previous run must let go of the queue before its file is deleted and replaced.
    run_.reset();
    fs::remove(queue());
    make();
    Sdk& sdk = Restart();
    // One more file in each round, so a file set aside earlier is not overwritten by the next.
    EXPECT_EQ(SetAside().size(), static_cast<std::size_t>(++kept));
    sdk.AddDesignEvent("fresh");
    EXPECT_EQ(sdk.Export(), 1u);
  }
  // The kept file is as it was.
  std::ifstream first(SetAside().front(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(first), {}};
  // Directory order is unspecified, so the first file found may be the garbage or one of the two
  // databases.
  EXPECT_TRUE(bytes == std::string(4096, 'x') || bytes.starts_with("SQLite format 3"));
}

TEST_F(AnalyticsSdkTest, AQueuePathThatCannotBeUsedSaysSo) {
  // A plain file stands where the path needs a folder, so no queue can be created there and none
  // can be set aside; Open has to throw.
  std::ofstream(dir_ / "file") << "x";
  Engine run;
  EXPECT_THROW(Sdk::Of(run).Open(dir_ / "file" / "analytics.sqlite", exported()), StorageError);
}

}  // namespace
}  // namespace engine
