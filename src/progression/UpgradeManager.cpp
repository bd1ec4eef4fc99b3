#include "progression/UpgradeManager.h"

#include <algorithm>
#include <cmath>

#include <engine/core/Engine.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/storage/PreferenceStore.h>

#include "base/PrefKeys.h"
#include "field/Player.h"
#include "game/GameManager.h"
#include "services/AnalyticsManager.h"

namespace zamborra {

namespace {

// The stored value's absent default is the upgrade's start value, the price's its first price.
struct UpgradeInfo {
  PrefKeys::IntPref value;
  PrefKeys::IntPref cost;
  // Counts the steps paid with diamonds; Buy takes it off the price exponent.
  PrefKeys::IntPref diamondsSpent;
  int step;
};

// Rows are indexed by the enum's number, so their order must match UpgradeType.
constexpr UpgradeInfo kUpgrades[kUpgradeTypeCount] = {
    {PrefKeys::kBulletsPerSecUpgrade, PrefKeys::kBulletsPerSecUpgradeCost, PrefKeys::kDiamondsSpentBPS, 1},
    {PrefKeys::kFireRateUpgrade, PrefKeys::kFireRateUpgradeCost, PrefKeys::kDiamondsSpentFirePower, 10},
    {PrefKeys::kCoinsUpgrade, PrefKeys::kCoinsUpgradeCost, PrefKeys::kDiamondsSpentCoins, 10},
    {PrefKeys::kOfflineUpgrade, PrefKeys::kOfflineUpgradeCost, PrefKeys::kDiamondsSpentOffline, 10},
};

// Past this price every coin step adds a flat 200.
constexpr int kFlatStepAbove = 1000;

// The int overloads cast whatever number they get, so this range check has to come before Info
// indexes the table.
bool Known(UpgradeType upgrade) {
  const int i = static_cast<int>(upgrade);
  return i >= 0 && i < kUpgradeTypeCount;
}

const UpgradeInfo& Info(UpgradeType upgrade) {
  return kUpgrades[static_cast<int>(upgrade)];
}

// 1.075 to the power e in single precision, correctly rounded: the double result carries far more
// digits than a float needs, so narrowing it rounds as an exact power would.
float PowerStep(int exponent) {
  return static_cast<float>(std::pow(static_cast<double>(1.075f), static_cast<double>(exponent)));
}

}  // namespace

const char* UpgradeManager::ValueKey(UpgradeType upgrade) {
  return Known(upgrade) ? Info(upgrade).value.key : "";
}
const char* UpgradeManager::CostKey(UpgradeType upgrade) {
  return Known(upgrade) ? Info(upgrade).cost.key : "";
}
const char* UpgradeManager::DiamondsKey(UpgradeType upgrade) {
  return Known(upgrade) ? Info(upgrade).diamondsSpent.key : "";
}
int UpgradeManager::StartValue(UpgradeType upgrade) {
  return Known(upgrade) ? Info(upgrade).value.absent : 0;
}
int UpgradeManager::Step(UpgradeType upgrade) {
  return Known(upgrade) ? Info(upgrade).step : 0;
}
int UpgradeManager::StoredValue(const engine::PreferenceStore& prefs, UpgradeType upgrade) {
  return Known(upgrade) ? Info(upgrade).value.Get(prefs) : 0;
}
int UpgradeManager::LastValue(UpgradeType upgrade) {
  return Known(upgrade) ? Info(upgrade).value.hi : 0;
}

void UpgradeManager::Awake() {
  SingletonBehaviour::Awake();
  if (IsDuplicate()) return;
  // Mirrored already here so that screens starting before this manager see the stored prices.
  Load();
}

void UpgradeManager::Start() {
  Load();
}

void UpgradeManager::Load() {
  for (int i = 0; i < kUpgradeTypeCount; ++i) {
    const auto type = static_cast<UpgradeType>(i);
    ValueField(type) = GetUpgradeValue(type);
    CostField(type) = GetUpgradeCost(type);
  }
}

int UpgradeManager::GetUpgradeValue(UpgradeType upgrade) const {
  return StoredValue(engine::PreferenceStore::Of(engine()), upgrade);
}

int UpgradeManager::GetUpgradeCost(UpgradeType upgrade) const {
  if (!Known(upgrade)) return 0;
  return Info(upgrade).cost.Get(engine::PreferenceStore::Of(engine()));
}

int UpgradeManager::Coins() const {
  return GameManager::Instance ? GameManager::Instance->totalCoins : 0;
}
int UpgradeManager::Diamonds() const {
  return GameManager::Instance ? GameManager::Instance->totalDiamonds : 0;
}

bool UpgradeManager::CanBuyUpgrade(UpgradeType upgrade) const {
  if (!Known(upgrade)) return false;
  const int coins = Coins();
  return coins != 0 && coins >= CostField(upgrade) && ValueField(upgrade) < LastValue(upgrade);
}

bool UpgradeManager::CanBuyUpgradeWithCoins() const {
  for (int i = 0; i < kUpgradeTypeCount; ++i)
    if (CanBuyUpgrade(static_cast<UpgradeType>(i))) return true;
  return false;
}

bool UpgradeManager::CanBuyUpgradeWithDiamonds() const {
  return Diamonds() > 0;
}

int UpgradeManager::GetAverageCost() const {
  // Summed in 64 bits because four large int prices could overflow. Prices 1, 2, 3 and 5 give 11 /
  // 4 = 2.
  const long long sum = static_cast<long long>(BPSCost) + firePowerCost + coinsCost + offlineCost;
  return static_cast<int>(sum / kUpgradeTypeCount);
}

void UpgradeManager::Upgrade(UpgradeType upgrade, bool useDiamonds) {
  // Also protects Buy, whose diamond path does not look at which upgrade it was given.
  if (!Known(upgrade)) return;
  // The coin price also for a purchase paid with a diamond.
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->Upgrade(upgrade, GetUpgradeCost(upgrade));
  Buy(upgrade, useDiamonds);
}

int UpgradeManager::NextCost(int paid, int exponent) {
  // Past the last price the list ends: the price stays there.
  if (paid >= PrefKeys::kMaxUpgradePrice) return PrefKeys::kMaxUpgradePrice;
  long long next;
  if (paid > kFlatStepAbove) {
    // Single precision throughout; halves go to the even neighbour (the default rounding mode).
    const float hundreds = static_cast<float>(paid + 200) * 0.01f;
    next = static_cast<long long>(engine::Mathf::RoundToInt(hundreds)) * 100;
  } else {
    next = static_cast<long long>(paid) + engine::Mathf::CeilToInt(PowerStep(exponent));
  }
  return static_cast<int>(std::min<long long>(next, PrefKeys::kMaxUpgradePrice));
}

void UpgradeManager::Buy(UpgradeType upgrade, bool useDiamonds) {
  if (useDiamonds ? !CanBuyUpgradeWithDiamonds() : !CanBuyUpgrade(upgrade)) return;
  int& value = ValueField(upgrade);
  if (value >= LastValue(upgrade)) return;  // the last step is bought
  const UpgradeInfo& info = Info(upgrade);
  auto& prefs = engine::PreferenceStore::Of(engine());
  // The step, its price and the next price are saved together or not at all.
  engine::PreferenceStore::Transaction purchase(prefs);

  value += info.step;
  info.value.Set(prefs, value);

  const int diamondsSpent = info.diamondsSpent.Get(prefs);
  int& cost = CostField(upgrade);
  if (useDiamonds) {
    info.diamondsSpent.Set(prefs, diamondsSpent + 1);
    GameManager::Instance->IncreaseDiamonds(-1);
  } else {
    const int paid = cost;
    GameManager::Instance->IncreaseCoins(-paid);
    // Steps bought with diamonds do not steepen the price.
    const int d = diamondsSpent < 0 ? 0 : diamondsSpent;
    const int steps = upgrade == UpgradeType::BPS ? value : (value - info.value.absent) / info.step;
    cost = NextCost(paid, steps - d);
  }
  info.cost.Set(prefs, cost);

  if (Player::Instance) {
    if (upgrade == UpgradeType::BPS) Player::Instance->SetFireRate();
    if (upgrade == UpgradeType::FirePower) Player::Instance->SetFirePower();
  }
  if (BoughtUpgrade.HasSubscribers()) BoughtUpgrade.Raise(upgrade);
}

int& UpgradeManager::ValueField(UpgradeType upgrade) {
  switch (upgrade) {
    case UpgradeType::BPS:
      return currentBPS;
    case UpgradeType::FirePower:
      return currentFirePower;
    case UpgradeType::Coins:
      return currentCoins;
    case UpgradeType::Offline:
      break;
  }
  // A reference must refer to some field, so a number outside the enum would land here too;
  // callers pass known upgrades only.
  return currentOffline;
}

int& UpgradeManager::CostField(UpgradeType upgrade) {
  switch (upgrade) {
    case UpgradeType::BPS:
      return BPSCost;
    case UpgradeType::FirePower:
      return firePowerCost;
    case UpgradeType::Coins:
      return coinsCost;
    case UpgradeType::Offline:
      break;
  }
  return offlineCost;
}

int UpgradeManager::ValueField(UpgradeType upgrade) const {
  return const_cast<UpgradeManager*>(this)->ValueField(upgrade);
}

int UpgradeManager::CostField(UpgradeType upgrade) const {
  // Shares the switch above with const callers; the price is returned by value, so nothing is
  // modified.
  return const_cast<UpgradeManager*>(this)->CostField(upgrade);
}

}  // namespace zamborra
