/*
 * Raises the game's events by hand and checks what the tracker does to its record: totals grow
 * without any challenge, counters grow only while their own challenge runs, a purchase flag is
 * cleared when its challenge is given, and the ceiling follows the tracking of ceiling hits. Tests
 * first load a scene and empty the tracking, since a challenge left running would move counters
 * they do not expect. Results are read from the live stats and, where saving matters, from the
 * JSON stored under "gamedata".
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include <engine/storage/JsonRecord.h>

#include "ChallengeScene.h"
#include "field/Bullet.h"
#include "field/Player.h"
#include "field/Target.h"

namespace zamborra::testing {
namespace {

class DataTrackerTest : public ::testing::Test, public ChallengeScene {
 protected:
  // Nothing tracked and no set to judge, so only the test's own challenges count.
  void UntrackAll() {
    challenges().currentChallenges = {};
    tracker().ResetTracking();
    tracker().SaveCurrentData();
  }
  // The record as stored by the end of the frame.
  GameData Stored() {
    t.Frames(1);
    // If Read yields no value, a default GameData is returned, so a comparison with changed stats
    // fails as a normal expectation.
    return engine::JsonRecord::Read<GameData>(t.prefs().GetString("gamedata")).value_or(GameData{});
  }
  // Compares the written text, so each field that Write puts out takes part without an equality
  // operator to keep up to date.
  static bool Same(const GameData& a, const GameData& b) {
    return engine::JsonRecord::Write(a) == engine::JsonRecord::Write(b);
  }
};

TEST_F(DataTrackerTest, UntrackedPlayMovesOnlyTheLevelIndicesAndTheTotalsAndIsSaved) {
  Load();
  UntrackAll();
  int updates = 0;
  // Subscribed after UntrackAll, so the save made there is not among the counted updates.
  auto sub = DataTracker::UpdatedStats.Subscribe([&updates] { ++updates; });

  GameManager::LevelStarted.Raise(3);
  GameManager::LevelEnded.Raise(true, 3);
  GameManager::LevelStarted.Raise(4);
  GameManager::LevelEnded.Raise(false, 4);
  Target::Destroyed.Raise();
  Player::CoinCollected.Raise(5);
  Player::BulletFired.Raise(3);
  // Moves no field of the expected record, as ceiling hits are untracked and have no total, yet it
  // still brings the eighth update.
  Bullet::HitCeiling.Raise();

  GameData expected;
  expected.startedLevel = 4;
  expected.lastLevel = 4;
  // Level 4 was lost, so this stays at 3 while lastLevel moves on to 4.
  expected.lastLevelCompleted = 3;
  expected.totalDestroyedBalls = 1;
  expected.totalCollectedCoins = 5;
  expected.totalBulletsFired = 3;
  // Compares the texts directly, so a failure prints both records where Same would only report
  // false.
  EXPECT_EQ(engine::JsonRecord::Write(stats()), engine::JsonRecord::Write(expected));
  EXPECT_TRUE(Same(Stored(), stats())) << "every change is stored at once";
  EXPECT_EQ(updates, 8) << "one announcement per save";
}

// Each tracked kind: the event that moves its counter, and the counter.
struct TrackedKind {
  ChallengeType type;
  std::function<void()> event;
  // A pointer to member, so one loop can read a different counter each round through
  // stats().*k.counter.
  int GameData::*counter;
  // What one raise of the event adds: 10 for the coins and 3 for the bullets, as passed to Raise,
  // and 1 for the rest.
  int step;
};

TEST_F(DataTrackerTest, EachKindCountsOnlyWhileItsChallengeRunsAndStopsOnlyItsOwnCounter) {
  // A won level counts as completed and a lost one as a death, so these two rows share an event
  // but not a counter.
  const TrackedKind kinds[] = {
      {ChallengeType::CompleteNumberOfLevels, [] { GameManager::LevelEnded.Raise(true, 2); },
       &GameData::numberOfLevelsCompleted, 1},
      {ChallengeType::DestroyBallsInGame, [] { Target::Destroyed.Raise(); }, &GameData::destroyedBalls, 1},
      {ChallengeType::CollectCoins, [] { Player::CoinCollected.Raise(10); }, &GameData::collectedCoins, 10},
      {ChallengeType::BulletsFired, [] { Player::BulletFired.Raise(3); }, &GameData::bulletsFired, 3},
      {ChallengeType::PlayXTimes, [] { GameManager::LevelStarted.Raise(0); }, &GameData::playCount, 1},
      {ChallengeType::DieXTimes, [] { GameManager::LevelEnded.Raise(false, 0); }, &GameData::deathCount, 1},
      {ChallengeType::BulletHitCeiling, [] { Bullet::HitCeiling.Raise(); }, &GameData::bulletHitCeilingCount,
       1},
  };
  Load();
  for (const auto& k : kinds) {
    SCOPED_TRACE(ChallengeTypeName(k.type));
    // Each round shares the one loaded scene, so the counters and tracking of the previous kind
    // must go first.
    UntrackAll();
    k.event();
    EXPECT_EQ(stats().*k.counter, 0) << "not counted before the challenge is given";
    // A second kind runs beside it and keeps counting after the first completes.
    const TrackedKind& other = &k == &kinds[0] ? kinds[1] : kinds[0];
    tracker().NewChallengeGiven(k.type);
    tracker().NewChallengeGiven(other.type);
    k.event();
    k.event();
    // The event raised before the challenge is not made up for: coins stand at 2 x 10 = 20, not
    // 30.
    EXPECT_EQ(stats().*k.counter, 2 * k.step);
    tracker().ChallengeCompleted(k.type);
    k.event();
    other.event();
    EXPECT_EQ(stats().*k.counter, 2 * k.step) << "stopped by its completion";
    EXPECT_GT(stats().*other.counter, 0) << "the other kind still counts";
    EXPECT_TRUE(Same(Stored(), stats()));
  }
}

TEST_F(DataTrackerTest, APurchaseMadeBeforeItsChallengeIsGivenDoesNotCount) {
  Load();
  UntrackAll();
  // Unlike the counters, the purchase flags are set with no challenge running, which is why giving
  // one has to clear its flag.
  UpgradeManager::BoughtUpgrade.Raise(UpgradeType::FirePower);
  EXPECT_TRUE(stats().boughtUpgrade);
  EXPECT_TRUE(stats().boughtFirePowerUpgrade);
  EXPECT_FALSE(stats().boughtBPSUpgrade);
  tracker().NewChallengeGiven(ChallengeType::BuyFirePowerUpgrade);
  EXPECT_FALSE(stats().boughtFirePowerUpgrade);
  EXPECT_TRUE(stats().boughtUpgrade) << "only the given kind's flag is cleared";
  UpgradeManager::BoughtUpgrade.Raise(UpgradeType::Offline);
  EXPECT_TRUE(stats().boughtOfflineCoinUpgrade);
  EXPECT_FALSE(stats().boughtFirePowerUpgrade);
}

TEST_F(DataTrackerTest, TheCeilingIsThereExactlyWhileCeilingHitsAreCounted) {
  Load();
  UntrackAll();
  EXPECT_FALSE(CeilingActive());
  tracker().NewChallengeGiven(ChallengeType::BulletHitCeiling);
  EXPECT_TRUE(CeilingActive()) << "at once";
  Restart();
  // Tracking must have survived the restart, or the ceiling check after it would have nothing to
  // follow.
  ASSERT_TRUE(stats().trackBulletHitCeiling);
  EXPECT_TRUE(CeilingActive()) << "again at the next start";
  tracker().ChallengeCompleted(ChallengeType::BulletHitCeiling);
  EXPECT_FALSE(CeilingActive());
  tracker().NewChallengeGiven(ChallengeType::BulletHitCeiling);
  tracker().ResetTracking();
  EXPECT_FALSE(CeilingActive()) << "a new set takes it away";
}

TEST_F(DataTrackerTest, ResetKeepsTheTotalsAndLevelIndicesAndAFreshOrDamagedRecordStartsAtZero) {
  // Stored before Load, so the tracker meets the unreadable text when it starts.
  t.prefs().SetString("gamedata", "{not json");
  Load();
  UntrackAll();
  Target::Destroyed.Raise();
  GameManager::LevelEnded.Raise(true, 7);
  tracker().NewChallengeGiven(ChallengeType::DestroyBallsInGame);
  Target::Destroyed.Raise();
  tracker().ResetTracking();
  EXPECT_EQ(stats().destroyedBalls, 0);
  EXPECT_FALSE(stats().trackBallsDestroyed);
  // One target fell untracked and one tracked; the total holds both, while the challenge counter
  // held only the second before the reset.
  EXPECT_EQ(stats().totalDestroyedBalls, 2);
  EXPECT_EQ(stats().lastLevelCompleted, 7);

  // The ordered type keeps keys as they were written; plain nlohmann::json sorts them by name, and
  // the first and last key would say nothing about the record's order.
  const auto stored = nlohmann::ordered_json::parse(t.prefs().GetString("gamedata"));
  ASSERT_EQ(stored.size(), 25u);
  EXPECT_EQ(stored.begin().key(), "playCount");
  EXPECT_EQ((--stored.end()).key(), "boughtOfflineCoinUpgrade");
}

}  // namespace
}  // namespace zamborra::testing
