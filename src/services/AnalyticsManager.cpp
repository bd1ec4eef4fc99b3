/*
 * Turns level, coin and challenge happenings into calls on the analytics SDK. Level events read
 * the level index and score from the live managers at the moment of the call, so they must be sent
 * before either value is changed for the next level. Challenge reports all end in Design, which
 * builds one id from a prefix and a kind.
 */
#include "services/AnalyticsManager.h"

#include <string>

#include <engine/sdk/AnalyticsSdk.h>

#include "base/GameSettings.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"

namespace zamborra {

namespace {
using Sdk = engine::AnalyticsSdk;
}

void AnalyticsManager::StartSdk(engine::Engine& engine) {
  const GameSettings& settings = GameSettings::Of(engine);
  Sdk::Of(engine).Initialize(settings.analyticsGameKey, settings.build);
}

// Without a level manager the report goes out as index 0.
int AnalyticsManager::LevelIndex() const {
  return LevelManager::Instance ? LevelManager::Instance->currLvlIndex : 0;
}

int AnalyticsManager::Score() const {
  return GameManager::Instance ? GameManager::Instance->score : 0;
}

// Index 3 is sent as the single id "Level3".
void AnalyticsManager::LevelStarted() {
  Sdk::Of(engine()).AddProgressionEvent(Sdk::ProgressionStatus::Start, kLevel + std::to_string(LevelIndex()));
}

void AnalyticsManager::LevelCompleted() {
  Sdk::Of(engine()).AddProgressionEvent(Sdk::ProgressionStatus::Complete, kLevel,
                                        std::to_string(LevelIndex()), Score());
}

void AnalyticsManager::LevelFailed() {
  Sdk::Of(engine()).AddProgressionEvent(Sdk::ProgressionStatus::Fail, kLevel, std::to_string(LevelIndex()),
                                        Score());
}

void AnalyticsManager::Upgrade(UpgradeType upgradeType, int cost) {
  Sdk::Of(engine()).AddResourceEvent(Sdk::FlowType::Sink, kCoins, cost, kUpgrade,
                                     UpgradeTypeName(upgradeType));
}

void AnalyticsManager::CollectedCoins(ResourceType collect, int collectCoins) {
  Sdk::Of(engine()).AddResourceEvent(Sdk::FlowType::Source, kCoins, collectCoins, kCollect,
                                     ResourceTypeName(collect));
}

// The prefixes carry their own closing colon, so plain joining is enough: "challenge:fail:" and a
// kind "Jump" give "challenge:fail:Jump".
void AnalyticsManager::Design(std::string_view prefix, std::string_view kind) {
  std::string id;
  id.reserve(prefix.size() + kind.size());
  id.append(prefix).append(kind);
  Sdk::Of(engine()).AddDesignEvent(id);
}

}  // namespace zamborra
