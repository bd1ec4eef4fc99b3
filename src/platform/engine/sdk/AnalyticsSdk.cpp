/*
 * Records analytics events in memory, moves them in batches to an SQLite queue and from there to a
 * text file. The Add methods fill pending_ under mutex_; the worker, or Present where there are no
 * threads, swaps it out and writes it under dbMutex_. Export flushes first, appends the queued
 * lines to the export file and then deletes them from the queue. Where both mutexes are held,
 * dbMutex_ is taken first; the worker lets go of mutex_ before it takes dbMutex_, so the two
 * orders cannot deadlock.
 */
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include <engine/core/Background.h>
#include <engine/core/DateTime.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/sdk/AnalyticsSdk.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/storage/SafeFile.h>
#include <engine/storage/SqliteFile.h>

namespace engine {

namespace {

// AUTOINCREMENT never reuses an id, so id order is the order of arrival. Trimming the oldest and
// deleting up to the last exported id both depend on that.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, line TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
// SQLite does not hold a column to its declared type, so this counts the rows whose stored type is
// wrong; 0 means all of them fit.
constexpr const char* kProbe =
    "SELECT (SELECT count(*) FROM events WHERE typeof(id) <> 'integer' OR typeof(line) <> 'text') + "
    "(SELECT count(*) FROM counters WHERE typeof(name) <> 'text' OR typeof(value) <> 'integer')";

// These three are indexed by enum value, so their order must match the enumerators in the header.
constexpr const char* kStatus[] = {"Start", "Complete", "Fail"};
constexpr const char* kFlow[] = {"Source", "Sink"};
constexpr const char* kCategory[] = {"progression", "resource", "design"};

std::string NewSessionId() {
  std::random_device device;
  std::uniform_int_distribution<std::uint32_t> word;
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", word(device), word(device), word(device), word(device));
}

std::string UtcText(std::int64_t ticks) {
  const DateTime::Civil c = DateTime{ticks, DateTime::Kind::Utc}.ToCivil();
  // 10000 ticks make a millisecond: 1234567 ticks print as .123.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", c.year, c.month, c.day, c.hour, c.minute,
                     c.second, c.subSecondTicks / 10000);
}

std::int64_t ReadCount(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  std::int64_t n = 0;
  // A failed query or one without a row gives 0, as when no event has been dropped yet and the
  // counter has no row.
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    n = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return n;
}

}  // namespace

AnalyticsSdk::AnalyticsSdk(Engine& engine) : engine_(engine) {
  engine_.AddSystem(this);
}

AnalyticsSdk::~AnalyticsSdk() {
  engine_.RemoveSystem(this);
  // The worker is joined first so that the final flush takes everything left in pending_. The
  // events stay in the queue file, to be exported by a later run.
  StopWorker();
  FlushPending();
}

AnalyticsSdk& AnalyticsSdk::Of(Engine& engine) {
  return engine.Installed<AnalyticsSdk>();
}

void AnalyticsSdk::Open(const std::filesystem::path& queueFile, const std::filesystem::path& exportFile) {
  StopWorker();
  {
    std::lock_guard db(dbMutex_);
    // The old connection is closed before the new one opens, since both may name the same file. If
    // opening throws, db_ stays null, no worker starts and events go on waiting in memory.
    db_.reset();
    db_ = std::make_unique<SqliteFile>(queueFile, "analytics queue", kSchema, kProbe);
    stored_ = static_cast<std::size_t>(ReadCount(db_->Connection(), "SELECT count(*) FROM events"));
    dropped_ = ReadCount(db_->Connection(), "SELECT value FROM counters WHERE name = 'dropped'");
  }
  exportPath_ = exportFile;
  {
    std::lock_guard lock(mutex_);
    // StopWorker leaves the flag set; without this a new worker would end at its first wait.
    stopping_ = false;
  }
  // Without threads the frames write the queue (Present).
  if (Background::Threads()) worker_ = std::thread([this] { Work(); });
}

void AnalyticsSdk::Initialize(std::string_view gameKey, std::string_view build) {
  if (gameKey.empty()) {
    if (!warnedNoKey_) Log::Warningf("analytics: no game key is set; no events are recorded");
    warnedNoKey_ = true;
    return;
  }
  // A second call keeps the running session, its build and its numbering.
  if (Initialized()) return;
  session_ = NewSessionId();
  build_ = std::string(build);
  sequence_ = 0;
  Log::Infof("analytics: session {} started (build {})", session_, build_);
}

bool AnalyticsSdk::Recording() const {
  const auto& prefs = PreferenceStore::Of(engine_);
  // Read anew for every event, so a changed setting applies from the next one. A missing privacy
  // answer counts as not accepted, while a missing analytics setting counts as on.
  return Initialized() && prefs.GetInt(PublisherSdk::kPrivacyKey, 0) == 1 &&
         prefs.GetInt(PublisherSdk::kAnalyticsKey, 1) == 1;
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                       std::string_view progression02, std::optional<int> score) {
  if (!Recording()) return;
  Event e;
  e.category = Category::Progression;
  e.status = status;
  e.progression01 = progression01;
  e.progression02 = progression02;
  e.score = score;
  Add(std::move(e));
}

void AnalyticsSdk::AddResourceEvent(FlowType flow, std::string_view currency, double amount,
                                    std::string_view itemType, std::string_view itemId) {
  if (!Recording()) return;
  Event e;
  e.category = Category::Resource;
  e.flow = flow;
  e.currency = currency;
  e.amount = amount;
  e.itemType = itemType;
  e.itemId = itemId;
  Add(std::move(e));
}

void AnalyticsSdk::AddDesignEvent(std::string_view eventId) {
  if (!Recording()) return;
  Event e;
  e.category = Category::Design;
  e.eventId = eventId;
  Add(std::move(e));
}

void AnalyticsSdk::Add(Event&& e) {
  e.session = session_;
  e.sequence = ++sequence_;
  e.utcTicks = engine_.clock().UtcNow().ticks;
  // recent_ is not touched by the worker, so it needs no lock. It gets its copy before the event
  // is moved into pending_.
  if (recent_.size() == kRecentEvents) recent_.pop_front();
  recent_.push_back(e);
  std::lock_guard lock(mutex_);
  // The worker may be behind (a slow disk): memory is bounded like the queue, the oldest go first.
  if (pending_.size() >= capacity_) {
    pending_.pop_front();
    ++dropped_;
    // dropped_ is the total shown to callers at once; droppedPending_ is the share that the next
    // batch still has to add to the file's counter.
    ++droppedPending_;
  }
  pending_.push_back(std::move(e));
}

std::string AnalyticsSdk::ToJsonLine(const Event& e) {
  // The ordered type keeps the keys as inserted. dump escapes line breaks inside strings, so an
  // event is always a single line, which the export format needs.
  nlohmann::ordered_json j;
  j["session"] = e.session;
  j["sequence"] = e.sequence;
  j["time"] = UtcText(e.utcTicks);
  j["category"] = kCategory[static_cast<int>(e.category)];
  switch (e.category) {
    case Category::Progression:
      j["status"] = kStatus[static_cast<int>(e.status)];
      j["progression01"] = e.progression01;
      if (!e.progression02.empty()) j["progression02"] = e.progression02;
      if (e.score) j["score"] = *e.score;
      break;
    case Category::Resource:
      j["flow"] = kFlow[static_cast<int>(e.flow)];
      j["currency"] = e.currency;
      j["amount"] = e.amount;
      j["itemType"] = e.itemType;
      j["itemId"] = e.itemId;
      break;
    case Category::Design:
      j["eventId"] = e.eventId;
      break;
  }
  return j.dump();
}

void AnalyticsSdk::Work() {
  std::deque<Event> batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    // The wait releases mutex_, and new events do not end it: they gather for up to kFlushSeconds
    // and are written together. Only a stop wakes it early, and what is still pending then is left
    // for a later flush.
    wake_.wait_for(lock, std::chrono::duration<double>(kFlushSeconds), [this] { return stopping_; });
    if (stopping_) break;
    if (pending_.empty()) continue;
    // Swapping under the lock and writing after its release means that Add never waits for the
    // disk.
    batch.swap(pending_);
    const std::int64_t droppedBefore = std::exchange(droppedPending_, 0);
    lock.unlock();
    {
      std::lock_guard db(dbMutex_);
      WriteBatch(batch, droppedBefore);
    }
    batch.clear();
    lock.lock();
  }
}

void AnalyticsSdk::WriteBatch(std::deque<Event>& batch, std::int64_t droppedBefore) {
  if (!db_ || batch.empty()) return;
  sqlite3* conn = db_->Connection();
  // One transaction for the whole batch saves a disk sync per event, and IMMEDIATE takes the write
  // lock now rather than at the first insert.
  if (!db_->Exec("BEGIN IMMEDIATE")) return;  // kept in the batch's place: retried with the next one
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(conn, "INSERT INTO events (line) VALUES (?1)", -1, &put, nullptr);
  bool ok = put != nullptr;
  for (const Event& e : batch) {
    if (!ok) break;
    const std::string line = ToJsonLine(e);
    sqlite3_bind_text(put, 1, line.data(), static_cast<int>(line.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(put) == SQLITE_DONE;
    sqlite3_reset(put);
  }
  sqlite3_finalize(put);
  if (!ok) {
    Log::Errorf("{}: cannot queue analytics events ({}); {} dropped", db_->Path().string(), db_->Error(),
                batch.size());
    // This also undoes the inserts that succeeded before the failing one, which is why the whole
    // batch is counted as dropped.
    db_->Exec("ROLLBACK");
    dropped_ += static_cast<std::int64_t>(batch.size());
    return;
  }
  std::size_t stored = stored_ + batch.size();
  // With a capacity of 10000, 9990 stored and a batch of 25, over is 15. If 3 more were dropped in
  // memory, the file's counter rises by 18 but dropped_ only by 15, since Add has already counted
  // the 3.
  const std::size_t over = stored > capacity_ ? stored - capacity_ : 0;
  const std::int64_t dropped = droppedBefore + static_cast<std::int64_t>(over);
  if (dropped > 0) {
    // When over is 0, LIMIT 0 deletes nothing and only the counter changes.
    const std::string trim = fmt::format(
        "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT {});"
        "INSERT INTO counters (name, value) VALUES ('dropped', {}) "
        "ON CONFLICT (name) DO UPDATE SET value = value + {}",
        over, dropped, dropped);
    if (db_->Exec(trim.c_str())) {
      stored -= over;
      dropped_ += static_cast<std::int64_t>(over);
    }
  }
  if (db_->Exec("COMMIT"))
    stored_ = stored;
  else
    db_->Exec("ROLLBACK");
}

void AnalyticsSdk::FlushPending() {
  std::lock_guard db(dbMutex_);
  // Checked before the swap, because a batch taken out of pending_ without a queue to go to would
  // be lost.
  if (!db_) return;  // not opened: the events stay in memory
  std::deque<Event> batch;
  std::int64_t droppedBefore = 0;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
    droppedBefore = std::exchange(droppedPending_, 0);
  }
  WriteBatch(batch, droppedBefore);
}

std::size_t AnalyticsSdk::Export() {
  // Called before the lock below, as FlushPending takes dbMutex_ itself and a std::mutex cannot be
  // locked twice by one thread.
  FlushPending();
  std::lock_guard db(dbMutex_);
  if (!db_ || exportPath_.empty()) return 0;
  sqlite3* conn = db_->Connection();
  sqlite3_stmt* read = nullptr;
  if (sqlite3_prepare_v2(conn, "SELECT id, line FROM events ORDER BY id", -1, &read, nullptr) != SQLITE_OK)
    return 0;
  std::string lines;
  std::int64_t last = 0;
  std::size_t count = 0;
  while (sqlite3_step(read) == SQLITE_ROW) {
    // Rows come in id order, so the last id read bounds the deletion below. dbMutex_ is held
    // throughout, so the worker cannot add rows in between.
    last = sqlite3_column_int64(read, 0);
    lines.append(reinterpret_cast<const char*>(sqlite3_column_text(read, 1)),
                 static_cast<std::size_t>(sqlite3_column_bytes(read, 1)));
    lines += '\n';
    ++count;
  }
  sqlite3_finalize(read);
  if (count == 0) return 0;
  std::string error;
  if (!SafeFile::AppendLines(exportPath_, lines, error)) {
    Log::Errorf("{}: cannot write the analytics export: {}; the events stay queued", exportPath_.string(),
                error);
    return 0;
  }
  // Removed only once they are in the file: an export cut short repeats lines rather than lose them.
  if (!db_->Exec(fmt::format("DELETE FROM events WHERE id <= {}", last).c_str())) return 0;
  stored_ = static_cast<std::size_t>(ReadCount(conn, "SELECT count(*) FROM events"));
  exportedTotal_ += static_cast<std::int64_t>(count);
  return count;
}

void AnalyticsSdk::SetCapacity(std::size_t events) {
  // Add reads the capacity under mutex_ and WriteBatch under dbMutex_, so changing it takes both.
  // 0 becomes 1, as Add needs room for the event it is adding.
  std::lock_guard db(dbMutex_);
  std::lock_guard lock(mutex_);
  capacity_ = events == 0 ? 1 : events;
}

std::size_t AnalyticsSdk::QueueSize() const {
  std::lock_guard lock(mutex_);
  // stored_ is atomic because the worker changes it under dbMutex_; reading it here does not wait
  // for a write in progress.
  return pending_.size() + stored_.load();
}

void AnalyticsSdk::StopWorker() {
  if (!worker_.joinable()) return;
  {
    // Setting the flag under the lock keeps the worker from missing the notification between
    // testing the flag and going to sleep. The caller must hold neither mutex, since the worker
    // may need both before it can be joined.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void AnalyticsSdk::Present(Engine&) {
  // With a worker running, frames leave the queue alone; otherwise they flush it here at the same
  // interval.
  if (worker_.joinable() || !db_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ < std::chrono::duration<double>(kFlushSeconds)) return;
  lastFlush_ = now;
  FlushPending();
}

void AnalyticsSdk::ApplicationPause(Engine&, bool paused) {
  // Resuming exports nothing. A quit that follows a pause finds only what was recorded since, and
  // with an empty queue Export leaves the file untouched.
  if (paused) Export();
}

void AnalyticsSdk::ApplicationQuit(Engine&) {
  Export();
}

}  // namespace engine
