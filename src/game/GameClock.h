#pragma once

#include <engine/core/DateTime.h>
#include <engine/core/Extension.h>

namespace engine {
class Engine;
}

namespace zamborra {

// The wall clock as the game counts time: never earlier than the latest moment it has seen (a mark
// kept in the store), so a clock set back pays nothing and moves nothing back, and time counts again
// only past the mark. One per engine: GameClock::Of(engine).
class GameClock : public engine::Extension {
 public:
  explicit GameClock(engine::Engine& engine);
  static GameClock& Of(engine::Engine& engine);

  engine::DateTime UtcNow();
  // Local time of UtcNow().
  engine::DateTime Now();
  // Saves the mark; called with the times taken from this clock, in the same commit.
  void StoreMark();

 private:
  engine::Engine& engine_;
  bool loaded_ = false;
  engine::DateTime mark_{0, engine::DateTime::Kind::Utc};
  engine::DateTime stored_{0, engine::DateTime::Kind::Utc};
};

}  // namespace zamborra
