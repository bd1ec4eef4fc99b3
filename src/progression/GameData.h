/*
 * Holds the numbers and flags that DataTracker updates during play and stores as text. Visit
 * passes each member with its stored name to a visitor by reference, so one list can serve both
 * writing and reading. The defaults describe a player with no recorded play.
 */
#pragma once

namespace zamborra {

// The play statistics the daily challenges are judged on, stored as one JSON record under "gamedata".
// Counters without "total" in their name run only while their flag says a challenge needs them.
struct GameData {
  int playCount = 0;
  int deathCount = 0;
  bool trackPlayCount = false;
  bool trackDeathCount = false;
  // The three level numbers have no tracking flag and survive a reset; they hold the latest value,
  // not the highest, so a win on 3 after a win on 7 leaves lastLevelCompleted at 3.
  int startedLevel = 0;
  int lastLevel = 0;
  int lastLevelCompleted = 0;
  bool trackNumberOfLevelsCompleted = false;
  int numberOfLevelsCompleted = 0;
  int totalDestroyedBalls = 0;
  int destroyedBalls = 0;
  bool trackBallsDestroyed = false;
  int collectedCoins = 0;
  bool trackCollectedCoins = false;
  int totalCollectedCoins = 0;
  int bulletsFired = 0;
  bool trackBulletsFired = false;
  int totalBulletsFired = 0;
  // Also decides at load whether the ceiling object is active.
  bool trackBulletHitCeiling = false;
  int bulletHitCeilingCount = 0;
  // Purchase flags are raised by a purchase and cleared by a reset or by a new challenge of their
  // kind.
  bool boughtUpgrade = false;
  bool boughtBPSUpgrade = false;
  bool boughtFirePowerUpgrade = false;
  bool boughtCoinUpgrade = false;
  bool boughtOfflineCoinUpgrade = false;

  // The stored order of the members.
  template <class V>
  void Visit(V& v) {
    // The names are the keys in stored records: a renamed key no longer matches the old ones, and
    // a new member is not stored until it has a line here.
    v("playCount", playCount);
    v("deathCount", deathCount);
    v("trackPlayCount", trackPlayCount);
    v("trackDeathCount", trackDeathCount);
    v("startedLevel", startedLevel);
    v("lastLevel", lastLevel);
    v("lastLevelCompleted", lastLevelCompleted);
    v("trackNumberOfLevelsCompleted", trackNumberOfLevelsCompleted);
    v("numberOfLevelsCompleted", numberOfLevelsCompleted);
    v("totalDestroyedBalls", totalDestroyedBalls);
    v("destroyedBalls", destroyedBalls);
    v("trackBallsDestroyed", trackBallsDestroyed);
    v("collectedCoins", collectedCoins);
    v("trackCollectedCoins", trackCollectedCoins);
    v("totalCollectedCoins", totalCollectedCoins);
    v("bulletsFired", bulletsFired);
    v("trackBulletsFired", trackBulletsFired);
    v("totalBulletsFired", totalBulletsFired);
    v("trackBulletHitCeiling", trackBulletHitCeiling);
    v("bulletHitCeilingCount", bulletHitCeilingCount);
    v("boughtUpgrade", boughtUpgrade);
    v("boughtBPSUpgrade", boughtBPSUpgrade);
    v("boughtFirePowerUpgrade", boughtFirePowerUpgrade);
    v("boughtCoinUpgrade", boughtCoinUpgrade);
    v("boughtOfflineCoinUpgrade", boughtOfflineCoinUpgrade);
  }
  // Compares every member, including ones added later, with no list to maintain.
  bool operator==(const GameData&) const = default;
};

}  // namespace zamborra
