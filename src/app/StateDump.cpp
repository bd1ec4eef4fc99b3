#include "app/StateDump.h"

#include <string>
#include <variant>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace zamborra {

nlohmann::ordered_json StateDump::Snapshot(engine::Engine& engine) {
  nlohmann::ordered_json s;
  s["frame"] = engine.time().frameCount;
  s["scene"] = engine.scene() ? nlohmann::ordered_json(engine.scene()->name()) : nlohmann::ordered_json();
  s["prefs"] = Prefs(engine);
  s["game"] = Game(engine);
  return s;
}

nlohmann::ordered_json StateDump::Prefs(engine::Engine& engine) {
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (const auto& [key, value] : engine::PreferenceStore::Of(engine).All())
    std::visit([&prefs, &key](const auto& v) { prefs[key] = v; }, value);
  return prefs;
}

nlohmann::ordered_json StateDump::Game(engine::Engine&) {
  const GameManager* game = GameManager::Instance;
  if (game == nullptr) return nullptr;
  nlohmann::ordered_json g;
  g["currentState"] = std::string(GameStateName(game->currentState));
  g["score"] = game->score;
  g["prevHighscore"] = game->prevHighscore;
  g["totalCoins"] = game->totalCoins;
  g["totalDiamonds"] = game->totalDiamonds;
  g["collectedCoins"] = game->collectedCoins;
  g["finished"] = game->finished;
  g["gameOver"] = game->gameOver;
  if (const LevelManager* levels = LevelManager::Instance) {
    g["currLvlIndex"] = levels->currLvlIndex;
    g["targetsLeft"] = levels->targetsForLevel.size();
    g["targetCount"] = levels->targetCount;
    g["destroyedTargets"] = levels->destroyedTargets;
  } else {
    g["currLvlIndex"] = nullptr;
    g["targetsLeft"] = nullptr;
  }
  return g;
}

}  // namespace zamborra
