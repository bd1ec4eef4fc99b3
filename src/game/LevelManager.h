#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include <engine/core/Component.h>

#include "base/Level.h"
#include "base/SingletonBehaviour.h"
#include "base/TargetSizeHPPair.h"

namespace zamborra {

// Breaks each level's points budget into a random target list, feeds it into the field at the level's
// pace and detects the won level. Past the authored list the last level grows harder without end.
// The list holds at most kListedAhead targets: a larger budget keeps its rest undrawn and draws a new
// target for every one released, so a level of millions of targets starts as fast as a small one.
class LevelManager : public SingletonBehaviour<LevelManager> {
 public:
  // Authored (inline list or "levels": "levels.json", a file under the assets folder).
  std::vector<Level> levels;
  std::vector<TargetSizeHPPair> targetsForLevel;
  Level* currentLevel = nullptr;
  int currLvlIndex = 0;
  int targetSpawned = 0;
  int targetCount = 0;
  float timer = 5.0f;
  int destroyedTargets = 0;

  // Removals a listed target causes, itself and every target its splits produce, by size - 1.
  static constexpr int kRemovalsForSize[4] = {1, 3, 7, 15};
  static constexpr std::size_t kListedAhead = 1024;
  // Far past any level a player reaches; keeps the level number and its arithmetic within an int.
  static constexpr int kMaxLevelIndex = 1'000'000'000;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  int GetLevel() const;
  void LoadLevel(bool onStart);
  void SetLevel();
  void CheckLevel();
  void Play();
  void TargetDestroyed();
  void NextLevel();
  void GameOver();

  // Reads and checks a level list; a list the level algorithms cannot play throws engine::SceneError
  // naming `source` and the level.
  static std::vector<Level> ParseLevels(const nlohmann::json& list, const std::string& source);
  static std::vector<Level> LoadLevelsFile(const std::filesystem::path& file);

 protected:
  // What the field holds now, and releasing a target into it (the TargetManager answers these).
  // Virtual so level tests can play on a field they fill by hand (tests/game/GameFlowFixture.h).
  virtual int ActiveTargetCount() const;
  virtual int PointsInPlay() const;
  virtual void SpawnTarget(const TargetSizeHPPair& pair);

 private:
  void ScaleCurrentLevel();
  // Appends one target drawn from the budget not yet listed.
  void DrawTarget();
  // targetCount: the removals of the targets drawn so far and, while budget is left undrawn, the
  // removals it is expected to give.
  void CountTargets();

  // The budget not yet drawn into targetsForLevel, and what drawing needs.
  std::int64_t undrawn_ = 0;
  std::int64_t drawnRemovals_ = 0;
  TargetSize allowed_[4] = {};
  int allowedCount_ = 0;
};

}  // namespace zamborra
