#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/sdk/GameServices.h>
#include <engine/sdk/GamesLeaderboardPanel.h>
#include <engine/sdk/GamesSignInDialog.h>
#include <engine/storage/StorageError.h>
#include <engine/ui/Text.h>

#include "support/ZamborraBinary.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Period = GameServices::Period;

// The file outlives each run in a test, while references returned by Restart end with the next
// Restart.
class GameServicesTest : public ::testing::Test {
 protected:
  // A new run of the game with a scene to show the service's screens over.
  GameServices& Restart() {
    run_.reset();
    run_ = std::make_unique<Engine>();
    run_->SetScene(std::make_unique<Scene>(*run_, "Game", 1));
    GameServices& services = GameServices::Of(*run_);
    services.Open(file());
    return services;
  }
  // Signs in and returns what the handler was told once the service answered.
  std::optional<bool> SignIn(GameServices& services, std::optional<bool> answer = std::nullopt) {
    // The handler writes to this local variable, so the service must answer within the single
    // frame advanced below.
    std::optional<bool> result;
    services.Authenticate([&result](bool r) { result = r; });
    EXPECT_FALSE(result.has_value()) << "answered inside the request";
    // Passing an answer also claims that the dialog appears. Without one, the result has to come
    // from what is stored.
    if (answer) {
      EXPECT_NE(services.SignInDialog(), nullptr) << "the player is asked";
      // EXPECT_NE does not stop the test, so the pointer is checked again before it is used.
      if (services.SignInDialog()) services.SignInDialog()->Answer(*answer);
    }
    run_->Advance(1);
    return result;
  }
  fs::path file() const { return dir_ / "game-services.sqlite"; }

  zamborra::testing::TempDir dir_;  // outlives the run, which goes first
  std::unique_ptr<Engine> run_;
};

TEST_F(GameServicesTest, TheFirstAnswerIsRememberedForLaterStarts) {
  GameServices& first = Restart();
  EXPECT_EQ(SignIn(first, true), true);
  EXPECT_TRUE(first.IsAuthenticated());

  GameServices& later = Restart();
  EXPECT_EQ(SignIn(later), true) << "no dialog after a yes";
  EXPECT_EQ(later.SignInDialog(), nullptr);

  later.SignOut();
  EXPECT_FALSE(later.IsAuthenticated());
  // After a sign-out or a "not now", a start does not ask; the player's own press does.
  GameServices& afterSignOut = Restart();
  // The first request of a run counts as the automatic one and is refused quietly after a
  // sign-out; the second request in the same run counts as the player's press and opens the
  // dialog.
  EXPECT_EQ(SignIn(afterSignOut), false);
  EXPECT_EQ(SignIn(afterSignOut, false), false);
  GameServices& afterNotNow = Restart();
  EXPECT_EQ(SignIn(afterNotNow), false);
  EXPECT_EQ(SignIn(afterNotNow, true), true);
}

TEST_F(GameServicesTest, ScoresAreKeptOnlyWhileSignedInAndRankedByPeriod) {
  GameServices& services = Restart();
  std::vector<bool> answers;
  auto report = [&](std::int64_t score) {
    services.ReportScore(score, "board", [&](bool ok) { answers.push_back(ok); });
  };
  // Its handler still gets an answer, the single false at the front of the list checked below.
  report(999);  // signed out: refused, not kept
  SignIn(services, true);
  // Two weeks ago, three days ago, now: one in each period.
  run_->clock().Advance(TimeSpan::FromSeconds(-14 * 86400.0));
  report(500);
  run_->clock().Advance(TimeSpan::FromSeconds(11 * 86400.0));
  report(300);
  run_->clock().Advance(TimeSpan::FromSeconds(3 * 86400.0));
  for (int s : {40, 120, 40}) report(s);
  // It would lead every list below if boards were mixed. The handler may be left out.
  services.ReportScore(7000, "another board", nullptr);
  run_->Advance(1);
  EXPECT_EQ(answers, (std::vector<bool>{false, true, true, true, true, true}));

  auto values = [&](Period period, int count = GameServices::kTopScores) {
    std::vector<std::int64_t> v;
    // Each query starts a new run, so the values come from the file and the clock is a fresh one.
    // It also shows that scores can be read without signing in again.
    for (const auto& s : Restart().TopScores("board", period, count)) v.push_back(s.value);
    return v;
  };
  // Equal scores are separate entries, so 40 appears twice.
  EXPECT_EQ(values(Period::AllTime), (std::vector<std::int64_t>{500, 300, 120, 40, 40}));
  EXPECT_EQ(values(Period::AllTime, 2), (std::vector<std::int64_t>{500, 300}));
  EXPECT_EQ(values(Period::Today), (std::vector<std::int64_t>{120, 40, 40}));
  const auto week = values(Period::Week);
  // Three days ago lies in this week from Thursday on.
  EXPECT_TRUE(week == (std::vector<std::int64_t>{120, 40, 40}) ||
              week == (std::vector<std::int64_t>{300, 120, 40, 40}));
}

TEST_F(GameServicesTest, PeriodsStartAtLocalMidnightAndOnMonday) {
  // Thursday 2026-12-24 15:30 local.
  const TimeSpan offset =
      Clock::LocalOffsetAt(DateTime::FromCivil(2026, 12, 24, 12, 0, 0, DateTime::Kind::Utc));
  // Subtracting the local offset gives the instant at which a clock on this machine shows 15:30,
  // so the test holds in any time zone. With an offset of one hour this is 14:30 UTC, and the day
  // starts at 23:00 UTC on the 23rd.
  const DateTime utc = DateTime::FromCivil(2026, 12, 24, 15, 30, 0, DateTime::Kind::Utc) - offset;
  auto local = [&](DateTime d) { return (d + offset).ToCivil(); };
  const auto today = local(GameServices::PeriodStart(Period::Today, utc));
  EXPECT_EQ((std::vector<int>{today.day, today.hour, today.minute}), (std::vector<int>{24, 0, 0}));
  // The 24th is a Thursday, so the week began three days earlier, on the 21st.
  const auto week = local(GameServices::PeriodStart(Period::Week, utc));
  EXPECT_EQ((std::vector<int>{week.month, week.day, week.hour}), (std::vector<int>{12, 21, 0}));
}

TEST_F(GameServicesTest, TheLeaderboardPanelShowsTheTopTenWithDatesAndTheBest) {
  GameServices& services = Restart();
  SignIn(services, true);
  // Twelve scores for ten rows: row 0 shows 12,000, row 9 shows 12,000 - 9 * 1,000 = 3,000, and
  // the two lowest are left out.
  for (int s = 1; s <= 12; ++s) services.ReportScore(s * 1000, "board", nullptr);
  services.ShowLeaderboardUI("board");
  ASSERT_NE(services.LeaderboardPanel(), nullptr);
  Scene& scene = *run_->scene();
  auto text = [&](const std::string& path) {
    return scene.Find("GamesLeaderboard/Panel/" + path)->GetComponent<Text>()->text();
  };
  EXPECT_EQ(text("Rows/Row0/Rank"), "1.");
  EXPECT_EQ(text("Rows/Row0/Score"), "12,000");
  EXPECT_EQ(text("Rows/Row9/Score"), "3,000");
  EXPECT_FALSE(text("Rows/Row9/Date").empty());
  EXPECT_EQ(text("Best"), "Your best: 12,000");
  EXPECT_FALSE(scene.Find("GamesLeaderboard/Panel/Empty")->activeSelf());

  // All the scores were reported just now, so narrowing the period keeps the same leader.
  services.LeaderboardPanel()->Select(Period::Today);
  EXPECT_EQ(services.LeaderboardPanel()->Selected(), Period::Today);
  EXPECT_EQ(text("Rows/Row0/Score"), "12,000");
  services.ShowLeaderboardUI("empty board");
  EXPECT_TRUE(scene.Find("GamesLeaderboard/Panel/Empty")->activeSelf());
  EXPECT_FALSE(scene.Find("GamesLeaderboard/Panel/Rows/Row0")->activeSelf());
}

TEST_F(GameServicesTest, TheLeaderboardShowsScoresAtBothEndsOfTheirRange) {
  GameServices& services = Restart();
  SignIn(services, true);
  services.ReportScore(std::numeric_limits<std::int64_t>::max(), "board", nullptr);
  // The smallest value has no positive counterpart in 64 bits, so formatting it by flipping the
  // sign would overflow.
  services.ReportScore(std::numeric_limits<std::int64_t>::min(), "board", nullptr);
  services.ShowLeaderboardUI("board");
  Scene& scene = *run_->scene();
  auto text = [&](const std::string& path) {
    return scene.Find("GamesLeaderboard/Panel/" + path)->GetComponent<Text>()->text();
  };
  EXPECT_EQ(text("Rows/Row0/Score"), "9,223,372,036,854,775,807");
  EXPECT_EQ(text("Rows/Row1/Score"), "-9,223,372,036,854,775,808");
}

// A file that opens but whose format SQLite does not support is refused; the sanitizer build also
// checks that the refused file's connection is closed.
TEST_F(GameServicesTest, AFileOfAnUnsupportedFormatIsRefusedNamingIt) {
  Restart();
  // Ends the run so that the file is closed before its bytes are read and changed.
  run_.reset();
  std::string bytes;
  {
    std::ifstream in(file(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The highest byte changed below is number 47.
  ASSERT_GT(bytes.size(), 48u);
  bytes[44] = bytes[45] = bytes[46] = 0;  // the schema format number, past the ones SQLite knows
  bytes[47] = 9;
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
  run_ = std::make_unique<Engine>();
  // Caught by hand because the message matters too: it has to name the file.
  try {
    GameServices::Of(*run_).Open(file());
    ADD_FAILURE() << "opened";
  } catch (const StorageError& e) {
    EXPECT_NE(std::string(e.what()).find(file().string()), std::string::npos) << e.what();
  }
}

TEST_F(GameServicesTest, ADamagedOrForeignFileIsKeptAsideAndAFreshOneUsed) {
  auto keptCount = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      n += e.path().filename().string().starts_with("game-services.sqlite.corrupt-") ? 1 : 0;
    return n;
  };
  std::ofstream(file(), std::ios::binary) << std::string(2048, '\x7f');
  GameServices& afterGarbage = Restart();
  EXPECT_EQ(keptCount(), 1);
  EXPECT_EQ(SignIn(afterGarbage, true), true);
  // Another program's tables, and ours holding what they cannot (a sign-in row of NULL stopped the game
  // at every start).
  const char* files[] = {
      "CREATE TABLE scores (player, points)",
      "CREATE TABLE account (name, value); INSERT INTO account VALUES ('signin', NULL);"
      "CREATE TABLE scores (id INTEGER PRIMARY KEY, leaderboard, score, utc)",
      "CREATE TABLE account (name, value); CREATE TABLE scores (id INTEGER PRIMARY KEY, leaderboard, score, "
      "utc); INSERT INTO scores VALUES (1, 'board', 'lots', 0)",
  };
  // Starts at 1 for the garbage file already set aside above.
  int kept = 1;
  for (const char* sql : files) {
    SCOPED_TRACE(sql);
    run_.reset();
    fs::remove(file());
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    // Asserted, because a mistake in the SQL would leave a different file from the one the case
    // describes.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    GameServices& services = Restart();
    EXPECT_EQ(keptCount(), ++kept);
    // The dialog is expected again, since an earlier yes went away with the file it was stored in.
    EXPECT_EQ(SignIn(services, true), true) << "the fresh file works";
    EXPECT_TRUE(services.TopScores("board", Period::AllTime).empty());
  }
}

}  // namespace
}  // namespace engine
