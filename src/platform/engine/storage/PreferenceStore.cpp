#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <engine/core/Background.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/storage/SafeFile.h>
#include <engine/storage/SqliteFile.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The file is there but is not a store we can read: it is set aside, never overwritten.
struct BadStore : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The file reads as our store but refuses writes (a damaged header can make SQLite open it read-only):
// set aside like a damaged one, what it held carried over into the fresh store.
struct RefusesWrites : BadStore {
  using BadStore::BadStore;
};
// The disk has no room for what SQLite writes to open the store (its journal, its shared-memory
// index, the file's mark): nothing is wrong with the file, which is read and kept as it is.
struct NoRoom : StorageError {
  using StorageError::StorageError;
};

// Marks the file as this game's store (SQLite's application_id, "ZMBR") and its layout's version.
constexpr int kApplicationId = 0x5A4D4252;
constexpr int kSchemaVersion = 1;

// Waits this long for another connection (our own checkpoint worker, or a second game process) at open
// and at an explicit checkpoint. Frame writes do not contend with the worker, which never writes.
constexpr int kBusyTimeoutMs = 2000;
constexpr auto kSettle = std::chrono::milliseconds(2);

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// The value column has no declared type, so SQLite keeps each value's kind: 5 and "5" stay apart.
constexpr const char* kPut =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kLoad = "SELECT key, value FROM prefs";

}  // namespace

// The connection used in frames, its statements, and the worker that folds the journal on a second
// connection so that no frame waits on a checkpoint.
struct PreferenceStore::Db {
  std::string path;
  sqlite3* conn = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  int journalPages = 0;
  bool writeFailing = false;

  std::thread worker;
  std::mutex mutex;
  std::condition_variable wake;
  bool checkpointWanted = false;
  bool stopping = false;
  std::atomic<int> workerError{SQLITE_OK};

  explicit Db(std::string file) : path(std::move(file)) {}
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  ~Db() {
    if (worker.joinable()) {
      {
        std::lock_guard lock(mutex);
        stopping = true;
      }
      wake.notify_one();
      worker.join();
    }
    sqlite3_finalize(put);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_finalize(rollback);
    // The last connection to close folds the journal into the file and removes it.
    sqlite3_close_v2(conn);
  }

  std::string Error() const { return conn ? sqlite3_errmsg(conn) : "out of memory"; }

  bool Full(int rc) const {
    const int error = sqlite3_system_errno(conn);
    return (rc & 0xff) == SQLITE_FULL ||
           ((rc & 0xff) == SQLITE_IOERR && (error == ENOSPC || error == EDQUOT));
  }

  // Throws NoRoom for a full disk, BadStore for unreadable content, StorageError for everything else.
  void Check(int rc, std::string_view doing) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    if (Full(rc)) throw NoRoom(fmt::format("{}: {} failed: the disk is full ({})", path, doing, Error()));
    if (SqliteFile::IsBadContent(rc))
      throw BadStore(fmt::format("{}: not a readable preference store ({})", path, Error()));
    if ((rc & 0xff) == SQLITE_READONLY)
      throw RefusesWrites(fmt::format("{}: the preference store refuses writes ({})", path, Error()));
    throw StorageError(fmt::format("{}: {} failed ({})", path, doing, Error()));
  }

  void Exec(const char* sql, std::string_view doing) const {
    Check(sqlite3_exec(conn, sql, nullptr, nullptr, nullptr), doing);
  }

  // A pragma that answers one text row.
  std::string Query(const char* sql, std::string_view doing) const {
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr), doing);
    std::string answer;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      if (text) answer = reinterpret_cast<const char*>(text);
      rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    Check(rc, doing);
    return answer;
  }

  void Open(std::map<std::string, Value, std::less<>>& into) {
    Connect();
    CheckOwner();
    const std::string mode = Query("PRAGMA journal_mode=WAL", "switching to the write-ahead journal");
    if (mode != "wal")
      throw StorageError(fmt::format("{}: cannot use a write-ahead journal (mode stays {})", path, mode));
    // A commit reaches the journal with a write() and no fsync: a killed process loses nothing, only a
    // power cut may drop the last commits. Checkpoints never run inside a commit (see the worker).
    Exec("PRAGMA synchronous=NORMAL", "setting the sync level");
    Exec("PRAGMA wal_autocheckpoint=0", "turning off automatic checkpoints");
    sqlite3_wal_hook(conn, &Db::OnCommit, this);
    Load(into);
    // A real write, so a store we can read but never write fails now, not silently in play.
    const std::string mark =
        fmt::format("BEGIN IMMEDIATE; {}; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT",
                    kSchema, kApplicationId, kSchemaVersion);
    if (const int rc = sqlite3_exec(conn, mark.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      const std::string why = Error();
      const bool full = Full(rc);
      sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
      if (full) throw NoRoom(fmt::format("{}: the disk is full ({})", path, why));
      throw RefusesWrites(fmt::format("{}: the preference store refuses writes ({})", path, why));
    }
    Check(sqlite3_prepare_v3(conn, kPut, -1, SQLITE_PREPARE_PERSISTENT, &put, nullptr),
          "preparing the write");
    Check(sqlite3_prepare_v3(conn, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr),
          "preparing the write");
    Check(sqlite3_prepare_v3(conn, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr),
          "preparing the write");
    Check(sqlite3_prepare_v3(conn, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &rollback, nullptr),
          "preparing the write");
    if (Background::Threads()) worker = std::thread([this] { Work(); });
  }

  void Connect() {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &conn, flags, nullptr) != SQLITE_OK)
      throw StorageError(fmt::format("{}: cannot open the preference store ({})", path, Error()));
    if (sqlite3_db_readonly(conn, "main") == 1)
      throw StorageError(fmt::format("{}: the preference store is read-only", path));
    sqlite3_busy_timeout(conn, kBusyTimeoutMs);
  }

  // Reads the values and writes nothing, for a disk with no room: in exclusive locking mode SQLite
  // keeps the journal's index in memory, so it needs no shared-memory file either, and on close the
  // journal is kept as it is, not folded in.
  void Read(std::map<std::string, Value, std::less<>>& into) {
    Connect();
    sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Exec("PRAGMA locking_mode=EXCLUSIVE", "reading without writing");
    CheckOwner();
    Load(into);
  }

  // Whether the file is a store of ours. Read-only checks: until the file is known to be a store,
  // nothing in it is changed.
  void CheckOwner() const {
    const std::string check = Query("PRAGMA quick_check", "checking the file");
    if (check != "ok") throw BadStore(fmt::format("{}: the file is damaged ({})", path, check));
    const std::string appId = Query("PRAGMA application_id", "reading the file's owner");
    if (appId != std::to_string(kApplicationId)) {
      // Unmarked: a new file, or a store of ours from before the mark; with other tables, not ours.
      if (appId != "0")
        throw BadStore(
            fmt::format("{}: the file belongs to another program (application id {})", path, appId));
      if (Query("SELECT count(*) FROM sqlite_schema WHERE name <> 'prefs'", "reading the tables") != "0")
        throw BadStore(fmt::format("{}: another program's database (it has tables of its own)", path));
    } else if (const int version = std::stoi(Query("PRAGMA user_version", "reading the version"));
               version > kSchemaVersion) {
      throw StorageError(fmt::format(
          "{}: saved by a newer version of the game (layout {}, this one reads {}); left unchanged", path,
          version, kSchemaVersion));
    }
    if (Query("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", "reading the tables") != "0") {
      // A table of that name with other columns is another program's file, not ours to change.
      sqlite3_stmt* probe = nullptr;
      const int rc = sqlite3_prepare_v2(conn, kLoad, -1, &probe, nullptr);
      sqlite3_finalize(probe);
      if (rc != SQLITE_OK) throw BadStore(fmt::format("{}: not a preference store ({})", path, Error()));
    }
  }

  void Load(std::map<std::string, Value, std::less<>>& into) const {
    if (Query("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", "reading the tables") == "0") return;
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(conn, kLoad, -1, &stmt, nullptr), "reading the values");
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* keyText = sqlite3_column_text(stmt, 0);
      if (!keyText) continue;
      std::string key(reinterpret_cast<const char*>(keyText),
                      static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 n = sqlite3_column_int64(stmt, 1);
          constexpr sqlite3_int64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
          if (n < lo || n > hi)
            Log::Warningf("{}: \"{}\" holds {}, beyond an int; read as {}", path, key, n, n < lo ? lo : hi);
          into.insert_or_assign(std::move(key), static_cast<int>(n < lo ? lo : n > hi ? hi : n));
          break;
        }
        case SQLITE_FLOAT: {
          // The game never stores fractions; a value put there by hand is read as its whole part,
          // within the int range.
          const double d = sqlite3_column_double(stmt, 1);
          const int n = d != d               ? 0
                        : d >= 2147483647.0  ? std::numeric_limits<int>::max()
                        : d <= -2147483648.0 ? std::numeric_limits<int>::min()
                                             : static_cast<int>(d);
          Log::Warningf("{}: \"{}\" holds {}, not a whole number; read as {}", path, key, d, n);
          into.insert_or_assign(std::move(key), n);
          break;
        }
        case SQLITE_NULL:
          break;
        default: {
          const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
          const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1));
          into.insert_or_assign(std::move(key), text ? std::string(text, size) : std::string());
        }
      }
    }
    sqlite3_finalize(stmt);
    Check(rc, "reading the values");
  }

  // Called by SQLite after each commit on the frame connection with the journal's length in pages.
  static int OnCommit(void* self, sqlite3*, const char*, int pages) {
    auto& db = *static_cast<Db*>(self);
    db.journalPages = pages;
    if (pages >= kCheckpointPages && !db.worker.joinable()) {
      // No worker to fold the journal: this commit does it, passively, as SQLite's own would.
      if (sqlite3_wal_checkpoint_v2(db.conn, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
          SQLITE_OK)
        db.workerError = sqlite3_errcode(db.conn);
    } else if (pages >= kCheckpointPages) {
      bool asleep;
      {
        std::lock_guard lock(db.mutex);
        asleep = !db.checkpointWanted;
        db.checkpointWanted = true;
      }
      if (asleep) db.wake.notify_one();
    }
    return SQLITE_OK;
  }

  void Work() {
    sqlite3* reader = nullptr;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return checkpointWanted || stopping; });
      // Lets the frame's burst of writes finish first: one pass in the quiet part of the frame then
      // copies the whole journal, and its syncs do not overlap the writes.
      if (stopping || wake.wait_for(lock, kSettle, [this] { return stopping; })) break;
      checkpointWanted = false;
      lock.unlock();
      int rc = SQLITE_OK;
      if (!reader) {
        rc = sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
          sqlite3_exec(reader, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        } else {
          sqlite3_close_v2(reader);
          reader = nullptr;
        }
      }
      // Passive: copies what it can without taking the write lock, so frame writes go on meanwhile. The
      // next write after a complete pass starts the journal over from its beginning.
      if (rc == SQLITE_OK)
        rc = sqlite3_wal_checkpoint_v2(reader, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      if (rc != SQLITE_OK && rc != SQLITE_BUSY) workerError = rc;
      lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(reader);
  }

  // Writes one value; false when the database refused it (logged by the caller).
  bool Put(std::string_view key, int value) {
    sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put, 2, value);
    return Step();
  }
  bool Put(std::string_view key, std::string_view value) {
    sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(put, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return Step();
  }
  bool Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  }
  bool Step() { return Step(put); }
  bool Begin() { return Step(begin); }
  bool Commit() { return Step(commit); }
  // Some failures (a full disk) end the transaction themselves; anything left of it is undone.
  void Rollback() {
    if (sqlite3_get_autocommit(conn) == 0) Step(rollback);
  }

  // Log lines for failed writes and checkpoints: one when the trouble starts, one when it ends, so a
  // full disk does not print a line per frame.
  void Report(bool written, std::string_view key) {
    if (const int rc = workerError.exchange(SQLITE_OK); rc != SQLITE_OK)
      Log::Errorf("{}: background checkpoint failed ({})", path, sqlite3_errstr(rc));
    if (!written && !writeFailing)
      Log::Errorf("{}: cannot save \"{}\" ({}); keeping it in memory", path, key, Error());
    else if (written && writeFailing)
      Log::Infof("{}: saving works again", path);
    writeFailing = !written;
  }
};

// An exclusive lock on the store file itself, held while the store is open, so a second copy of the
// game on the same data folder stops instead of overwriting the first one's progress. A lock on a
// file beside the store went with that file when it was removed; the store cannot be removed without
// its progress. flock() locks are apart from SQLite's own (fcntl) locks on the file. The descriptor
// is closed only after SQLite's connections: closing one of a process's descriptors of a file drops
// that process's fcntl locks on it.
struct PreferenceStore::Lock {
  int fd = -1;
  explicit Lock(const fs::path& store) {
    std::string why;
    fd = SafeFile::OpenPlain(store, why);
    if (fd < 0)
      throw StorageError(fmt::format("{}: cannot open the preference store ({})", store.string(), why));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK)
        throw StoreInUse(fmt::format("{}: the game is already running with this data folder",
                                     store.parent_path().string()));
      throw StorageError(
          fmt::format("{}: cannot lock the preference store ({})", store.string(), std::strerror(error)));
    }
  }
  ~Lock() { ::close(fd); }
  // Whether the locked file is still the one under `store` (a set-aside moves it away).
  bool Holds(const fs::path& store) const {
    struct stat held {
    }, there{};
    return ::fstat(fd, &held) == 0 && ::stat(store.c_str(), &there) == 0 && held.st_ino == there.st_ino &&
           held.st_dev == there.st_dev;
  }
};

PreferenceStore::PreferenceStore(Engine&) {}

PreferenceStore::~PreferenceStore() = default;

PreferenceStore& PreferenceStore::Of(Engine& engine) {
  return engine.Installed<PreferenceStore>();
}

void PreferenceStore::Open(const fs::path& file) {
  // Values set before the first Open live in memory only; they are newer than the file, so they are
  // written over it. Opening again switches files.
  std::map<std::string, Value, std::less<>> earlier;
  if (!db_) earlier = std::move(values_);
  db_.reset();
  values_.clear();
  path_ = file;

  pending_.clear();
  waitingForRoom_ = false;
  batch_.clear();
  lock_.reset();

  std::map<std::string, Value, std::less<>> loaded, carried;
  try {
    if (file.has_parent_path()) {
      std::error_code ec;
      fs::create_directories(file.parent_path(), ec);
      if (ec)
        throw StorageError(fmt::format("{}: cannot create the folder of the preference store ({})",
                                       file.string(), ec.message()));
    }
    SqliteFile::CheckPlace(file, "preference store");
    lock_ = std::make_unique<Lock>(file);
    try {
      OpenDb(loaded, carried);
    } catch (const NoRoom& full) {
      // The game plays on from what the store holds and saves it all once there is room; what a
      // store set aside just now held is carried over as usual.
      loaded.clear();
      Db(file.string()).Read(loaded);
      waitingForRoom_ = everFailed_ = true;
      Log::Errorf("{}; playing on, progress is saved once there is room", full.what());
    }
  } catch (...) {
    // The program stops on this; until then the values already set stay readable.
    db_.reset();
    lock_.reset();
    values_ = std::move(earlier);
    throw;
  }
  values_ = std::move(loaded);
  commits_ = 0;
  killAtCommit_ = 0;
  if (const char* n = std::getenv(kKillAtCommitVariable)) {
    const std::string_view text(n);
    std::from_chars(text.data(), text.data() + text.size(), killAtCommit_);
  }
  Transaction carry(*this);
  for (auto& [key, value] : carried) Write(key, value);
  for (auto& [key, value] : earlier) Write(key, value);
}

void PreferenceStore::OpenDb(std::map<std::string, Value, std::less<>>& loaded,
                             std::map<std::string, Value, std::less<>>& carried) {
  // A store set aside took the lock with it: the fresh file is locked before the old lock goes, also
  // when it then has no room to open.
  auto relock = [this] {
    if (!lock_->Holds(path_)) lock_ = std::make_unique<Lock>(path_);
  };
  try {
    db_ = OpenOrSetAside(path_, loaded, carried);
  } catch (const NoRoom&) {
    relock();
    throw;
  }
  relock();
}

bool PreferenceStore::OpenOnceThereIsRoom() {
  std::map<std::string, Value, std::less<>> loaded, carried;
  try {
    OpenDb(loaded, carried);
  } catch (const StorageError&) {
    db_.reset();
    return false;  // said when it first failed
  }
  waitingForRoom_ = false;
  Log::Infof("{}: there is room again; saving", path_.string());
  // What the game holds is what the file held and every change since: all of it goes in.
  const auto held = values_;
  Transaction all(*this);
  for (const auto& [key, value] : held) Write(key, value);
  return true;
}

std::unique_ptr<PreferenceStore::Db> PreferenceStore::OpenOrSetAside(
    const fs::path& file, std::map<std::string, Value, std::less<>>& loaded,
    std::map<std::string, Value, std::less<>>& carried) {
  auto db = std::make_unique<Db>(file.string());
  try {
    db->Open(loaded);
    return db;
  } catch (const RefusesWrites& refused) {
    // Everything it held was read: nothing of the player's is lost with it.
    carried = std::move(loaded);
    db.reset();
    const fs::path kept = SqliteFile::SetAside(file, "preference store");
    Log::Errorf("{}; kept it as {} and moved its {} values to a fresh preference store", refused.what(),
                kept.string(), carried.size());
  } catch (const BadStore& bad) {
    // No checkpoint or journal removal on close: the bad file and its journal are kept as they are.
    sqlite3_db_config(db->conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db->conn, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    db.reset();
    const fs::path kept = SqliteFile::SetAside(file, "preference store");
    Log::Errorf("{}; kept it as {} and started a fresh preference store", bad.what(), kept.string());
  }
  loaded.clear();
  db = std::make_unique<Db>(file.string());
  try {
    db->Open(loaded);
  } catch (const BadStore& again) {
    throw StorageError(again.what());
  }
  return db;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = value;
  else
    it = values_.emplace(std::string(key), value).first;
  Changed(key, it->second);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  // Assigning into the held string reuses its buffer: the records rewritten every frame do not allocate.
  auto it = values_.find(key);
  if (it == values_.end())
    it = values_.emplace(std::string(key), std::string(value)).first;
  else if (auto* held = std::get_if<std::string>(&it->second))
    held->assign(value);
  else
    it->second = std::string(value);
  Changed(key, it->second);
}

void PreferenceStore::Changed(std::string_view key, const Value& value) {
  if (!db_) return;
  if (transactions_ > 0 || !pending_.empty()) {
    // Refused writes go in with the next one, in its commit.
    if (batch_.find(key) == batch_.end()) batch_.emplace(key);
    if (transactions_ == 0) Commit();
    return;
  }
  BeforeCommit();
  const int* n = std::get_if<int>(&value);
  Saved(n ? db_->Put(key, *n) : db_->Put(key, std::get<std::string>(value)), key);
}

void PreferenceStore::Commit() {
  batch_.merge(pending_);
  pending_.clear();
  if (batch_.empty()) return;
  BeforeCommit();
  bool written = db_->Begin();
  for (auto it = batch_.begin(); written && it != batch_.end(); ++it) {
    const Value& value = values_.find(*it)->second;
    const int* n = std::get_if<int>(&value);
    written = n ? db_->Put(*it, *n) : db_->Put(*it, std::get<std::string>(value));
  }
  written = written && db_->Commit();
  const std::string& first = *batch_.begin();
  if (written) {
    Saved(true, first);
    batch_.clear();
    return;
  }
  db_->Rollback();
  // None of it is in the file: all of it waits for the next write, still as one commit.
  pending_.swap(batch_);
  Saved(false, *pending_.begin());
}

void PreferenceStore::BeforeCommit() {
  if (killAtCommit_ > 0 && ++commits_ == killAtCommit_) ::raise(SIGKILL);
}

void PreferenceStore::Saved(bool written, std::string_view key) {
  if (!written && pending_.find(key) == pending_.end()) pending_.emplace(key);
  db_->Report(written, key);
  if (!written) everFailed_ = true;
}

void PreferenceStore::RetryPending() {
  if (waitingForRoom_ && !OpenOnceThereIsRoom()) return;
  if (db_ && transactions_ == 0) Commit();
}

PreferenceStore::Transaction::Transaction(PreferenceStore& store) : store_(store) {
  ++store_.transactions_;
}

PreferenceStore::Transaction::~Transaction() {
  if (--store_.transactions_ == 0 && store_.db_) store_.Commit();
}

void PreferenceStore::Write(std::string_view key, const Value& value) {
  if (const int* n = std::get_if<int>(&value))
    SetInt(key, *n);
  else
    SetString(key, std::get<std::string>(value));
}

void PreferenceStore::Checkpoint() {
  if (!db_) return;
  const int rc = sqlite3_wal_checkpoint_v2(db_->conn, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK)
    Log::Warningf("{}: checkpoint did not finish ({})", path_.string(), db_->Error());
  else
    db_->journalPages = 0;
}

void PreferenceStore::HostRefusesWrites(std::string_view why) {
  if (!everFailed_) Log::Errorf("{}: progress is not kept after this run ({})", path_.string(), why);
  everFailed_ = true;
}

int PreferenceStore::JournalPages() const {
  return db_ ? db_->journalPages : 0;
}

}  // namespace engine
