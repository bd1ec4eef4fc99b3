#pragma once

namespace zamborra {

// The kinds of daily challenge, stored by number.
enum class ChallengeType {
  ReachLevel = 0,
  CompleteNumberOfLevels = 1,
  DestroyBallsInGame = 2,
  DestroyTotalBalls = 3,
  CollectCoins = 4,
  BulletsFired = 5,
  BuySingleUpgrade = 6,
  BuyBPSUpgrade = 7,
  BuyFirePowerUpgrade = 8,
  BuyCoinUpgrade = 9,
  BuyOfflineCoinUpgrade = 10,
  PlayXTimes = 11,
  DieXTimes = 12,
  BulletHitCeiling = 13,
};

inline constexpr int kChallengeTypeCount = 14;

// The enumerator's own name ("ReachLevel", ...; analytics events, the state snapshot); "" for any other.
const char* ChallengeTypeName(ChallengeType type);

// The five purchase kinds, of which a set holds at most one.
bool IsPurchaseChallenge(ChallengeType type);

}  // namespace zamborra
