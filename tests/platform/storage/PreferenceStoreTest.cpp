/*
 * Puts the SQLite-backed preference store through restarts, kills, damaged files, full disks and a
 * second copy of the game. The fixture gives each test an empty folder, and Restart ends the
 * running engine before it opens the store in a new one, so values read afterwards come from the
 * file. While a store is open its reads are answered from memory, and writes that the disk refuses
 * stay pending until a later write or retry. Several tests go round the store, with raw file
 * bytes, their own SQLite connections or forked processes, to see what is really on disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/storage/PreferenceStore.h>

#include "LogCapture.h"
#include "support/FullDisk.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary, so that the bytes can be compared exactly. A file that cannot be opened gives an empty
// result and no error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content, and the stream is closed before the function returns. The store must
// be stopped first when it has the same file open.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh folder per test and a fresh engine per "run" of the game.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zamborra-storage-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The store goes before its folder is deleted, while its file and journal are still in place.
    run_.reset();
    fs::remove_all(dir_);
  }

  // Starts a new run (the previous engine and its store are gone) and opens the store.
  PreferenceStore& Restart() {
    // Ends the old run first. Assigning the new engine directly would build it while the old one,
    // with its open store, was still alive.
    run_.reset();
    run_ = std::make_unique<Engine>();
    PreferenceStore& store = PreferenceStore::Of(*run_);
    store.Open(file());
    return store;
  }
  void Stop() { run_.reset(); }

  fs::path file() const { return dir_ / "prefs.db"; }
  // Finds whatever was moved out of the way at open, including a journal that was moved along with
  // its database. After sorting, a database comes before its own "-wal" file, because a name sorts
  // ahead of a longer name that begins with it; callers rely on this when they take the first
  // entry.
  std::vector<fs::path> SetAsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path dir_;
  // Null between Stop and the next Restart. A store reference from Restart must not be used after
  // either of them.
  std::unique_ptr<Engine> run_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestartWithTheirKind) {
  const std::vector<std::string> keys = {
      "totalCoins", "",        "0", "tank_body_2", "skyline_Neon City", "x'); DROP TABLE prefs; --",
      "ключ",       "a\"b\\c",
  };
  {
    PreferenceStore& store = Restart();
    // Eight keys get the values -3 to 4, so negative numbers, zero and positive numbers all pass
    // through the file.
    for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) - 3);
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetString("gamedata", R"({"playCount":1})");
    store.SetString("five", "5");
    // The length is given because the text holds a zero byte, and a plain literal would end there.
    store.SetString("embedded", std::string("a\0b", 3));
    // The same key is written first as a number and then as a text; the later kind must replace
    // the earlier one.
    store.SetInt("changed", 1);
    store.SetString("changed", "now text");
    store.SetInt("rewritten", 1);
    store.SetInt("rewritten", 2);
  }
  PreferenceStore& store = Restart();
  // The default of 99 lies outside -3 to 4, so a lost key cannot pass for a stored one.
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store.GetInt(keys[i], 99), static_cast<int>(i) - 3) << keys[i];
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetString("gamedata"), R"({"playCount":1})");
  EXPECT_EQ(store.GetString("embedded"), std::string("a\0b", 3));
  EXPECT_EQ(store.GetString("changed"), "now text");
  EXPECT_EQ(store.GetInt("rewritten"), 2);
  // A text is not an integer, however it reads, and the other way round: both give the default.
  EXPECT_EQ(store.GetInt("five", -1), -1);
  EXPECT_EQ(store.GetString("totalCoins", "none"), "none");
  EXPECT_EQ(store.GetInt("absent", 42), 42);
  EXPECT_EQ(store.GetString("absent", "dflt"), "dflt");
  EXPECT_FALSE(store.HasKey("absent"));
  // The six are min, gamedata, five, embedded, changed and rewritten. Keys set twice count once,
  // and asking for "absent" has not created it.
  EXPECT_EQ(store.All().size(), keys.size() + 6);
  EXPECT_EQ(std::get<std::string>(store.All().at("five")), "5");
}

TEST_F(PreferenceStoreTest, ValuesSetBeforeOpenAreKeptAndWritten) {
  {
    PreferenceStore& store = Restart();
    store.SetInt("Level", 4);
    store.SetInt("totalCoins", 10);
  }
  Stop();
  {
    // Built by hand because Restart would open the file at once, and here a value has to be set
    // before that.
    Engine engine;
    PreferenceStore& store = PreferenceStore::Of(engine);
    store.SetInt("totalCoins", 25);  // memory only until the file is open
    EXPECT_EQ(store.GetInt("totalCoins"), 25);
    store.Open(file());
    // The file holds 10 for this key, but the value set in memory is newer and wins. "Level" was
    // not set in this run and comes from the file.
    EXPECT_EQ(store.GetInt("totalCoins"), 25);
    EXPECT_EQ(store.GetInt("Level"), 4);
  }
  EXPECT_EQ(Restart().GetInt("totalCoins"), 25);
}

TEST_F(PreferenceStoreTest, AValueWrittenBeforeSigkillIsThereAfterRestart) {
  // The child reports through this pipe that its writes are done, so the parent does not kill it
  // too early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // No store is open in this process yet, which matters because an SQLite connection must not be
  // carried across a fork.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must not leave this block, or it would go on running the rest of the tests as a
  // second test process.
  if (child == 0) {
    ::close(ready[0]);
    Engine engine;
    PreferenceStore& store = PreferenceStore::Of(engine);
    store.Open(file());
    for (int i = 0; i < 200; ++i) store.SetInt("totalCoins", i);
    store.SetString("gamedata", R"({"playCount":3})");
    const char done = 1;
    if (::write(ready[1], &done, 1) != 1) ::_exit(2);
    for (;;) ::pause();  // killed here, the store still open
  }
  ::close(ready[1]);
  char done = 0;
  // The parent has closed its own write end, so if the child dies early the read returns 0 and the
  // test fails instead of waiting for good.
  ASSERT_EQ(::read(ready[0], &done, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Confirms that the signal ended the child, so no destructor had a chance to save anything.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  PreferenceStore& store = Restart();
  // The loop wrote 0 to 199, and the last of these must be in the file.
  EXPECT_EQ(store.GetInt("totalCoins", -1), 199);
  EXPECT_EQ(store.GetString("gamedata"), R"({"playCount":3})");
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsSetAsideAndAFreshStoreOpens) {
  // Each case leaves a file that the store cannot read as its own.
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"text", [](const fs::path& f) { WriteFile(f, "totalCoins=500\nLevel=12\n"); }},
      {"short garbage", [](const fs::path& f) { WriteFile(f, "\x01\x02\x03"); }},
      {"garbage with a journal beside it",
       [](const fs::path& f) {
         // Garbage in the database and in the file where SQLite looks for its write-ahead journal;
         // both must be kept.
         WriteFile(f, std::string(8192, '\x5a'));
         // Works on a copy of the path. The += operator appends the text without a separator,
         // giving "prefs.db-wal".
         WriteFile(fs::path(f) += "-wal", "not a journal");
       }},
      {"damaged pages",
       [](const fs::path& f) {
         {
           Engine engine;
           PreferenceStore& store = PreferenceStore::Of(engine);
           store.Open(f);
           // Enough rows to fill several pages, so that there is something to damage past the
           // first one.
           for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
         }
         std::string bytes = ReadFile(f);
         ASSERT_GT(bytes.size(), 3u * 4096);
         // The first 4096 bytes stay whole, so the file still has a good SQLite header and the
         // damage shows only further in. From there on one byte in seven is overwritten.
         for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\xff';
         WriteFile(f, bytes);
       }},
      {"another program's table",
       [](const fs::path& f) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
         // The table has the store's name but other columns.
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name, score); INSERT INTO prefs VALUES ('a', 1)",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       }},
      {"another program's tables",
       [](const fs::path& f) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
         // A healthy database that has no table called "prefs" at all.
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores (name, score); INSERT INTO scores VALUES ('a', 1)",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       }},
      {"another program's mark on a table like ours",
       [](const fs::path& f) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(
             sqlite3_exec(db,
                          "PRAGMA application_id = 1234; CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"
                          "INSERT INTO prefs VALUES ('totalCoins', 99)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stop();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(file());
    // A fatal assertion inside a make function returns only from that function, so the test has to
    // look for it here before going on.
    if (::testing::Test::HasFatalFailure()) return;
    // Taken before the store sees the file, so it can be compared with what is set aside later.
    const std::string badBytes = ReadFile(file());
    const fs::path journal = fs::path(file()) += "-wal";
    const std::string badJournal = fs::exists(journal) ? ReadFile(journal) : "";

    testing::LogCapture log;
    PreferenceStore& store = Restart();
    // Nothing is carried over from a file that is not the store's own, not even the readable
    // totalCoins of 99 in the last case.
    EXPECT_TRUE(store.All().empty());
    store.SetInt("totalCoins", 1);

    const auto kept = SetAsideFiles();
    ASSERT_FALSE(kept.empty());
    // The first entry is the database itself; its journal, if there was one, sorts after it and is
    // compared next.
    EXPECT_TRUE(ReadFile(kept.front()) == badBytes) << "the bad file is kept as it was";
    if (!badJournal.empty()) {
      EXPECT_TRUE(ReadFile(fs::path(kept.front()) += "-wal") == badJournal);
    }
    // The message must name both the path that was bad and the name the file was kept under, so
    // the old data can be found.
    EXPECT_NE(log.Find(Log::Level::Error, file().string(), kept.front().filename().string()), nullptr);

    // The fresh store is a real one.
    EXPECT_EQ(Restart().GetInt("totalCoins"), 1);
    // Opening the new file again must not set anything more aside.
    EXPECT_EQ(SetAsideFiles().size(), kept.size());
  }
}

TEST_F(PreferenceStoreTest, TwoBadFilesInTheSameSecondAreBothKept) {
  testing::LogCapture quiet;
  WriteFile(file(),
            "first bad file, long enough to be read as a header......................................!");
  Restart();
  // Stopped before the file is overwritten, so the second bad text does not land under an open
  // store.
  Stop();
  WriteFile(file(),
            "second bad file, long enough to be read as a header.....................................!");
  Restart();
  const auto kept = SetAsideFiles();
  // Both files are set aside in quick succession, so the second needs a name of its own or it
  // would replace the first.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_TRUE(ReadFile(kept[0]) != ReadFile(kept[1]));
}

TEST_F(PreferenceStoreTest, APathThatCannotBeOpenedThrowsNamingIt) {
  WriteFile(dir_ / "plainfile", "x");
  fs::create_directories(dir_ / "folder.db");
  // The first path uses an ordinary file as if it were a folder, and the second is a folder where
  // a file should be. Neither can become a database.
  for (const fs::path& path : {dir_ / "plainfile" / "sub" / "prefs.db", dir_ / "folder.db"}) {
    SCOPED_TRACE(path.string());
    Engine engine;
    PreferenceStore& store = PreferenceStore::Of(engine);
    store.SetInt("totalCoins", 3);
    try {
      store.Open(path);
      ADD_FAILURE() << "opened";
    } catch (const StorageError& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    // A failed Open leaves the store usable from memory, with what was set before.
    EXPECT_EQ(store.GetInt("totalCoins"), 3);
  }
  EXPECT_EQ(ReadFile(dir_ / "plainfile"), "x");
}

TEST_F(PreferenceStoreTest, TheJournalIsFoldedInTheBackgroundAndOnCheckpoint) {
  PreferenceStore& store = Restart();
  int most = 0;
  for (int i = 0; i < PreferenceStore::kCheckpointPages + 100; ++i) {
    store.SetInt("totalCoins", i);
    // The highest count is kept because the background worker may fold the journal while this loop
    // is still writing, so the count at the end proves nothing.
    most = std::max(most, store.JournalPages());
  }
  ASSERT_GE(most, PreferenceStore::kCheckpointPages);
  // Once the worker has copied the journal into the file, the next write starts it over.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int i = 0;
  while (store.JournalPages() >= PreferenceStore::kCheckpointPages &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    store.SetInt("totalCoins", ++i);
  }
  EXPECT_LT(store.JournalPages(), PreferenceStore::kCheckpointPages / 2);

  store.Checkpoint();
  // The store is still open, so the journal file exists, but the checkpoint has cut it down to
  // nothing.
  EXPECT_EQ(fs::file_size(fs::path(file()) += "-wal"), 0u);
  EXPECT_EQ(Restart().GetInt("totalCoins"), i);
}

TEST_F(PreferenceStoreTest, WritesRefusedByAFullDiskGoInOnceItTakesWritesAgain) {
  // Declared in the test body and so destroyed before TearDown runs; the store has to be stopped
  // by hand at the end for that reason.
  testing::FullDisk disk;
  testing::LogCapture log;
  {
    PreferenceStore& store = Restart();
    store.SetInt("Level", 2);
    store.SetInt("HighScore", 71);
    disk.full = true;
    store.SetInt("Level", 3);
    store.SetString("GameData", std::string(5000, 'g'));
    // Setting a value on a full disk does not throw. The refusal shows only in these two flags and
    // in the log.
    EXPECT_TRUE(store.HasPending());
    EXPECT_TRUE(store.EverFailed());
    EXPECT_EQ(store.GetInt("Level"), 3) << "the game reads on from memory";
    disk.full = false;
    store.SetInt("HighScore", 94);  // the next write takes the refused ones with it
    EXPECT_FALSE(store.HasPending());
    disk.full = true;
    // Refused like the others, but this time no further write follows to carry it along.
    store.SetInt("totalCoins", 118);
    disk.full = false;
    store.RetryPending();  // nothing else is written: the retry alone saves it
    EXPECT_FALSE(store.HasPending());
  }
  EXPECT_NE(log.Find(Log::Level::Error, "cannot save \"Level\""), nullptr);
  PreferenceStore& again = Restart();
  EXPECT_EQ(again.GetInt("Level"), 3);
  EXPECT_EQ(again.GetInt("HighScore"), 94);
  EXPECT_EQ(again.GetInt("totalCoins"), 118);
  EXPECT_EQ(again.GetString("GameData").size(), 5000u);
  // The mark belongs to one store object; a new run that saves normally starts without it.
  EXPECT_FALSE(again.EverFailed());
  Stop();  // before the disk stand-in goes
}

// A disk with no room for the journal or the file's mark: the store opens from what it holds, the game
// is told progress is not saved, and everything goes in once there is room; nothing is set aside.
TEST_F(PreferenceStoreTest, AStoreOnAFullDiskOpensFromWhatItHoldsAndSavesItAllOnceThereIsRoom) {
  // Three beginnings: a store with progress, no file at all, and a store whose file SQLite will
  // only read.
  enum class Start { WithProgress, Fresh, RefusingWrites };
  for (const Start start : {Start::WithProgress, Start::Fresh, Start::RefusingWrites}) {
    const bool fresh = start == Start::Fresh;
    SCOPED_TRACE(static_cast<int>(start));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (!fresh) {
      PreferenceStore& before = Restart();
      before.SetInt("totalCoins", 118);
      before.SetString("gamedata", R"({"playCount":3})");
      Stop();
    }
    if (start == Start::RefusingWrites) {
      // Set aside at open, its values carried into a fresh store that the full disk keeps from opening.
      std::string bytes = ReadFile(file());
      bytes[18] = 3;
      WriteFile(file(), bytes);
    }
    testing::FullDisk disk;
    // Set before Restart, so it is already the opening of the store that meets the full disk.
    disk.full = true;
    testing::LogCapture log;
    PreferenceStore& store = Restart();
    EXPECT_NE(log.Find(Log::Level::Error, "full", "playing on"), nullptr);
    EXPECT_EQ(store.GetInt("totalCoins"), fresh ? 0 : 118);
    // The values can be read although nothing can be written, also when the old file has just been
    // moved aside.
    EXPECT_EQ(store.GetString("gamedata"), fresh ? "" : R"({"playCount":3})");
    EXPECT_TRUE(store.EverFailed()) << "the save warning shows";
    store.SetInt("Level", 4);
    // A retry that fails must keep the values pending and not drop them.
    store.RetryPending();  // still no room
    EXPECT_TRUE(store.HasPending());
    disk.full = false;
    store.RetryPending();
    EXPECT_FALSE(store.HasPending());
    Stop();
    // A full disk alone is no reason to set a file aside; only the file that refuses writes is
    // moved.
    EXPECT_EQ(SetAsideFiles().size(), start == Start::RefusingWrites ? 1u : 0u);
    PreferenceStore& after = Restart();
    EXPECT_EQ(after.GetInt("Level"), 4);
    // The fresh store has no such key. Reading it earlier gave the default and must not have
    // stored it.
    EXPECT_EQ(after.GetInt("totalCoins", -1), fresh ? -1 : 118);
    Stop();  // before the disk stand-in goes
  }
}

TEST_F(PreferenceStoreTest, AStoreThatRefusesWritesIsSetAsideWithItsValuesCarriedOver) {
  Restart().SetInt("totalCoins", 118);
  Stop();
  std::string bytes = ReadFile(file());
  // SQLite's header takes 100 bytes, so byte 18 is sure to be there.
  ASSERT_GT(bytes.size(), 100u);
  bytes[18] = 3;  // the file format's write version: SQLite opens such a file read-only
  WriteFile(file(), bytes);
  testing::LogCapture log;
  PreferenceStore& store = Restart();
  // Unlike a damaged file, this one can still be read, so its values move into the new store.
  EXPECT_EQ(store.GetInt("totalCoins"), 118);
  store.SetInt("totalCoins", 120);
  // Changing over to a new file is not a failed save, and the write just before went through.
  EXPECT_FALSE(store.EverFailed());
  ASSERT_EQ(SetAsideFiles().size(), 1u);
  EXPECT_NE(log.Find(Log::Level::Error, "refuses writes"), nullptr);
  EXPECT_EQ(Restart().GetInt("totalCoins"), 120);
}

TEST_F(PreferenceStoreTest, MarksItsFileAndLeavesANewerLayoutAlone) {
  Restart().SetInt("totalCoins", 5);
  Stop();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  // Runs one statement and gives the first column of its first row as an int. For the statement
  // that sets a value the result is ignored.
  auto pragma = [&](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const int n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
  };
  // The two marks that the store leaves in the file: an id that says whose file it is, and the
  // version of its layout.
  EXPECT_EQ(pragma("PRAGMA application_id"), 0x5A4D4252);
  EXPECT_EQ(pragma("PRAGMA user_version"), 1);
  // Makes the file look as if a later layout had written it.
  pragma("PRAGMA user_version = 2");
  sqlite3_close(db);
  const std::string before = ReadFile(file());
  // A newer layout is not damage. The store must refuse with an error and leave the bytes as they
  // are, since setting the file aside would hide good progress.
  EXPECT_THROW(Restart(), StorageError);
  EXPECT_TRUE(ReadFile(file()) == before);
  EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(PreferenceStoreTest, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstCloses) {
  PreferenceStore& first = Restart();
  first.SetInt("totalCoins", 221);
  // A second engine in the same process stands for a second copy of the game, so the lock has to
  // work between two stores here as well.
  Engine second;
  try {
    PreferenceStore::Of(second).Open(file());
    ADD_FAILURE() << "a second copy opened the store";
  } catch (const StoreInUse& e) {
    EXPECT_NE(std::string(e.what()).find("already running"), std::string::npos) << e.what();
  }
  Stop();
  // The refused engine is used again: the failed attempt must not keep its store from opening once
  // the lock is free.
  PreferenceStore::Of(second).Open(file());
  EXPECT_EQ(PreferenceStore::Of(second).GetInt("totalCoins"), 221);
}

// The lock is on the store file itself: a damaged file set aside at open takes the old lock with it,
// and the fresh file is locked in its place.
TEST_F(PreferenceStoreTest, AStoreSetAsideAtOpenStillKeepsASecondCopyOut) {
  WriteFile(file(), "totalCoins=500\n");
  testing::LogCapture quiet;
  // The returned store stays open in run_, so the new file is still locked when the second engine
  // tries it.
  Restart().SetInt("totalCoins", 7);
  ASSERT_EQ(SetAsideFiles().size(), 1u);
  Engine second;
  EXPECT_THROW(PreferenceStore::Of(second).Open(file()), StoreInUse);
}

TEST_F(PreferenceStoreTest, NumbersBeyondAnIntAreReadWithinRange) {
  Restart().SetInt("seed", 1);
  Stop();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  // Written with plain SQL because SetInt takes only an int and could not store such numbers.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('real', 1e300), ('negative', -1e300), ('big', 9e18),"
                         "('fraction', 2.75)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  testing::LogCapture quiet;
  PreferenceStore& store = Restart();
  EXPECT_EQ(store.GetInt("real"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetInt("negative"), std::numeric_limits<int>::min());
  // 9e18 would fit a 64-bit integer but not an int, so it is held at the upper limit just as 1e300
  // is. A fraction within range loses its decimals: 2.75 reads as 2.
  EXPECT_EQ(store.GetInt("big"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetInt("fraction"), 2);
}

// What another connection reads from the file: the committed value, or -1 without one.
int CommittedInt(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* read = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &read, nullptr);
  // SQLITE_STATIC makes no copy of the key, so the caller's text has to stay alive until the
  // statement is finalized.
  sqlite3_bind_text(read, 1, key, -1, SQLITE_STATIC);
  const int value = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_int(read, 0) : -1;
  sqlite3_finalize(read);
  sqlite3_close(db);
  return value;
}

TEST_F(PreferenceStoreTest, ATransactionsWritesReachTheFileTogetherWhenTheOutermostEnds) {
  PreferenceStore& store = Restart();
  store.SetInt("totalCoins", 5000);
  {
    // The commit happens when this object goes out of scope, so the braces mark what is saved
    // together.
    PreferenceStore::Transaction purchase(store);
    store.SetInt("totalCoins", 0);
    {
      PreferenceStore::Transaction unlock(store);
      store.SetInt("skyline_Neon", 1);
    }
    EXPECT_EQ(store.GetInt("skyline_Neon"), 1) << "reads see the transaction's values at once";
    EXPECT_EQ(CommittedInt(file(), "skyline_Neon"), -1) << "an inner transaction commits nothing";
    // Until the outer block ends, the file must show the state before the purchase: neither the
    // coins taken nor the item unlocked.
    EXPECT_EQ(CommittedInt(file(), "totalCoins"), 5000);
  }
  EXPECT_EQ(CommittedInt(file(), "totalCoins"), 0);
  EXPECT_EQ(CommittedInt(file(), "skyline_Neon"), 1);
}

TEST_F(PreferenceStoreTest, ATransactionRefusedByAFullDiskIsWrittenWholeWithTheNextWrite) {
  testing::FullDisk disk;
  testing::LogCapture log;
  {
    PreferenceStore& store = Restart();
    store.SetInt("totalCoins", 5000);
    disk.full = true;
    {
      // The commit at the end of this block meets the full disk. It does not throw; both values
      // stay in memory and are pending.
      PreferenceStore::Transaction purchase(store);
      store.SetInt("totalCoins", 0);
      store.SetInt("tank_body_2", 1);
    }
    EXPECT_TRUE(store.HasPending());
    EXPECT_EQ(CommittedInt(file(), "totalCoins"), 5000) << "nothing of a refused commit is in the file";
    EXPECT_EQ(CommittedInt(file(), "tank_body_2"), -1);
    disk.full = false;
    // An unrelated write, which must take both values of the refused transaction into the file
    // along with its own.
    store.SetInt("HighScore", 12);
    EXPECT_FALSE(store.HasPending());
  }
  PreferenceStore& again = Restart();
  EXPECT_EQ(again.GetInt("totalCoins"), 0);
  EXPECT_EQ(again.GetInt("tank_body_2"), 1);
  EXPECT_EQ(again.GetInt("HighScore"), 12);
  Stop();
}

TEST_F(PreferenceStoreTest, TheKillVariableStopsTheProcessJustBeforeThatCommit) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv(PreferenceStore::kKillAtCommitVariable, "3", 1);
    Engine engine;
    PreferenceStore& store = PreferenceStore::Of(engine);
    store.Open(file());
    // Commit 1. The transaction below is commit 2, although it sets two values.
    store.SetInt("first", 1);
    {
      PreferenceStore::Transaction both(store);
      store.SetInt("second", 2);
      store.SetInt("third", 3);
    }
    store.SetInt("fourth", 4);  // commit 3: never made
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Had the process not been stopped, the child would have left through its normal exit and this
  // check would fail.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  PreferenceStore& store = Restart();
  EXPECT_EQ(store.GetInt("first"), 1);
  // The second value of commit 2 is there, so the stop came after that commit was complete, and
  // "fourth" shows that it came before the next.
  EXPECT_EQ(store.GetInt("third"), 3);
  EXPECT_FALSE(store.HasKey("fourth"));
}

}  // namespace
}  // namespace engine
