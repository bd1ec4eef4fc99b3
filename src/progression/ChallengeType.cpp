/*
 * Names the kinds of challenge and tells the purchase kinds apart, both by relying on the order of
 * the enum's numbers.
 */
#include "progression/ChallengeType.h"

namespace zamborra {

const char* ChallengeTypeName(ChallengeType type) {
  static constexpr const char* kNames[kChallengeTypeCount] = {
      "ReachLevel",          "CompleteNumberOfLevels", "DestroyBallsInGame",    "DestroyTotalBalls",
      "CollectCoins",        "BulletsFired",           "BuySingleUpgrade",      "BuyBPSUpgrade",
      "BuyFirePowerUpgrade", "BuyCoinUpgrade",         "BuyOfflineCoinUpgrade", "PlayXTimes",
      "DieXTimes",           "BulletHitCeiling",
  };
  const int i = static_cast<int>(type);
  return i >= 0 && i < kChallengeTypeCount ? kNames[i] : "";
}

// A range test, so the purchase kinds must keep consecutive numbers, now 6 to 10.
bool IsPurchaseChallenge(ChallengeType type) {
  return type >= ChallengeType::BuySingleUpgrade && type <= ChallengeType::BuyOfflineCoinUpgrade;
}

}  // namespace zamborra
