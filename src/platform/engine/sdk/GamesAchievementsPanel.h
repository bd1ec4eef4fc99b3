#pragma once

#include <engine/core/Event.h>
#include <engine/core/Lifetime.h>
#include <engine/core/SceneObject.h>

namespace engine {

class Scene;

// The game services' achievements view. The game has none yet, and the view says so.
// Objects (for taps by path): "GamesAchievements/Panel/Close".
class GamesAchievementsPanel {
 public:
  explicit GamesAchievementsPanel(Scene& scene);
  ~GamesAchievementsPanel();
  GamesAchievementsPanel(const GamesAchievementsPanel&) = delete;
  GamesAchievementsPanel& operator=(const GamesAchievementsPanel&) = delete;

  bool Closed() const { return closed_; }
  bool Alive() const { return static_cast<bool>(root_); }

 private:
  bool closed_ = false;
  Weak<SceneObject> root_;
  Subscription onClose_;
};

}  // namespace engine
