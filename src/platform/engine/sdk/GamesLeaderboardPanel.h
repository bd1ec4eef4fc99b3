#pragma once

#include <array>
#include <string>
#include <vector>

#include <engine/core/Event.h>
#include <engine/core/Lifetime.h>
#include <engine/core/SceneObject.h>
#include <engine/sdk/GameServices.h>

namespace engine {

class Image;
class Scene;
class Text;

// The game services' leaderboard view over the current scene: today, this week or all time, the top
// ten scores with their dates, and the player's best of all time.
// Objects (for taps by path): "GamesLeaderboard/Panel/Today", ".../Week", ".../AllTime",
// ".../Close"; rows "GamesLeaderboard/Panel/Rows/Row0".."Row9" with "Rank", "Score" and "Date";
// "GamesLeaderboard/Panel/Best".
class GamesLeaderboardPanel {
 public:
  GamesLeaderboardPanel(Scene& scene, const GameServices& services, std::string leaderboardId);
  ~GamesLeaderboardPanel();
  GamesLeaderboardPanel(const GamesLeaderboardPanel&) = delete;
  GamesLeaderboardPanel& operator=(const GamesLeaderboardPanel&) = delete;

  void Select(GameServices::Period period);
  GameServices::Period Selected() const { return period_; }
  // Reads the scores again (a new one was reported while the panel is open).
  void Refresh();
  // The scores on show, best first.
  const std::vector<GameServices::Score>& Shown() const { return shown_; }
  bool Closed() const { return closed_; }
  bool Alive() const { return static_cast<bool>(root_); }

 private:
  struct Row {
    SceneObject* object = nullptr;
    Text* rank = nullptr;
    Text* score = nullptr;
    Text* date = nullptr;
  };

  const GameServices& services_;
  std::string leaderboardId_;
  GameServices::Period period_ = GameServices::Period::AllTime;
  bool closed_ = false;
  Weak<SceneObject> root_;
  std::array<Image*, 3> tabs_{};
  std::array<Row, GameServices::kTopScores> rows_{};
  std::vector<GameServices::Score> shown_;
  Text* empty_ = nullptr;
  Text* best_ = nullptr;
  Subscription onToday_, onWeek_, onAllTime_, onClose_;
};

}  // namespace engine
