/*
 * Checks how a set of three daily challenges is drawn, advanced, paid, stored and renewed.
 * Progress runs from game events through the tracker's counters to the challenges, and the manager
 * writes the slots to the preferences under "0", "1" and "2" by the end of the frame. Time comes
 * from the frozen clock of the scene, so a test moves the clock and then runs a frame before it
 * reads the countdown. Restarts keep the store and rebuild the scene, after which managers and
 * slots have to be fetched again. The last tests damage stored values and look at what the next
 * start makes of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include <engine/storage/DateTimeText.h>
#include <engine/storage/JsonRecord.h>

#include "ChallengeScene.h"
#include "field/Player.h"
#include "field/Target.h"

namespace zamborra::testing {
namespace {

using Progress = ChallengeProgressType;

// The scene helpers are a base class, so the tests call Load, Give or slot directly. Nothing is
// loaded until a test asks for it, which leaves room to prepare the store or the clock.
class DailyChallengesManagerTest : public ::testing::Test, public ChallengeScene {
 protected:
  // Sets every upgrade price, so that the average price is `price`.
  void SetAveragePrice(int price) {
    // With all four costs equal their average is that same number, with no rounding to think of.
    auto& u = *UpgradeManager::Instance;
    u.BPSCost = u.firePowerCost = u.coinsCost = u.offlineCost = price;
  }
  // New sets until one holds a challenge of `type`; its slot, or -1.
  int GenerateUntil(ChallengeType type, const std::function<bool(const ChallengeData&)>& also = nullptr) {
    // The draw is random, so a wanted kind is found by repetition. Each pass replaces the whole
    // set, and the set that holds the match stays current when the slot is returned. Callers must
    // check for -1 before they use the index.
    for (int n = 0; n < 500; ++n) {
      challenges().GenerateChallenges();
      for (int i = 0; i < 3; ++i)
        if (slot(i).type == type && (!also || also(slot(i)))) return i;
    }
    return -1;
  }
  // The slot as stored by the end of the frame.
  ChallengeData StoredSlot(int i) {
    // Runs a frame first, because a change reaches the store only by the end of one. Text that
    // can't be read gives a default challenge, which then fails the caller's comparison instead of
    // throwing.
    t.Frames(1);
    return engine::JsonRecord::Read<ChallengeData>(t.prefs().GetString(std::to_string(i)))
        .value_or(ChallengeData{});
  }
};

// What a generated challenge of each kind must look like: its description with the drawn number in
// it, the range of that number, the reward from the number on a fresh game, the progress type.
struct KindRule {
  // Must match the whole text, with the drawn number in the first group. Kinds without a number
  // use an empty group, so the group exists for them too.
  std::regex description;
  int low, high;
  std::function<int(int)> target;  // maxProgressCount from the drawn number
  std::function<int(int)> freshReward;
  Progress progress;
};

TEST_F(DailyChallengesManagerTest,
       GeneratedSetsFollowTheKindTableWithThreeDistinctKindsAndOnePurchaseAtMost) {
  const auto fifty = [](int) { return 50; };
  const auto zero = [](int) { return 0; };
  // Targets and rewards are functions of the drawn number because a few kinds depend on it:
  // "complete 3 levels" has a target of 3 and pays 300, where the other kinds pay 50 on a fresh
  // game. The kinds whose target is zero are the ones with single progress, done or not done.
  const std::map<ChallengeType, KindRule> rules = {
      {ChallengeType::ReachLevel, {std::regex("reach level (\\d+)"), 3, 4, zero, fifty, Progress::Single}},
      {ChallengeType::CompleteNumberOfLevels,
       {std::regex("complete (\\d+) levels?"), 1, 4, [](int r) { return r; }, [](int r) { return 100 * r; },
        Progress::Count}},
      {ChallengeType::DestroyBallsInGame,
       {std::regex("destroy (\\d+) balls"), 5, 25, [](int n) { return n; }, fifty, Progress::Count}},
      {ChallengeType::CollectCoins,
       {std::regex("collect (\\d+) coins"), 100, 300, [](int n) { return n; }, fifty, Progress::Count}},
      {ChallengeType::BulletsFired,
       {std::regex("fire (\\d+) bullets"), 1000, 1900, [](int n) { return n; }, fifty, Progress::Percentage}},
      {ChallengeType::BuySingleUpgrade,
       {std::regex("buy any upgrade()"), 0, 0, zero, fifty, Progress::Single}},
      {ChallengeType::BuyBPSUpgrade,
       {std::regex("upgrade your fire rate()"), 0, 0, zero, fifty, Progress::Single}},
      {ChallengeType::BuyFirePowerUpgrade,
       {std::regex("upgrade your fire power()"), 0, 0, zero, fifty, Progress::Single}},
      {ChallengeType::BuyCoinUpgrade,
       {std::regex("upgrade your coin upgrade()"), 0, 0, zero, fifty, Progress::Single}},
      {ChallengeType::BuyOfflineCoinUpgrade,
       {std::regex("upgrade your offline coins()"), 0, 0, zero, fifty, Progress::Single}},
      {ChallengeType::PlayXTimes,
       {std::regex("play (\\d+) times"), 3, 4, [](int r) { return r; }, fifty, Progress::Count}},
      {ChallengeType::DieXTimes,
       {std::regex("die (\\d+) times"), 5, 9, [](int r) { return r; }, fifty, Progress::Count}},
      {ChallengeType::BulletHitCeiling,
       {std::regex("hit the ceiling (\\d+) times"), 300, 900, [](int n) { return n; }, fifty,
        Progress::Percentage}},
  };
  Load();
  std::set<ChallengeType> seen;
  for (int n = 0; n < 300; ++n) {
    // The first pass looks at the set that loading produced by itself; the later ones are drawn on
    // request.
    if (n > 0) challenges().GenerateChallenges();
    std::set<ChallengeType> kinds;
    int purchases = 0;
    int sum = 0;
    for (int i = 0; i < 3; ++i) {
      const ChallengeData& c = slot(i);
      SCOPED_TRACE(c.description);
      EXPECT_EQ(c.name, "challenge_" + std::to_string(i));
      EXPECT_FALSE(c.completed || c.claimed);
      kinds.insert(c.type);
      seen.insert(c.type);
      purchases += IsPurchaseChallenge(c.type);
      sum += c.reward;
      // A kind that is not in the table must not be drawn at all. The assertion also guards the
      // iterator used below.
      const auto rule = rules.find(c.type);
      ASSERT_NE(rule, rules.end()) << "never " << ChallengeTypeName(c.type);
      std::smatch m;
      ASSERT_TRUE(std::regex_match(c.description, m, rule->second.description));
      // An empty group counts as 0, which fits the 0 to 0 range of the kinds without a number.
      const int number = m[1].length() ? std::stoi(m[1]) : 0;
      EXPECT_GE(number, rule->second.low);
      EXPECT_LE(number, rule->second.high);
      EXPECT_EQ(c.maxProgressCount, rule->second.target(number));
      EXPECT_EQ(c.reward, rule->second.freshReward(number));
      EXPECT_EQ(c.progressType, rule->second.progress);
      if (c.type == ChallengeType::ReachLevel) {
        // The text is two above the stored target: "reach level 3" is stored as levelTarget 1.
        EXPECT_EQ(number, c.levelTarget + 2);
      }
      if (c.type == ChallengeType::CompleteNumberOfLevels) {
        EXPECT_EQ(c.description.back() == 's', number != 1) << "one level, two levels";
      }
      // Comparing the written JSON compares every field the record stores, not just the ones
      // checked above.
      EXPECT_EQ(engine::JsonRecord::Write(StoredSlot(i)), engine::JsonRecord::Write(c))
          << "stored under its slot";
    }
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_LE(purchases, 1);
    // Half the sum, rounded down to a multiple of ten by integer division: three rewards of 50
    // give 150 / 20 = 7, so 70.
    EXPECT_EQ(challenges().rewardForCompleteAll, sum / 20 * 10) << "the bonus of the set on show";
    // One bad set is enough; without the break, up to 300 sets would repeat the same failure.
    if (HasFailure()) break;
  }
  // Over 300 sets each kind in the table must have come up at least once, so an entry that is
  // never drawn fails here.
  EXPECT_EQ(seen.size(), rules.size()) << "every kind but the all-time balls comes up";
}

TEST_F(DailyChallengesManagerTest, RewardsGrowWithTheAverageUpgradePriceInStepsOfTenFromFifty) {
  Load();
  const struct {
    // The reward is average times k, cut down to a multiple of ten and never below 50. 123 x 2 =
    // 246 gives 240 and 17 x 3 = 51 gives 50, while 16 x 3 = 48 would be cut to 40 and is raised
    // to 50.
    int average, k, reward;
  } cases[] = {{1, 3, 50},  {40, 1, 50},  {40, 2, 80}, {40, 3, 120}, {17, 3, 51 / 10 * 10},
               {16, 3, 50}, {123, 2, 240}};
  for (const auto& c : cases) {
    SetAveragePrice(c.average);
    EXPECT_EQ(challenges().GetReward(c.k), c.reward) << c.average << " x " << c.k;
  }
  SetAveragePrice(40);
  // Shows the factor that a drawn number leads to: 300 coins pay 120 at an average of 40, a factor
  // of 3, and five deaths pay 80, a factor of 2. On a fresh game both would sit at the floor of
  // 50.
  const int slotIndex = GenerateUntil(ChallengeType::CollectCoins,
                                      [](const ChallengeData& c) { return c.maxProgressCount == 300; });
  ASSERT_GE(slotIndex, 0);
  EXPECT_EQ(slot(slotIndex).reward, 120);
  const int die =
      GenerateUntil(ChallengeType::DieXTimes, [](const ChallengeData& c) { return c.maxProgressCount == 5; });
  ASSERT_GE(die, 0);
  EXPECT_EQ(slot(die).reward, 80);
}

TEST_F(DailyChallengesManagerTest, AFreshGameHasThreeFiftiesAndASeventyBonus) {
  Load();
  // The extra condition ignores the challenge it is given and looks at the whole set, because a
  // challenge to complete levels pays 100 a level and would spoil the three fifties.
  const int levels = GenerateUntil(ChallengeType::ReachLevel, [this](const ChallengeData&) {
    return std::none_of(challenges().currentChallenges.begin(), challenges().currentChallenges.end(),
                        [](const auto& c) { return c->type == ChallengeType::CompleteNumberOfLevels; });
  });
  ASSERT_GE(levels, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(slot(i).reward, 50);
  EXPECT_EQ(challenges().rewardForCompleteAll, 70);
}

TEST_F(DailyChallengesManagerTest,
       AReachLevelChallengeFromLevelFiveAskedForLevelEightAndTakesTheWinOfIndexSix) {
  Load();
  // Index 4 is the fifth level. The range for the draw moves with it, so a target of index 6 reads
  // "reach level 8".
  LevelManager::Instance->currLvlIndex = 4;
  const int i =
      GenerateUntil(ChallengeType::ReachLevel, [](const ChallengeData& c) { return c.levelTarget == 6; });
  ASSERT_GE(i, 0);
  EXPECT_EQ(slot(i).description, "reach level 8");
  // Index 5 is won but lies below the target; index 6 is then lost, and only the win of index 6
  // completes the challenge.
  GameManager::LevelEnded.Raise(true, 5);
  EXPECT_FALSE(slot(i).completed);
  GameManager::LevelEnded.Raise(false, 6);
  EXPECT_FALSE(slot(i).completed) << "a lost level is not reached";
  GameManager::LevelEnded.Raise(true, 6);
  EXPECT_TRUE(slot(i).completed);
  EXPECT_TRUE(StoredSlot(i).completed);
}

TEST_F(DailyChallengesManagerTest, CountsHoldAtTheTargetAndPercentagesKeepTheirOvershoot) {
  Load();
  ChallengeData& balls = Give(0, ChallengeType::DestroyBallsInGame, Progress::Count, 5);
  ChallengeData& bullets = Give(1, ChallengeType::BulletsFired, Progress::Percentage, 1000);
  ChallengeData& coins = Give(2, ChallengeType::CollectCoins, Progress::Count, 100);
  // The counters are written directly, which raises no event, so the check has to be called by
  // hand.
  stats().destroyedBalls = 4;
  stats().bulletsFired = 999;
  challenges().CheckAllChallenges();
  EXPECT_FALSE(balls.completed);
  EXPECT_EQ(balls.progressCount, 4);
  // 4 of 5 is 80 percent.
  EXPECT_FLOAT_EQ(balls.progress, 80.0f);
  EXPECT_FALSE(bullets.completed);

  stats().destroyedBalls = 7;
  stats().bulletsFired = 1053;
  challenges().CheckAllChallenges();
  EXPECT_TRUE(balls.completed);
  // The count stops at its target of 5, but the percentage is taken from the raw counter: 7 / 5
  // gives 140, and 1053 / 1000 gives 105.3 for the bullets.
  EXPECT_EQ(balls.progressCount, 5);
  EXPECT_FLOAT_EQ(balls.progress, 140.0f);
  EXPECT_TRUE(bullets.completed);
  EXPECT_FLOAT_EQ(bullets.progress, 105.3f);
  EXPECT_FALSE(stats().trackBallsDestroyed) << "a completed challenge stops its counting";
  EXPECT_FALSE(stats().trackBulletsFired);
  EXPECT_TRUE(stats().trackCollectedCoins) << "the unfinished one counts on";
  EXPECT_FALSE(coins.completed);
  EXPECT_EQ(challenges().CompletedCount(), 2);

  // Play goes on through the events: the coin challenge completes with its counter.
  Player::CoinCollected.Raise(60);
  Player::CoinCollected.Raise(60);
  // 60 + 60 = 120 coins, held at the target of 100. No call to the check is needed, since the
  // event itself leads to it.
  EXPECT_TRUE(coins.completed);
  EXPECT_EQ(coins.progressCount, 100);
  EXPECT_TRUE(StoredSlot(2).completed);
}

TEST_F(DailyChallengesManagerTest, AnUpgradeBoughtBeforeTheSetDoesNotCountOneBoughtAfterDoes) {
  Load();
  int i = -1;
  for (int n = 0; n < 500 && i < 0; ++n) {
    // All four purchases are raised before every draw, so whichever purchase challenge comes up, a
    // matching purchase has already happened. Only one made after the draw may complete it.
    UpgradeManager::BoughtUpgrade.Raise(UpgradeType::BPS);
    UpgradeManager::BoughtUpgrade.Raise(UpgradeType::FirePower);
    UpgradeManager::BoughtUpgrade.Raise(UpgradeType::Coins);
    UpgradeManager::BoughtUpgrade.Raise(UpgradeType::Offline);
    challenges().GenerateChallenges();
    for (int s = 0; s < 3; ++s)
      if (IsPurchaseChallenge(slot(s).type)) i = s;
  }
  ASSERT_GE(i, 0);
  challenges().CheckAllChallenges();
  EXPECT_FALSE(slot(i).completed);
  // The challenge for any upgrade takes every type; Coins is just one that will do.
  const std::map<ChallengeType, UpgradeType> buys = {
      {ChallengeType::BuySingleUpgrade, UpgradeType::Coins},
      {ChallengeType::BuyBPSUpgrade, UpgradeType::BPS},
      {ChallengeType::BuyFirePowerUpgrade, UpgradeType::FirePower},
      {ChallengeType::BuyCoinUpgrade, UpgradeType::Coins},
      {ChallengeType::BuyOfflineCoinUpgrade, UpgradeType::Offline}};
  // For that kind no purchase is wrong, so the refusal can't be tried on it.
  if (slot(i).type != ChallengeType::BuySingleUpgrade) {
    // Fire rate serves as the wrong purchase, unless it is the right one; then the offline upgrade
    // takes its place.
    const UpgradeType wrong =
        buys.at(slot(i).type) == UpgradeType::BPS ? UpgradeType::Offline : UpgradeType::BPS;
    UpgradeManager::BoughtUpgrade.Raise(wrong);
    EXPECT_FALSE(slot(i).completed) << "another upgrade does not do";
  }
  UpgradeManager::BoughtUpgrade.Raise(buys.at(slot(i).type));
  EXPECT_TRUE(slot(i).completed);
}

TEST_F(DailyChallengesManagerTest, ARewardIsPaidOnceForACompletedChallengeAndTheBonusOnceForAllThree) {
  Load();
  // From zero, the total shows exactly what the claims paid.
  game().totalCoins = 0;
  ChallengeData& a = Give(0, ChallengeType::DestroyBallsInGame, Progress::Count, 1, 60);
  ChallengeData& b = Give(1, ChallengeType::PlayXTimes, Progress::Count, 1, 70);
  Give(2, ChallengeType::DieXTimes, Progress::Count, 1, 90);
  // Placing challenges by hand does not update the bonus, so it is worked out again: 60 + 70 + 90
  // = 220, 220 / 20 = 11, times ten is 110.
  challenges().rewardForCompleteAll = challenges().SetRewardForAllChallenges();
  EXPECT_EQ(challenges().rewardForCompleteAll, 110);

  challenges().ClaimChallenge(b);
  EXPECT_EQ(game().totalCoins, 0) << "not completed yet";
  EXPECT_FALSE(b.claimed);

  // A destroyed target completes slot 0 and a started level slot 1. The third waits for a lost
  // level further down, so the bonus is still refused here.
  Target::Destroyed.Raise();
  GameManager::LevelStarted.Raise(0);
  ASSERT_TRUE(a.completed && b.completed);
  EXPECT_FALSE(challenges().ClaimRewardForAllChallenges()) << "one still open";
  challenges().ClaimChallenge(b);
  challenges().ClaimChallenge(b);
  EXPECT_EQ(game().totalCoins, 70) << "a second claim pays nothing";
  EXPECT_TRUE(b.claimed);
  EXPECT_TRUE(StoredSlot(1).claimed);
  EXPECT_EQ(t.prefs().GetInt("totalCoins"), 70);

  GameManager::LevelEnded.Raise(false, 0);
  EXPECT_TRUE(challenges().ClaimRewardForAllChallenges()) << "the rewards need not be claimed first";
  EXPECT_FALSE(challenges().ClaimRewardForAllChallenges());
  // 70 for the one reward claimed plus the bonus of 110. The rewards of 60 and 90 are still
  // unclaimed and not included.
  EXPECT_EQ(game().totalCoins, 180);
  EXPECT_EQ(t.prefs().GetInt("rewardForCompleteAllClaimed"), 1);
  EXPECT_TRUE(challenges().rewardForCompleteAllClaimed);

  challenges().GenerateChallenges();
  EXPECT_FALSE(challenges().rewardForCompleteAllClaimed);
  // The default of 9 shows that the 0 was written and is not an absent key.
  EXPECT_EQ(t.prefs().GetInt("rewardForCompleteAllClaimed", 9), 0);
}

TEST_F(DailyChallengesManagerTest, ASkippedChallengeIsCompleteButUnpaidAndKeepsItsCounting) {
  Load();
  game().totalCoins = 0;
  ChallengeData& balls = Give(0, ChallengeType::DestroyBallsInGame, Progress::Count, 15);
  // Fills the count to its target and sets the percentage to 100, without touching the tracker's
  // counter or paying anything. The reward is then claimed as for a challenge that was played.
  challenges().SkipChallenge(0);
  EXPECT_TRUE(balls.completed);
  EXPECT_FALSE(balls.claimed);
  EXPECT_EQ(balls.progressCount, 15);
  EXPECT_FLOAT_EQ(balls.progress, 100.0f);
  EXPECT_TRUE(StoredSlot(0).completed);
  EXPECT_TRUE(stats().trackBallsDestroyed) << "no completion steps for a skip";
  EXPECT_EQ(game().totalCoins, 0);
  challenges().ClaimChallenge(balls);
  EXPECT_EQ(game().totalCoins, 50);
  challenges().SkipChallenge(3);  // no such row
  challenges().SkipChallenge(-1);
}

TEST_F(DailyChallengesManagerTest, TheCountdownRunsFromADayAndANewDayBringsANewSetAndFreshCounting) {
  Load();
  EXPECT_EQ(challenges().GetCountDown(), "24:00:00");
  AdvanceClock(0.5);
  // The countdown moves in the frame, not with the clock, so a frame must follow each advance.
  // Half a second leaves 23:59:59.5, which is shown cut to whole seconds.
  t.Frames(1);
  EXPECT_EQ(challenges().GetCountDown(), "23:59:59");
  AdvanceClock(3600 * 5 + 61);
  t.Frames(1);
  // 18061.5 s have passed of 86400, which leaves 68338.5 s, or 18:58:58.
  EXPECT_EQ(challenges().GetCountDown(), "18:58:58");

  ChallengeData& balls = Give(0, ChallengeType::DestroyBallsInGame, Progress::Count, 25);
  Target::Destroyed.Raise();
  EXPECT_EQ(balls.progressCount, 1);
  t.Frames(1);
  // Holds one destroyed ball, so even a new draw of the same challenge, with nothing counted yet,
  // would differ from it.
  const std::string before = t.prefs().GetString("0");
  AdvanceClock(24 * 3600.0);  // far past the end: one new set, not several
  t.Frames(1);
  // More than 29 hours have passed since the first start, yet the full day is shown: the new set
  // starts at the present time and inherits no surplus.
  EXPECT_EQ(challenges().GetCountDown(), "24:00:00");
  EXPECT_NE(t.prefs().GetString("0"), before);
  EXPECT_EQ(stats().destroyedBalls, 0);
  EXPECT_EQ(engine::DateTimeText::Format(challenges().startTime),
            engine::DateTimeText::Format(t.engine().clock().UtcNow()));
}

TEST_F(DailyChallengesManagerTest, AClockSetBackCountsNothingUntilItPassesTheLatestTimeSeen) {
  Load();
  const std::string set = t.prefs().GetString("0");
  AdvanceClock(3600);
  t.Frames(1);
  EXPECT_EQ(challenges().GetCountDown(), "23:00:00");
  // From 19:00, the latest time seen, back to 16:00. The hour already used must stay used,
  // although the clock now lies before the start of the set.
  AdvanceClock(-3 * 3600.0);
  Restart();  // a start with the clock two hours before the set's start
  EXPECT_EQ(challenges().GetCountDown(), "23:00:00") << "no time given back";
  EXPECT_EQ(t.prefs().GetString("0"), set) << "the set stays";
  AdvanceClock(3 * 3600.0);  // back at the latest time seen
  t.Frames(1);
  EXPECT_EQ(challenges().GetCountDown(), "23:00:00") << "the time up to the mark is not counted again";
  // One second past the mark of 19:00 is the first time that counts again.
  AdvanceClock(1.0);
  t.Frames(1);
  EXPECT_EQ(challenges().GetCountDown(), "22:59:59");
  // A day ahead and back again, twice: one new set for the first day, none for the way back.
  AdvanceClock(24 * 3600.0);
  Restart();
  // The mark now stands a day later. Going back and returning to it passes no new time, so the set
  // drawn here must survive both restarts.
  const std::string renewed = t.prefs().GetString("0");
  EXPECT_NE(renewed, set);
  AdvanceClock(-24 * 3600.0);
  Restart();
  AdvanceClock(24 * 3600.0);
  Restart();
  EXPECT_EQ(t.prefs().GetString("0"), renewed) << "a day already counted brings no new set";
}

TEST_F(DailyChallengesManagerTest, APauseOrQuitBeforeTheFirstFrameStoresNoTimes) {
  Load();
  Give(0, ChallengeType::DestroyBallsInGame, Progress::Count, 25);
  Target::Destroyed.Raise();
  AdvanceClock(3600);
  t.Frames(1);
  Quit();
  // The manager has no times of its own until it starts. If a pause or quit stored them that
  // early, the start time here would be overwritten and the running set lost or its day begun
  // anew.
  const std::string start = t.prefs().GetString("startTime");
  for (const bool pause : {true, false}) {
    SCOPED_TRACE(pause ? "pause" : "quit");
    Build();  // no frame yet: the manager has not started
    if (pause) {
      t.engine().SendApplicationPause(true);
      EXPECT_EQ(t.prefs().GetString("startTime"), start);
      t.engine().SendApplicationPause(false);
      // The first frame after the pause starts the manager, which must pick up the hour already
      // used: the clock has not moved since the quit.
      t.Frames(1);
      EXPECT_EQ(slot(0).progressCount, 1) << "the set and its progress stay";
      EXPECT_EQ(challenges().GetCountDown(), "23:00:00");
      Quit();
    } else {
      // Both branches end with the scene unloaded, so the next pass can build it again on the same
      // store.
      Quit();
    }
    EXPECT_EQ(t.prefs().GetString("startTime"), start);
  }
}

TEST_F(DailyChallengesManagerTest, ADayPassingDuringAPauseBringsOneNewSet) {
  Load();
  t.engine().SendApplicationPause(true);
  AdvanceClock(24 * 3600.0 + 1);
  t.Frames(2);  // frames run on in the background
  // Taken while still paused: the frames in the background have already drawn the new set.
  // Resuming must not count the same day once more, so the slots and the start time have to be
  // equal afterwards.
  const std::string renewed[] = {t.prefs().GetString("0"), t.prefs().GetString("1"), t.prefs().GetString("2"),
                                 t.prefs().GetString("startTime")};
  t.engine().SendApplicationPause(false);
  t.Frames(2);
  EXPECT_EQ(challenges().GetCountDown(), "24:00:00");
  const std::string after[] = {t.prefs().GetString("0"), t.prefs().GetString("1"), t.prefs().GetString("2"),
                               t.prefs().GetString("startTime")};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], renewed[i]) << i;
}

TEST_F(DailyChallengesManagerTest, TheSetItsProgressAndItsTimeSurviveAQuit) {
  Load();
  ChallengeData& balls = Give(0, ChallengeType::DestroyBallsInGame, Progress::Count, 25);
  Target::Destroyed.Raise();
  Target::Destroyed.Raise();
  t.Frames(1);
  // Read after a frame, so the two destroyed balls are already in the stored text.
  const std::string slots[] = {t.prefs().GetString("0"), t.prefs().GetString("1"), t.prefs().GetString("2")};
  EXPECT_EQ(balls.progressCount, 2);
  AdvanceClock(3600);
  t.Frames(1);
  Restart();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.prefs().GetString(std::to_string(i)), slots[i]) << i;
  // Fetched through the slot again: the restart unloaded the scene in which `balls` was taken.
  EXPECT_EQ(slot(0).progressCount, 2);
  EXPECT_EQ(challenges().GetCountDown(), "23:00:00");
  // The time used is stored, not the time left: one hour gone matches 23 hours to go.
  EXPECT_EQ(t.prefs().GetString("currTime"), "01:00:00");
  Target::Destroyed.Raise();
  EXPECT_EQ(slot(0).progressCount, 3) << "the counting goes on";
}

TEST_F(DailyChallengesManagerTest, DamagedStoredStateIsReplacedOrCountsAsAbsent) {
  Load();
  const std::string set[] = {t.prefs().GetString("0"), t.prefs().GetString("1"), t.prefs().GetString("2")};
  const struct {
    const char* key;
    const char* text;
    bool newSet;
  } cases[] = {
      {"1", "", true},
      {"2", "{broken", true},
      {"1", R"({"name": "", "type": 2})", true},
      {"2", R"({"name": "challenge_2", "type": 40})", true},
      {"startTime", "yesterday-ish", false},
      {"currTime", "12 hours", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    Quit();
    // An earlier case may have replaced the set, so all three slots are put back. This happens
    // between the quit and the next load, when no running manager can write over it.
    for (int i = 0; i < 3; ++i) t.prefs().SetString(std::to_string(i), set[i]);
    // Start and used time agree on two hours, so an undamaged state shows 22:00:00.
    t.prefs().SetString("startTime", engine::DateTimeText::Format(Epoch() - engine::TimeSpan::FromHours(2)));
    t.prefs().SetString("currTime", "02:00:00");
    t.prefs().SetString(c.key, c.text);
    Load();
    const bool same = t.prefs().GetString("0") == set[0] && t.prefs().GetString("1") == set[1] &&
                      t.prefs().GetString("2") == set[2];
    EXPECT_EQ(!same, c.newSet);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slot(i).name, "challenge_" + std::to_string(i));
    const bool unreadableStart = std::string(c.key) == "startTime";
    // Without a readable start time the day begins anew, but the set is kept. An unreadable used
    // time changes nothing, as the start time still gives the two hours. A new set always gets a
    // full day.
    EXPECT_EQ(challenges().GetCountDown(), unreadableStart || c.newSet ? "24:00:00" : "22:00:00");
  }
}

// A slot that reads but holds a field no drawn challenge can have is replaced as an unreadable one is:
// it would show both texts, never complete, get no progress or take coins on its claim.
TEST_F(DailyChallengesManagerTest, ASlotWithADamagedFieldBringsANewSet) {
  Load();
  const std::string set[] = {t.prefs().GetString("0"), t.prefs().GetString("1"), t.prefs().GetString("2")};
  const struct {
    const char* patch;
    bool newSet;
  } cases[] = {
      {R"({"progressType": 7})", true},
      {R"({"progressType": 1})", true},  // no kind is timed
      {R"({"type": 5, "progressType": 3, "maxProgressCount": 0})", true},
      {R"({"type": 5, "progressType": 0, "maxProgressCount": 1000})", true},
      {R"({"reward": -1000})", true},
      {R"({"completed": false, "claimed": true})", true},
      {R"({"progressCount": -3})", true},
      {R"({"levelTarget": -1})", true},
      {R"({"progress": -5.0})", true},
      {R"({"reward": 0})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.patch);
    Quit();
    for (int i = 0; i < 3; ++i) t.prefs().SetString(std::to_string(i), set[i]);
    auto slot1 = nlohmann::json::parse(set[1]);
    // A merge patch replaces only the fields it names, so the rest of slot 1 stays as it was drawn
    // and the damage is limited to the case at hand.
    slot1.merge_patch(nlohmann::json::parse(c.patch));
    t.prefs().SetString("1", slot1.dump());
    Load();
    t.Frames(1);
    // The same text after a start and a frame means the slot was accepted; a different one means a
    // new set was drawn.
    EXPECT_EQ(t.prefs().GetString("1") != slot1.dump(), c.newSet);
    EXPECT_GE(slot(1).reward, 0);
    // Single challenges are done or not done and have a target of zero; the other progress types
    // need at least 1, as the percentage is taken from it.
    if (slot(1).progressType != Progress::Single) {
      EXPECT_GE(slot(1).maxProgressCount, 1);
    }
  }
}

}  // namespace
}  // namespace zamborra::testing
