/*
 * Opens a SQLite database that must either prove readable and of the expected shape or be moved
 * out of the way. The constructor checks the place on disk, then runs the opening checks. Content
 * they find bad is renamed beside the original and the opening is tried once more on a fresh file,
 * while other failures leave the file where it is and reach the caller as StorageError. One
 * connection, held from construction to destruction, serves the later writes and prepared
 * statements.
 */
#include <fmt/format.h>
#include <sqlite3.h>

#include <ctime>
#include <stdexcept>
#include <system_error>

#include <engine/core/Log.h>
#include <engine/storage/SafeFile.h>
#include <engine/storage/SqliteFile.h>
#include <engine/storage/StorageError.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The file is there but is not ours to read: it is set aside, never overwritten.
struct BadFile : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A lock held by another connection is waited on for up to two seconds before SQLite reports busy.
constexpr int kBusyTimeoutMs = 2000;

// Local time to the second, so two calls within one second give the same text; SetAside() adds a
// counter for that.
std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Appends without a separator, where operator/ would start a new path component: "a.db" and "-wal"
// give "a.db-wal".
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

}  // namespace

// Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT.
bool SqliteFile::IsBadContent(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Returns the new name of the main file. A name is taken if either a database or a journal already
// has it, so an earlier kept pair is never overwritten or mixed with this one.
fs::path SqliteFile::SetAside(const fs::path& file, std::string_view what) {
  fs::path kept = WithSuffix(file, ".corrupt-" + Stamp());
  for (int n = 1; fs::exists(kept) || fs::exists(WithSuffix(kept, "-wal")); ++n)
    kept = WithSuffix(file, fmt::format(".corrupt-{}-{}", Stamp(), n));
  // Journal first: a journal left beside a fresh file would be replayed into it.
  for (const char* part : {"-wal", "-shm", ""}) {
    const fs::path from = WithSuffix(file, part);
    std::error_code ec;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(kept, part), ec);
    // Throwing here keeps the constructor from opening a fresh database over what could not be
    // moved.
    if (ec)
      throw StorageError(fmt::format("{}: the {} is damaged and cannot be set aside ({})", file.string(),
                                     what, ec.message()));
  }
  return kept;
}

void SqliteFile::CheckPlace(const fs::path& file, std::string_view what) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (const std::string why = SafeFile::Unwritable(folder); !why.empty())
    throw StorageError(fmt::format("{}: the {} cannot be kept: data folder {} is {}", file.string(), what,
                                   folder.string(), why));
  // SQLite would follow a link or wait on a pipe under any of these names.
  for (const char* part : {"", "-wal", "-shm", "-journal"}) {
    const fs::path name = WithSuffix(file, part);
    if (const std::string kind = SafeFile::NotPlain(name); !kind.empty())
      throw StorageError(fmt::format("{}: the {} is {} here; left alone", name.string(), what, kind));
  }
}

SqliteFile::SqliteFile(fs::path file, std::string what, const char* schema, const char* probe)
    : path_(std::move(file)), what_(std::move(what)) {
  if (path_.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    if (ec)
      throw StorageError(
          fmt::format("{}: cannot create the folder of the {} ({})", path_.string(), what_, ec.message()));
  }
  // SQLite's in-memory name has no place on disk to check. The folder is created first because
  // CheckPlace() tests whether it can be written.
  if (path_ != ":memory:") CheckPlace(path_, what_);
  // A constructor that throws runs no destructor: every way out closes the connection itself.
  try {
    OpenChecked(schema, probe);
    return;
  } catch (const BadFile& bad) {
    // The connection must be gone before the files are renamed, and its closing must not alter
    // them.
    Close(true);
    setAside_ = SetAside(path_, what_);
    Log::Errorf("{}; kept it as {} and started a fresh one", bad.what(), setAside_.string());
  } catch (...) {
    Close(false);
    throw;
  }
  // Second and last try: bad content now ends in StorageError instead of another set-aside, and
  // BadFile never leaves this file.
  try {
    OpenChecked(schema, probe);
  } catch (const BadFile& again) {
    Close(true);
    throw StorageError(again.what());
  } catch (...) {
    Close(false);
    throw;
  }
}

SqliteFile::~SqliteFile() {
  Close(false);
}

// Safe to repeat, since the handle is cleared. Without `keepJournal`, the last connection to close
// folds the journal in and removes it. Statements not yet finalized keep the underlying connection
// alive until they are.
void SqliteFile::Close(bool keepJournal) {
  if (conn_ == nullptr) return;
  if (keepJournal) {
    // No checkpoint or journal removal on close: a bad file and its journal are kept as they are.
    sqlite3_db_config(conn_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(conn_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  }
  sqlite3_close_v2(conn_);
  conn_ = nullptr;
}

// The exception type decides what the constructor does: BadFile sets the file aside, StorageError
// leaves it. Either may leave conn_ open for the caller to close.
void SqliteFile::OpenChecked(const char* schema, const char* probe) {
  const std::string name = path_.string();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  // A failed open usually still yields a handle, which Error() reads for its message and which
  // must be closed too.
  if (sqlite3_open_v2(name.c_str(), &conn_, flags, nullptr) != SQLITE_OK)
    throw StorageError(fmt::format("{}: cannot open the {} ({})", name, what_, Error()));
  // SQLite can fall back to a read-only connection and still report success.
  if (sqlite3_db_readonly(conn_, "main") == 1)
    throw StorageError(fmt::format("{}: the {} is read-only", name, what_));
  sqlite3_busy_timeout(conn_, kBusyTimeoutMs);

  // Row and done are successes of a step. A busy or full disk is no proof of damage, so only bad
  // content becomes BadFile.
  auto check = [&](int rc, std::string_view doing) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    if (IsBadContent(rc)) throw BadFile(fmt::format("{}: not a readable {} ({})", name, what_, Error()));
    throw StorageError(fmt::format("{}: {} failed ({})", name, doing, Error()));
  };
  // Read-only checks first: until the file is known to be ours, nothing in it is changed.
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v2(conn_, "PRAGMA quick_check", -1, &stmt, nullptr), "checking the file");
  int rc = sqlite3_step(stmt);
  // The text belongs to the statement, so it is copied before finalizing. Only the first row is
  // needed: a sound file gives the single row "ok".
  const std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(stmt, 0)
                                  ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                                  : "";
  // Finalized before the check, which may throw and would otherwise leak the statement.
  sqlite3_finalize(stmt);
  check(rc, "checking the file");
  if (verdict != "ok") throw BadFile(fmt::format("{}: the {} is damaged ({})", name, what_, verdict));

  // A file with tables must hold ours: another program's file, or ours with other columns, is set aside.
  check(sqlite3_prepare_v2(conn_, "SELECT count(*) FROM sqlite_schema", -1, &stmt, nullptr),
        "reading the tables");
  rc = sqlite3_step(stmt);
  // A file just created has no schema rows, so it skips the probe and gets its tables below.
  const bool hasTables = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
  sqlite3_finalize(stmt);
  check(rc, "reading the tables");
  if (hasTables) {
    sqlite3_stmt* probed = nullptr;
    // A probe naming a missing table or column already fails to compile, before any row is read.
    rc = sqlite3_prepare_v2(conn_, probe, -1, &probed, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(probed);
      throw BadFile(fmt::format("{}: holds no {} ({})", name, what_, Error()));
    }
    rc = sqlite3_step(probed);
    // The probe's first column must count the bad rows: 0 accepts the file, 3 sets the whole file
    // aside. No row counts as 0.
    const sqlite3_int64 wrong = rc == SQLITE_ROW ? sqlite3_column_int64(probed, 0) : 0;
    sqlite3_finalize(probed);
    check(rc, "checking the values");
    if (wrong > 0)
      throw BadFile(
          fmt::format("{}: the {} is damaged ({} rows hold values of the wrong kind)", name, what_, wrong));
  }
  // The first change to the file, hence after all checks. With this journal, NORMAL may lose the
  // latest commits in a power cut but does not corrupt the database.
  check(sqlite3_exec(conn_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr),
        "switching to the write-ahead journal");
  // Runs at every open, so the schema must accept tables that already exist.
  check(sqlite3_exec(conn_, schema, nullptr, nullptr, nullptr), "creating the tables");
}

// Reports failure by its result and logs only the first of a run: fail, fail, success, fail gives
// two log lines.
bool SqliteFile::Exec(const char* sql) {
  const bool ok = sqlite3_exec(conn_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok && !failing_) Log::Errorf("{}: the {} refused a write ({})", path_.string(), what_, Error());
  failing_ = !ok;
  return ok;
}

// The caller owns the statement and must finalize it. The persistent flag tells SQLite it will be
// kept and reused.
sqlite3_stmt* SqliteFile::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(conn_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    throw StorageError(
        fmt::format("{}: cannot prepare a statement of the {} ({})", path_.string(), what_, Error()));
  return stmt;
}

// SQLite leaves the handle null only when it cannot allocate one.
std::string SqliteFile::Error() const {
  return conn_ ? sqlite3_errmsg(conn_) : "out of memory";
}

}  // namespace engine
