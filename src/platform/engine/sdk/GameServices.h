#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <engine/core/DateTime.h>
#include <engine/core/Extension.h>
#include <engine/core/System.h>

namespace engine {

class Engine;
class SqliteFile;
class GamesSignInDialog;
class GamesLeaderboardPanel;
class GamesAchievementsPanel;

// Our game services: a local service with the shape of the phone's (sign-in, sign-out, a score
// leaderboard, the leaderboard and achievements views). One per engine: GameServices::Of(engine).
//
// Sign-in: the first one asks the player in a dialog (sign in / not now) and the answer is remembered
// in the service's own file. Later sign-ins after a "sign in" succeed without asking; after a "not now"
// (or a sign-out) the first request of a run is answered false without asking, as phone services stop
// prompting a player who said no, and any later request (the player pressed the sign-in control) asks
// again. Completion handlers are called in a later animate phase, never inside the request.
//
// Scores reported while signed in are kept in SQLite with their UTC time; reports while signed out
// fail and are not kept. A damaged or foreign file is kept aside under a time-stamped name.
class GameServices final : public Extension, public System {
 public:
  using Callback = std::function<void(bool)>;
  // Who answers the sign-in dialog (not now, in a headless engine, unless told otherwise).
  enum class Answer : std::uint8_t { Person, SignIn, NotNow };
  enum class Period : std::uint8_t { Today, Week, AllTime };
  struct Score {
    std::int64_t value = 0;
    DateTime utc{};
  };
  struct Report {
    std::int64_t score = 0;
    std::string leaderboard;
    bool accepted = false;
  };

  static constexpr int kTopScores = 10;

  explicit GameServices(Engine& engine);
  ~GameServices() override;
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  static GameServices& Of(Engine& engine);

  // Throws StorageError when the path cannot be used at all. Until then, and after such a failure, the
  // service keeps its state in memory.
  void Open(const std::filesystem::path& file);

  void SetDebugLog(bool on) { debugLog_ = on; }
  void SetDefaultLeaderboard(std::string_view id) { defaultLeaderboard_ = std::string(id); }
  const std::string& DefaultLeaderboard() const { return defaultLeaderboard_; }

  void Authenticate(Callback done);
  bool IsAuthenticated() const { return signedIn_; }
  void SignOut();
  void ReportScore(std::int64_t score, std::string_view leaderboardId, Callback done);
  // Opens the leaderboard panel on `leaderboardId` (the default one when empty).
  void ShowLeaderboardUI(std::string_view leaderboardId = {});
  void ShowAchievementsUI();

  // Highest first, at most `count`; ties by time, the earlier first.
  std::vector<Score> TopScores(std::string_view leaderboardId, Period period, int count = kTopScores) const;
  // The start of a period at the local time `now` (today: local midnight; this week: Monday's).
  static DateTime PeriodStart(Period period, DateTime utcNow);

  void SetAnswer(Answer answer) { answer_ = answer; }
  Answer GetAnswer() const { return answer_; }
  // The reports of this run, in order (the state snapshot).
  const std::vector<Report>& Reports() const { return reports_; }
  GamesSignInDialog* SignInDialog() const { return dialog_.get(); }
  GamesLeaderboardPanel* LeaderboardPanel() const { return leaderboard_.get(); }
  GamesAchievementsPanel* AchievementsPanel() const { return achievements_.get(); }

  // The dialog's answer.
  void Answered(bool signIn);

  int Order() const override { return 60; }
  void Animate(Engine&) override;

 private:
  enum class Remembered : std::uint8_t { Unknown, SignedIn, Declined };
  Remembered LoadRemembered() const;
  void Remember(Remembered state);
  void Finish(Callback done, bool result);

  Engine& engine_;
  std::unique_ptr<SqliteFile> db_;
  Answer answer_;
  std::string defaultLeaderboard_;
  bool debugLog_ = true;
  bool signedIn_ = false;
  bool askedThisRun_ = false;
  std::vector<Callback> waitingForDialog_;
  std::vector<std::pair<Callback, bool>> due_;  // called in the next animate phase
  std::vector<Report> reports_;
  std::unique_ptr<GamesSignInDialog> dialog_;
  std::unique_ptr<GamesLeaderboardPanel> leaderboard_;
  std::unique_ptr<GamesAchievementsPanel> achievements_;
};

}  // namespace engine
