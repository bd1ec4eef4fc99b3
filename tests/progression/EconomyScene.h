#pragma once

#include <string>

#include "game/GameManager.h"
#include "progression/OfflineCoins.h"
#include "progression/UpgradeManager.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {

// The game manager with the upgrade manager and the offline earnings, and nothing else: the coin and
// diamond totals are the game manager's, the values and prices the store's.
struct EconomyScene {
  GameTestScene t;

  void Load(const std::string& extraObjects = "") {
    t.LoadJson(R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "UpgradeManager", "components": [{"type": "UpgradeManager"}]},
      {"name": "OfflineCoins", "components": [{"type": "OfflineCoins"}]})" +
               extraObjects + "]}");
    t.Frames(1);
  }
  GameManager& game() { return *GameManager::Instance; }
  UpgradeManager& upgrades() { return *UpgradeManager::Instance; }
  OfflineCoins& offline() { return *OfflineCoins::Instance; }
  void SetCoins(int coins) { game().totalCoins = coins; }
};

}  // namespace zamborra::testing
