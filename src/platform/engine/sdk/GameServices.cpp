/*
 * Answers sign-in, score and leaderboard requests from a small SQLite store and the current scene.
 * Authenticate and ReportScore settle a result and hand the callback to Finish, which queues it in
 * due_; Animate delivers that queue. When the player has to be asked, callbacks wait in
 * waitingForDialog_ until Animate sees a result and passes it to Answered. The sign-in answer
 * lives in two places: signedIn_ for this run and a row of the account table for later ones.
 */
#include <sqlite3.h>

#include <utility>

#include <engine/core/Clock.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/sdk/GameServices.h>
#include <engine/sdk/GamesAchievementsPanel.h>
#include <engine/sdk/GamesLeaderboardPanel.h>
#include <engine/sdk/GamesSignInDialog.h>
#include <engine/storage/SqliteFile.h>

namespace engine {

namespace {
// IF NOT EXISTS lets the same text run on a file that already has the tables, leaving their rows
// alone. Scores have no unique key besides the id SQLite assigns, so reporting the same score
// twice gives two rows.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS account (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY, leaderboard TEXT NOT NULL, "
    "score INTEGER NOT NULL, utc INTEGER NOT NULL)";
// SQLite column types are only affinities, so text can sit in an INTEGER column; typeof looks at
// what is really stored. The sum is 0 when the rows all have the expected types; one bad account
// row and two bad score rows give 3.
constexpr const char* kProbe =
    "SELECT (SELECT count(*) FROM account WHERE typeof(name) <> 'text' OR typeof(value) <> 'text') + "
    "(SELECT count(*) FROM scores WHERE typeof(leaderboard) <> 'text' OR typeof(score) <> 'integer' OR "
    "typeof(utc) <> 'integer')";
constexpr std::int64_t kTicksPerDay = 86400LL * TimeSpan::kTicksPerSecond;
}  // namespace

GameServices::GameServices(Engine& engine)
    // Until a file is opened the service keeps its state in memory, for this run only.
    : engine_(engine),
      db_(std::make_unique<SqliteFile>(":memory:", "game services store", kSchema, kProbe)),
      // Nobody is there to answer the dialog of a headless engine.
      answer_(engine.options().headless ? Answer::NotNow : Answer::Person) {
  engine_.AddSystem(this);
}

// The leaderboard panel holds a reference to this service, so the views go first, while the
// service is still whole.
GameServices::~GameServices() {
  dialog_.reset();
  leaderboard_.reset();
  achievements_.reset();
  engine_.RemoveSystem(this);
}

GameServices& GameServices::Of(Engine& engine) {
  return engine.Installed<GameServices>();
}

// Rows written to the replaced store are not carried over, and signedIn_ stays as it was. Open the
// file before the first Authenticate if its remembered answer is to count.
void GameServices::Open(const std::filesystem::path& file) {
  // Made before the one in memory goes: a file that cannot be used leaves the service working for the run.
  db_ = std::make_unique<SqliteFile>(file, "game services store", kSchema, kProbe);
}

GameServices::Remembered GameServices::LoadRemembered() const {
  if (!db_) return Remembered::Unknown;
  sqlite3_stmt* stmt = nullptr;
  Remembered state = Remembered::Unknown;
  if (sqlite3_prepare_v2(db_->Connection(), "SELECT value FROM account WHERE name = 'signin'", -1, &stmt,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    // The text belongs to the statement and dies with sqlite3_finalize, so it is copied into a
    // string first.
    const auto* text = sqlite3_column_text(stmt, 0);
    const std::string value = text ? reinterpret_cast<const char*>(text) : "";
    // A missing row, a failed query or any other value counts as Unknown, which makes Authenticate
    // ask the player.
    state = value == "yes"  ? Remembered::SignedIn
            : value == "no" ? Remembered::Declined
                            : Remembered::Unknown;
  }
  sqlite3_finalize(stmt);
  return state;
}

// The name is the primary key, so the upsert keeps a single 'signin' row. Any state but SignedIn
// is stored as 'no'.
void GameServices::Remember(Remembered state) {
  if (!db_) return;
  db_->Exec(state == Remembered::SignedIn ? "INSERT INTO account (name, value) VALUES ('signin', 'yes') "
                                            "ON CONFLICT (name) DO UPDATE SET value = excluded.value"
                                          : "INSERT INTO account (name, value) VALUES ('signin', 'no') "
                                            "ON CONFLICT (name) DO UPDATE SET value = excluded.value");
}

void GameServices::Finish(Callback done, bool result) {
  if (done) due_.emplace_back(std::move(done), result);
}

void GameServices::Authenticate(Callback done) {
  // Read before the flag is set: with 'no' on file the first call gets false, and the second falls
  // through to the dialog.
  const bool firstThisRun = !askedThisRun_;
  askedThisRun_ = true;
  if (signedIn_) return Finish(std::move(done), true);
  switch (LoadRemembered()) {
    case Remembered::SignedIn:
      signedIn_ = true;
      return Finish(std::move(done), true);
    case Remembered::Declined:
      if (firstThisRun) return Finish(std::move(done), false);
      break;
    case Remembered::Unknown:
      break;
  }
  Scene* scene = engine_.scene();
  // Without a scene there is nowhere to ask. The request fails but nothing is remembered, so a
  // later one can still bring up the dialog.
  if (scene == nullptr) return Finish(std::move(done), false);
  // Requests made while the dialog is up join the list and share its one answer. Empty callbacks
  // may be in it too; Finish drops them.
  waitingForDialog_.push_back(std::move(done));
  if (!dialog_) dialog_ = std::make_unique<GamesSignInDialog>(*scene);
}

// Takes the answer by value because the dialog that holds it is destroyed in the first step.
void GameServices::Answered(bool signIn) {
  dialog_.reset();
  signedIn_ = signIn;
  Remember(signIn ? Remembered::SignedIn : Remembered::Declined);
  if (debugLog_) Log::Infof("game services: {}", signIn ? "signed in" : "sign-in declined");
  for (Callback& done : waitingForDialog_) Finish(std::move(done), signIn);
  waitingForDialog_.clear();
}

void GameServices::SignOut() {
  signedIn_ = false;
  // Stored as a refusal so that the next run does not sign in by itself.
  Remember(Remembered::Declined);
  leaderboard_.reset();
}

void GameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, Callback done) {
  bool accepted = false;
  if (signedIn_ && db_) {
    sqlite3_stmt* put = nullptr;
    if (sqlite3_prepare_v2(db_->Connection(),
                           "INSERT INTO scores (leaderboard, score, utc) VALUES (?1, ?2, ?3)", -1, &put,
                           nullptr) == SQLITE_OK) {
      // A string_view need not end in a zero, so the length is passed; SQLITE_TRANSIENT makes
      // SQLite take its own copy.
      sqlite3_bind_text(put, 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()),
                        SQLITE_TRANSIENT);
      sqlite3_bind_int64(put, 2, score);
      sqlite3_bind_int64(put, 3, engine_.clock().UtcNow().ticks);
      accepted = sqlite3_step(put) == SQLITE_DONE;
    }
    sqlite3_finalize(put);
    if (!accepted) Log::Errorf("{}: cannot keep the score ({})", db_->Path().string(), db_->Error());
  }
  // Refused reports are listed too, with accepted false, although they get no row in the table.
  reports_.push_back(Report{score, std::string(leaderboardId), accepted});
  if (leaderboard_) leaderboard_->Refresh();
  Finish(std::move(done), accepted);
}

void GameServices::ShowLeaderboardUI(std::string_view leaderboardId) {
  Scene* scene = engine_.scene();
  if (scene == nullptr) return;
  const std::string id = leaderboardId.empty() ? defaultLeaderboard_ : std::string(leaderboardId);
  leaderboard_ = std::make_unique<GamesLeaderboardPanel>(*scene, *this, id);
}

void GameServices::ShowAchievementsUI() {
  Scene* scene = engine_.scene();
  if (scene == nullptr) return;
  achievements_ = std::make_unique<GamesAchievementsPanel>(*scene);
}

std::vector<GameServices::Score> GameServices::TopScores(std::string_view leaderboardId, Period period,
                                                         int count) const {
  std::vector<Score> top;
  if (!db_) return top;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_->Connection(),
                         "SELECT score, utc FROM scores WHERE leaderboard = ?1 AND utc >= ?2 "
                         "ORDER BY score DESC, utc ASC LIMIT ?3",
                         -1, &stmt, nullptr) != SQLITE_OK)
    return top;
  // Scores are stored in UTC ticks, so the period's start must be in UTC as well; 0 lets all times
  // through.
  const std::int64_t since =
      period == Period::AllTime ? 0 : PeriodStart(period, engine_.clock().UtcNow()).ticks;
  sqlite3_bind_text(stmt, 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(stmt, 2, since);
  sqlite3_bind_int(stmt, 3, count);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    top.push_back(
        Score{sqlite3_column_int64(stmt, 0), DateTime{sqlite3_column_int64(stmt, 1), DateTime::Kind::Utc}});
  sqlite3_finalize(stmt);
  return top;
}

// Midnight is found in local time and then turned back into UTC. At an offset of +2 h, Sunday
// 23:00 UTC is Monday 01:00 local; both the day and the week start at Monday 00:00 local, which is
// returned as Sunday 22:00 UTC.
DateTime GameServices::PeriodStart(Period period, DateTime utcNow) {
  const TimeSpan offset = Clock::LocalOffsetAt(utcNow);
  const std::int64_t local = utcNow.ticks + offset.ticks;
  std::int64_t start = local - local % kTicksPerDay;
  // 0001-01-01 was a Monday: weeks start on Mondays.
  if (period == Period::Week) start -= (local / kTicksPerDay) % 7 * kTicksPerDay;
  if (period == Period::AllTime) start = 0;
  return DateTime{start - offset.ticks, DateTime::Kind::Utc};
}

void GameServices::Animate(Engine&) {
  // Runs before the queue is delivered, so callbacks waiting for the dialog are called in the same
  // pass that takes its answer.
  if (dialog_) {
    if (!dialog_->Alive())
      Answered(false);  // its scene went away: nobody answered
    else if (dialog_->Result())
      Answered(*dialog_->Result());
    else if (answer_ != Answer::Person)
      Answered(answer_ == Answer::SignIn);
  }
  // The close buttons merely set a flag; the panels are destroyed here, outside their own click
  // handlers.
  if (leaderboard_ && (!leaderboard_->Alive() || leaderboard_->Closed())) leaderboard_.reset();
  if (achievements_ && (!achievements_->Alive() || achievements_->Closed())) achievements_.reset();
  if (due_.empty()) return;
  // A callback may call Authenticate or ReportScore, which append to due_. Moving the list out
  // keeps this loop's iterators valid and leaves the new entries for the next pass.
  auto calls = std::move(due_);
  due_.clear();
  for (auto& [done, result] : calls) done(result);
}

}  // namespace engine
