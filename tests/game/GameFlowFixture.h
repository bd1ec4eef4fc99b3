#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {

// A level manager on a field the test fills by hand: released targets land on it, the test removes them.
class FieldLevelManager : public LevelManager {
 public:
  int onField = 0;
  int pointsOnField = 0;
  std::vector<TargetSizeHPPair> spawned;

  int ActiveTargetCount() const override { return onField; }
  int PointsInPlay() const override { return pointsOnField; }
  void SpawnTarget(const TargetSizeHPPair& pair) override {
    spawned.push_back(pair);
    ++onField;
    pointsOnField += pair.hp;
  }
  // A target leaves the field and reports, as a target does when it is removed.
  void Remove(int hp = 0) {
    --onField;
    pointsOnField -= hp;
    TargetDestroyed();
  }
};

// Game manager + level manager (on a hand-filled field) + input manager, with the given level list.
class GameFlowTest : public ::testing::Test {
 protected:
  static constexpr const char* kTwoLevels =
      R"([{"scoreForLevel": 20, "maxHPForTarget": 4, "maxTargets": 3, "toExclude": ["ExtraLarge"]},
          {"scoreForLevel": 40, "maxHPForTarget": 10, "maxTargets": 3}])";

  GameTestScene t;

  void Load(const std::string& levels = kTwoLevels, bool withInput = false) {
    t.registry().Add<FieldLevelManager>("LevelManager");
    t.LoadJson(fmt::format(
        R"({{"objects": [
        {{"name": "GameManager", "components": [{{"type": "GameManager"}}]}},
        {{"name": "LevelManager", "components": [{{"type": "LevelManager", "levels": {}}}]}}{}]}})",
        levels, withInput ? R"(, {"name": "InputManager", "components": [{"type": "InputManager"}]})" : ""));
    t.Frames(1);  // Start
  }
  GameManager& game() { return *GameManager::Instance; }
  FieldLevelManager& levels() { return static_cast<FieldLevelManager&>(*LevelManager::Instance); }
};

}  // namespace zamborra::testing
