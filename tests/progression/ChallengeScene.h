#pragma once

#include <string>

#include <engine/core/SceneObject.h>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "progression/DailyChallengesManager.h"
#include "progression/DataTracker.h"
#include "progression/UpgradeManager.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {

// The statistics tracker and the challenge manager with what they read: coins, upgrade prices and the
// level index; a ceiling object for the tracker to switch. The wall clock stands still until moved.
struct ChallengeScene {
  GameTestScene t;

  ChallengeScene() { t.engine().clock().Freeze(Epoch()); }

  static engine::DateTime Epoch() {
    return engine::DateTime::FromCivil(2026, 12, 22, 18, 0, 0, engine::DateTime::Kind::Utc);
  }

  void Load() {
    Build();
    t.Frames(1);
  }
  // The scene built and awake, before its first frame (nothing has started).
  void Build() {
    t.LoadJson(R"({"layers": ["Default", "Ceiling"], "objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "LevelManager", "components": [{"type": "LevelManager", "levels": [{"scoreForLevel": 20,
        "maxHPForTarget": 4, "maxTargets": 3}]}]},
      {"name": "UpgradeManager", "components": [{"type": "UpgradeManager"}]},
      {"name": "DailyChallengesManager", "components": [{"type": "DailyChallengesManager"}]},
      {"name": "DataTracker", "components": [{"type": "DataTracker", "ceiling": "Ceiling"}]},
      {"name": "Ceiling", "layer": "Ceiling", "active": false}]})");
  }
  // The game quits; the store stays.
  void Quit() {
    t.engine().SendApplicationQuit();
    t.engine().UnloadScene();
  }
  // A quit and a new start on the same store.
  void Restart() {
    Quit();
    Load();
  }

  DataTracker& tracker() { return *DataTracker::Instance; }
  GameData& stats() { return DataTracker::Instance->data; }
  DailyChallengesManager& challenges() { return *DailyChallengesManager::Instance; }
  ChallengeData& slot(int i) { return *DailyChallengesManager::Instance->currentChallenges[i]; }
  GameManager& game() { return *GameManager::Instance; }
  bool CeilingActive() { return t.scene().Find("Ceiling")->activeSelf(); }
  void AdvanceClock(double seconds) { t.engine().clock().Advance(engine::TimeSpan::FromSeconds(seconds)); }

  // Puts a challenge of `type` in slot `i` as if it had just been given.
  ChallengeData& Give(int i, ChallengeType type, ChallengeProgressType progress, int max, int reward = 50) {
    ChallengeData c("challenge_" + std::to_string(i), "test");
    c.type = type;
    c.progressType = progress;
    c.maxProgressCount = max;
    c.reward = reward;
    challenges().currentChallenges[i] = c;
    tracker().NewChallengeGiven(type);
    return slot(i);
  }
};

}  // namespace zamborra::testing
