#pragma once

#include <string>
#include <vector>

#include <engine/core/Component.h>

#include "base/PrefKeys.h"
#include "base/SingletonBehaviour.h"

namespace zamborra {

class Skyline;

// The tank parts and skylines: which exist, which are unlocked, which are in use, putting them on the
// tank and the play field, and the shuffles. The screens take the payment before they ask to unlock.
class CustomizationManager : public SingletonBehaviour<CustomizationManager> {
 public:
  // After the screens, which open the main menu on the skyline the scene starts with.
  static constexpr int kExecutionOrder = 100;
  static constexpr int kPrice = 5000;

  // Bodies, and as many wheel sets.
  int maxTankSkins = 8;
  // In shop order; index 0 is the default and always unlocked.
  std::vector<Skyline*> skylines;
  int currTankTop = 1;
  int currTankBottom = 1;
  int currSkyline = 0;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;

  void ApplyTankSkin();
  // -1 (a locked part) changes nothing.
  void SetTank(int index, bool isTop);
  int GetTotalTankParts() const { return 2 * maxTankSkins; }
  int GetTotalTankPartsUnlocked() const;
  bool CheckIfTankPartIsLocked(int currId, bool isTop) const;
  bool CanBuyTankPartWithCoins() const;
  int GetCurrentPriceForTankPart() const { return kPrice; }
  void UnlockTankPart(int index, bool isTop);
  std::vector<int> GetAvailableParts(bool isTop) const;
  void ShuffleTank();

  void ApplySkyline();
  // The skyline in use; null only for an empty list.
  Skyline* CurrentSkyline() const;
  void SetSkyline(int newSkyline);
  bool CheckIfSkylineIsLocked(const std::string& name) const;
  bool CanBuySkylineWithCoins() const;
  int GetCurrentPriceForSkyline() const { return kPrice; }
  std::vector<int> GetUnlockedSkylines() const;
  // A purchase wins a random locked skyline, never a placeholder; null when none is left to win.
  Skyline* UnlockSkyline();
  // Whether a purchase would win anything, so the shop never takes a payment for nothing.
  bool HasSkylineToUnlock() const;
  void ShuffleSkyline();

  static std::string TankPartKey(int n, bool isTop);
  static std::string TankSkinName(int n, bool isTop) { return TankPartKey(n, isTop); }
  static std::string SkylineKey(const std::string& displayName) { return PrefKeys::SkylineKey(displayName); }

 private:
  int& CurrentPart(bool isTop) { return isTop ? currTankTop : currTankBottom; }
  int CurrentPart(bool isTop) const { return isTop ? currTankTop : currTankBottom; }
  std::vector<Skyline*> SkylinesToUnlock() const;
  // One of the shuffle's candidates, at random.
  int Pick(const std::vector<int>& candidates);
  bool ValidSkyline(int i) const { return i >= 0 && i < static_cast<int>(skylines.size()); }
  int Coins() const;
  bool SkylineArtReady(const Skyline& skyline);
  void WaitForSkylineArt();
  void ShowSkyline(Skyline& skyline);
  Skyline* shownSkyline_ = nullptr;  // the one drawn: the chosen one once its art is made
  engine::RoutineId skylineWait_ = 0;
};

}  // namespace zamborra
