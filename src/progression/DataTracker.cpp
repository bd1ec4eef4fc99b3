/*
 * Counts play events into one GameData record and tells subscribers after each change. The
 * handlers subscribed in Awake update the record and end in SaveCurrentData, which marks it
 * unsaved and raises UpdatedStats at once, while WriteRecord later turns it into JSON and stores
 * it. Counters gated by a track flag move only while that flag is set: NewChallengeGiven zeroes a
 * counter and sets its flag, ChallengeCompleted clears the flag. For a new set of challenges,
 * ResetTracking has to run before the NewChallengeGiven calls, or it would wipe the flags they
 * set.
 */
#include "progression/DataTracker.h"

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/storage/JsonRecord.h>
#include <engine/storage/PreferenceStore.h>

#include "base/PrefKeys.h"
#include "field/Bullet.h"
#include "field/Player.h"
#include "field/Target.h"
#include "game/GameManager.h"
#include "progression/UpgradeManager.h"

namespace zamborra {

void DataTracker::Deserialize(const engine::Fields& f) {
  f.Ref("ceiling", ceiling);
}

void DataTracker::Awake() {
  SingletonBehaviour::Awake();
  // A duplicate stops before subscribing, so each event is counted by one tracker only.
  if (IsDuplicate()) return;
  levelStarted_ = GameManager::LevelStarted.Subscribe([this](int level) { OnLevelStart(level); });
  levelEnded_ = GameManager::LevelEnded.Subscribe([this](bool won, int level) { OnLevelEnded(won, level); });
  destroyed_ = Target::Destroyed.Subscribe([this] { OnDestroyedBall(); });
  coinCollected_ = Player::CoinCollected.Subscribe([this](int value) { OnCollectedCoin(value); });
  bulletFired_ = Player::BulletFired.Subscribe([this](int count) { OnBulletFired(count); });
  boughtUpgrade_ =
      UpgradeManager::BoughtUpgrade.Subscribe([this](UpgradeType type) { OnBoughtUpgrade(type); });
  hitCeiling_ = Bullet::HitCeiling.Subscribe([this] { OnBulletHitceiling(); });
  text_.reserve(768);
  LoadCurrentData();
  // The loaded flag decides the ceiling's state, so a ceiling challenge still running from an
  // earlier session gets its ceiling back.
  SetCeilingActive(data.trackBulletHitCeiling);
}

// Handlers only set the unsaved flag, so 40 balls destroyed in one frame raise the event 40 times
// but cost one write here.
void DataTracker::LateUpdate() {
  WriteRecord();
}

void DataTracker::OnApplicationPause(bool paused) {
  // A suspended app can be killed without a quit call, so the record is written on the way into
  // the background; resuming needs no write.
  if (paused) WriteRecord();
}

void DataTracker::OnApplicationQuit() {
  WriteRecord();
}

void DataTracker::OnDestroy() {
  if (Instance != this) return;
  WriteRecord();
  SingletonBehaviour::OnDestroy();
}

void DataTracker::OnLevelStart(int level) {
  data.startedLevel = level;
  if (data.trackPlayCount) data.playCount = engine::Mathf::SaturatedAdd(data.playCount, 1);
  SaveCurrentData();
}

// Winning level 7 sets both level fields to 7; losing level 8 afterwards gives lastLevel 8 and
// leaves lastLevelCompleted at 7. A loss counts as a death only while deaths are tracked.
void DataTracker::OnLevelEnded(bool won, int level) {
  data.lastLevel = level;
  if (won) {
    if (data.trackNumberOfLevelsCompleted)
      data.numberOfLevelsCompleted = engine::Mathf::SaturatedAdd(data.numberOfLevelsCompleted, 1);
    data.lastLevelCompleted = level;
  } else if (data.trackDeathCount) {
    data.deathCount = engine::Mathf::SaturatedAdd(data.deathCount, 1);
  }
  SaveCurrentData();
}

// The total grows on every call, the challenge counter only while tracked. With a total of 500 and
// a freshly started challenge, three balls give 503 and 3; once the challenge is completed, a
// fourth gives 504 and still 3.
void DataTracker::OnDestroyedBall() {
  if (data.trackBallsDestroyed) data.destroyedBalls = engine::Mathf::SaturatedAdd(data.destroyedBalls, 1);
  data.totalDestroyedBalls = engine::Mathf::SaturatedAdd(data.totalDestroyedBalls, 1);
  SaveCurrentData();
}

void DataTracker::OnCollectedCoin(int value) {
  if (data.trackCollectedCoins) data.collectedCoins = engine::Mathf::SaturatedAdd(data.collectedCoins, value);
  data.totalCollectedCoins = engine::Mathf::SaturatedAdd(data.totalCollectedCoins, value);
  SaveCurrentData();
}

void DataTracker::OnBulletFired(int count) {
  if (data.trackBulletsFired) data.bulletsFired = engine::Mathf::SaturatedAdd(data.bulletsFired, count);
  data.totalBulletsFired = engine::Mathf::SaturatedAdd(data.totalBulletsFired, count);
  SaveCurrentData();
}

// Purchases have no track flag: they are recorded whether or not a challenge asks for them, which
// is why NewChallengeGiven clears the matching flag first.
void DataTracker::OnBoughtUpgrade(UpgradeType type) {
  switch (type) {
    case UpgradeType::BPS:
      data.boughtBPSUpgrade = true;
      break;
    case UpgradeType::FirePower:
      data.boughtFirePowerUpgrade = true;
      break;
    case UpgradeType::Coins:
      data.boughtCoinUpgrade = true;
      break;
    case UpgradeType::Offline:
      data.boughtOfflineCoinUpgrade = true;
      break;
  }
  // Set for every type, so a single purchase counts both as its own kind and as a purchase of any
  // kind.
  data.boughtUpgrade = true;
  SaveCurrentData();
}

void DataTracker::OnBulletHitceiling() {
  if (data.trackBulletHitCeiling)
    data.bulletHitCeilingCount = engine::Mathf::SaturatedAdd(data.bulletHitCeilingCount, 1);
  SaveCurrentData();
}

// The totals and level fields are left alone. No event is raised either, so subscribers are not
// called while the record is half reset.
void DataTracker::ResetTracking() {
  data.numberOfLevelsCompleted = 0;
  data.destroyedBalls = 0;
  data.collectedCoins = 0;
  data.bulletsFired = 0;
  data.playCount = 0;
  data.deathCount = 0;
  data.bulletHitCeilingCount = 0;
  data.trackNumberOfLevelsCompleted = false;
  data.trackBallsDestroyed = false;
  data.trackCollectedCoins = false;
  data.trackBulletsFired = false;
  data.trackPlayCount = false;
  data.trackDeathCount = false;
  data.trackBulletHitCeiling = false;
  data.boughtUpgrade = false;
  data.boughtBPSUpgrade = false;
  data.boughtFirePowerUpgrade = false;
  data.boughtCoinUpgrade = false;
  data.boughtOfflineCoinUpgrade = false;
  SetCeilingActive(false);
}

// Starts one kind from zero, so progress made before the challenge was given does not count
// towards it.
void DataTracker::NewChallengeGiven(ChallengeType type) {
  switch (type) {
    case ChallengeType::CompleteNumberOfLevels:
      data.numberOfLevelsCompleted = 0;
      data.trackNumberOfLevelsCompleted = true;
      break;
    case ChallengeType::DestroyBallsInGame:
      data.destroyedBalls = 0;
      data.trackBallsDestroyed = true;
      break;
    case ChallengeType::CollectCoins:
      data.collectedCoins = 0;
      data.trackCollectedCoins = true;
      break;
    case ChallengeType::BulletsFired:
      data.bulletsFired = 0;
      data.trackBulletsFired = true;
      break;
    case ChallengeType::BuySingleUpgrade:
      data.boughtUpgrade = false;
      break;
    case ChallengeType::BuyBPSUpgrade:
      data.boughtBPSUpgrade = false;
      break;
    case ChallengeType::BuyFirePowerUpgrade:
      data.boughtFirePowerUpgrade = false;
      break;
    case ChallengeType::BuyCoinUpgrade:
      data.boughtCoinUpgrade = false;
      break;
    case ChallengeType::BuyOfflineCoinUpgrade:
      data.boughtOfflineCoinUpgrade = false;
      break;
    case ChallengeType::PlayXTimes:
      data.playCount = 0;
      data.trackPlayCount = true;
      break;
    case ChallengeType::DieXTimes:
      data.deathCount = 0;
      data.trackDeathCount = true;
      break;
    case ChallengeType::BulletHitCeiling:
      data.bulletHitCeilingCount = 0;
      data.trackBulletHitCeiling = true;
      SetCeilingActive(true);
      break;
    // These kinds have no counter or flag of their own to reset; they still go through the save
    // below.
    case ChallengeType::ReachLevel:
    case ChallengeType::DestroyTotalBalls:
      break;
  }
  SaveCurrentData();
}

// Only the flag is cleared: the counter keeps the value it had reached until a reset or a new
// challenge of that kind zeroes it.
void DataTracker::ChallengeCompleted(ChallengeType type) {
  switch (type) {
    case ChallengeType::CompleteNumberOfLevels:
      data.trackNumberOfLevelsCompleted = false;
      break;
    case ChallengeType::DestroyBallsInGame:
      data.trackBallsDestroyed = false;
      break;
    case ChallengeType::CollectCoins:
      data.trackCollectedCoins = false;
      break;
    case ChallengeType::BulletsFired:
      data.trackBulletsFired = false;
      break;
    case ChallengeType::PlayXTimes:
      data.trackPlayCount = false;
      break;
    case ChallengeType::DieXTimes:
      data.trackDeathCount = false;
      break;
    case ChallengeType::BulletHitCeiling:
      data.trackBulletHitCeiling = false;
      SetCeilingActive(false);
      break;
    default:
      break;
  }
  SaveCurrentData();
}

// The flag is set before the event, so a subscriber that calls WriteRecord stores the change it
// was told about. A subscriber that calls ChallengeCompleted comes back through here and raises
// the event again, nested in the first.
void DataTracker::SaveCurrentData() {
  unsaved_ = true;
  if (UpdatedStats.HasSubscribers()) UpdatedStats.Raise();
}

void DataTracker::WriteRecord() {
  // Makes repeated calls cheap: the frame end, pause, quit and teardown can all call this, and
  // only the first after a change writes.
  if (!unsaved_) return;
  unsaved_ = false;
  engine::JsonRecord::WriteTo(data, text_);
  engine::PreferenceStore::Of(engine()).SetString(PrefKeys::kGameData, text_);
}

void DataTracker::LoadCurrentData() {
  const std::string text = engine::PreferenceStore::Of(engine()).GetString(PrefKeys::kGameData, "");
  // Text that yields no record gives a default GameData. Loading neither marks the record unsaved
  // nor raises the event.
  data = engine::JsonRecord::Read<GameData>(text, PrefKeys::kGameData).value_or(GameData{});
}

void DataTracker::SetCeilingActive(bool active) {
  // The ceiling reference may be null; the hit counter's flag still changes then, with no object
  // to switch.
  if (ceiling) ceiling->SetActive(active);
}

}  // namespace zamborra
