#pragma once

#include <engine/core/Component.h>
#include <engine/core/Event.h>

#include "base/SingletonBehaviour.h"
#include "progression/UpgradeType.h"

namespace engine {
class PreferenceStore;
}

namespace zamborra {

// The four upgrades: their values and coin prices, kept in the preference store, and the purchase of
// one step with coins (at a rising price) or with one diamond (the price stays).
class UpgradeManager : public SingletonBehaviour<UpgradeManager> {
 public:
  // Raised after every purchase with the upgrade bought.
  static inline engine::Event<UpgradeType> BoughtUpgrade;

  int currentBPS = 3;
  int BPSCost = 1;
  int currentFirePower = 100;
  int firePowerCost = 1;
  int currentCoins = 100;
  int coinsCost = 1;
  int currentOffline = 100;
  int offlineCost = 1;

  void Awake() override;
  void Start() override;

  // Read from the store each time; 0 for a number that names no upgrade.
  int GetUpgradeValue(UpgradeType upgrade) const;
  int GetUpgradeValue(int upgrade) const { return GetUpgradeValue(static_cast<UpgradeType>(upgrade)); }
  int GetUpgradeCost(UpgradeType upgrade) const;
  int GetUpgradeCost(int upgrade) const { return GetUpgradeCost(static_cast<UpgradeType>(upgrade)); }
  // The coins are not 0 and cover the current price, and the upgrade has a step left.
  bool CanBuyUpgrade(UpgradeType upgrade) const;
  bool CanBuyUpgrade(int upgrade) const { return CanBuyUpgrade(static_cast<UpgradeType>(upgrade)); }
  bool CanBuyUpgradeWithCoins() const;
  bool CanBuyUpgradeWithDiamonds() const;
  void Upgrade(UpgradeType upgrade, bool useDiamonds);
  // The four current prices' mean, the remainder dropped.
  int GetAverageCost() const;

  // The price after paying `paid` for a step whose exponent is `exponent` (single precision).
  static int NextCost(int paid, int exponent);

  // Store keys and start values, for the readers that come before this manager (the tank, offline
  // earnings) and for tests.
  static const char* ValueKey(UpgradeType upgrade);
  static const char* CostKey(UpgradeType upgrade);
  static const char* DiamondsKey(UpgradeType upgrade);
  static int StartValue(UpgradeType upgrade);
  static int Step(UpgradeType upgrade);
  // The stored value within the upgrade's range; 0 for a number that names no upgrade.
  static int StoredValue(const engine::PreferenceStore& prefs, UpgradeType upgrade);
  // The value after the last step (PrefKeys::kUpgradeSteps of them).
  static int LastValue(UpgradeType upgrade);

 private:
  void Load();
  void Buy(UpgradeType upgrade, bool useDiamonds);
  int& ValueField(UpgradeType upgrade);
  int ValueField(UpgradeType upgrade) const;
  int& CostField(UpgradeType upgrade);
  int CostField(UpgradeType upgrade) const;
  int Coins() const;
  int Diamonds() const;
};

}  // namespace zamborra
