/*
 * Tests the level list from parsing to victory. ParseLevels refuses bad lists, start-up picks or
 * scales the level for the stored index, and a budget of points is spent on size and hit point
 * pairs, which CheckLevel releases onto the field. Removals report back until list and field are
 * both empty, which wins the level and advances the index. The field is simulated, so tests set
 * its count and points directly. Cases that need several seeds or setups build a fresh scene for
 * each pass, as the managers are reached through one static Instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include <engine/core/SceneError.h>

#include "GameFlowFixture.h"

namespace zamborra::testing {
namespace {

using nlohmann::json;

// A pair costs its size number times its hit points, with sizes numbered from 1 for Small to 4 for
// ExtraLarge: an ExtraLarge with 8 hit points costs 32.
int Points(const std::vector<TargetSizeHPPair>& list) {
  int sum = 0;
  for (auto& p : list) sum += static_cast<int>(p.size) * p.hp;
  return sum;
}

// Each row breaks one rule, and the message must hold both the file name and the expected
// fragment. Sizes may be given by name or number, so the 2 among the names stands for Medium and
// that row excludes every size. The second level with a maximum of 1 is refused because targets
// there start at 2 hit points, the level number.
TEST(LevelListTest, RefusesListsTheLevelsCannotPlayNamingFileAndLevel) {
  const struct {
    const char* list;
    const char* expected;
  } cases[] = {
      {"[]", "empty"},
      {"{}", "list"},
      {R"([{"scoreForLevel": 5, "maxHPForTarget": 1}, {"scoreForLevel": 0, "maxHPForTarget": 5}])",
       "level 2 (index 1)"},
      {R"([{"scoreForLevel": -3, "maxHPForTarget": 1}])", "scoreForLevel"},
      {R"([{"maxHPForTarget": 1}])", "scoreForLevel"},
      {R"([{"scoreForLevel": 5, "maxHPForTarget": 1, "toExclude": ["Small", 2, "Large", "ExtraLarge"]}])",
       "removes all four"},
      {R"([{"scoreForLevel": 5, "maxHPForTarget": 1, "toExclude": ["Huge"]}])", "not a target size"},
      {R"([{"scoreForLevel": 5, "maxHPForTarget": 1}, {"scoreForLevel": 5, "maxHPForTarget": 1}])",
       "below the level number 2"},
      {R"([{"scoreForLevel": "many", "maxHPForTarget": 1}])", "whole number"},
      {R"([{"scoreForLevel": 5, "maxHPForTarget": 1, "maxTargets": 0}])", "maxTargets"},
      {R"([{"scoreForLevel": 5, "maxHPForTarget": 1, "maxPointsInPlay": -1}])", "maxPointsInPlay"},
  };
  for (const auto& c : cases) {
    // Only SceneError is caught, so an exception of another type fails the test instead of passing
    // as a refusal.
    try {
      LevelManager::ParseLevels(json::parse(c.list), "levels-under-test.json");
      ADD_FAILURE() << "accepted " << c.list;
    } catch (const engine::SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("levels-under-test.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(LevelListTest, AuthoredListIsALongGentleCurve) {
  const auto levels = LevelManager::LoadLevelsFile(GameTestScene::Assets() / "levels.json");
  // Stops here on a short list, since the checks below index into it. Comparing each level with
  // the one ten places earlier lets a single level dip below its neighbour while the trend still
  // has to rise.
  ASSERT_GE(levels.size(), 40u);
  EXPECT_LE(levels[0].scoreForLevel, 40);
  EXPECT_LE(levels[0].maxHPForTarget, 5);
  // The budget grows over the list (a breather may dip, the trend may not).
  for (std::size_t i = 10; i < levels.size(); ++i)
    EXPECT_GT(levels[i].scoreForLevel, levels[i - 10].scoreForLevel) << "level " << i + 1;
}

class LevelManagerTest : public GameFlowTest {};

TEST_F(LevelManagerTest, FreshInstallStartsAtTheFirstLevelWithItsLargestSizeAtOneHitPoint) {
  Load();
  EXPECT_EQ(levels().currLvlIndex, 0);
  // currentLevel points into the list and is no copy, so scaling changes the listed level itself.
  EXPECT_EQ(levels().currentLevel, &levels().levels[0]);
  ASSERT_FALSE(levels().targetsForLevel.empty());
  EXPECT_EQ(levels().targetsForLevel[0], TargetSizeHPPair(TargetSize::Large, 1));  // ExtraLarge excluded
  EXPECT_TRUE(levels().spawned.empty()) << "nothing is released before a level runs";
}

// Index 4 lies three steps past the last authored index 1, and each step multiplies by 1.075 and
// rounds before the next. The rounding order matters: scaling in one go would give 12.42 and
// 49.69, so 12 and 50 instead of 13 and 49.
TEST_F(LevelManagerTest, StartUpPastTheListScalesTheLastLevelOncePerLevelBeyond) {
  t.prefs().SetInt("Level", 2 + 2);  // N = 2 authored levels, "Level" = N + 2
  Load();
  const Level& level = *levels().currentLevel;
  EXPECT_EQ(&level, &levels().levels[1]);
  EXPECT_EQ(levels().currLvlIndex, 4);
  // 10 -> 11 (10.75) -> 12 (11.825) -> 13 (12.9); 40 -> 43 -> 46 (46.225) -> 49 (49.45)
  EXPECT_EQ(level.maxHPForTarget, 13);
  EXPECT_EQ(level.scoreForLevel, 49);
  EXPECT_TRUE(level.maxTargets == 3 || level.maxTargets == 4);
}

TEST_F(LevelManagerTest, ScalingCapsHitPointsAt5000ButNotTheBudget) {
  // With one authored level, index 1 is one step beyond it: 4900 * 1.075 = 5267.5 is cut to 5000,
  // while the budget of 107500 has no such limit.
  t.prefs().SetInt("Level", 1);
  Load(R"([{"scoreForLevel": 100000, "maxHPForTarget": 4900}])");
  Level& level = *levels().currentLevel;
  EXPECT_EQ(level.maxHPForTarget, 5000);
  EXPECT_EQ(level.scoreForLevel, 107500);
  // The step scales the same list entry in place, so the reference taken above shows the new
  // values.
  levels().NextLevel();
  EXPECT_EQ(level.maxHPForTarget, 5000);
  EXPECT_EQ(level.scoreForLevel, 115563);  // single precision: 115562.5078
}

TEST_F(LevelManagerTest, BuiltListsSpendTheBudgetWithinTheLevelsLimits) {
  // The lists are drawn at random, so the limits are checked over 20 fixed seeds, and a failing
  // total can be repeated from the seed it prints.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    GameTestScene fresh(seed);
    fresh.registry().Add<FieldLevelManager>("LevelManager");
    fresh.prefs().SetInt("Level", 7);
    // The first seven levels only bring the tested one to index 7. Their maximum rises from 1 to 7
    // because a maximum below the level number is refused. Level 8 then sets the lower bound of 8
    // hit points checked below.
    fresh.LoadJson(R"({"objects": [{"name": "L", "components": [{"type": "LevelManager", "levels":
        [{"scoreForLevel": 1, "maxHPForTarget": 1},
         {"scoreForLevel": 1, "maxHPForTarget": 2}, {"scoreForLevel": 1, "maxHPForTarget": 3},
         {"scoreForLevel": 1, "maxHPForTarget": 4}, {"scoreForLevel": 1, "maxHPForTarget": 5},
         {"scoreForLevel": 1, "maxHPForTarget": 6}, {"scoreForLevel": 1, "maxHPForTarget": 7},
         {"scoreForLevel": 500, "maxHPForTarget": 30, "toExclude": ["Medium"]}]}]}]})");
    fresh.Frames(1);
    const auto& lm = *LevelManager::Instance;
    const auto& list = lm.targetsForLevel;
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], TargetSizeHPPair(TargetSize::ExtraLarge, 8));
    int removals = 0;
    int largest = 0;
    for (const auto& p : list) {
      EXPECT_NE(p.size, TargetSize::Medium);
      EXPECT_GE(p.hp, 8);
      EXPECT_LE(p.hp, 30);
      // The table is indexed by size - 1 because sizes start at 1. It holds how many removals one
      // target causes, counting the pieces it splits into.
      removals += LevelManager::kRemovalsForSize[static_cast<int>(p.size) - 1];
      largest = std::max(largest, p.hp);
    }
    const int total = Points(list);
    const auto& last = list.back();
    EXPECT_GE(total, 500) << "seed " << seed;
    // Without its last pair the list must still be under budget, which proves that drawing stopped
    // as soon as 500 was reached.
    EXPECT_LT(total - static_cast<int>(last.size) * last.hp, 500) << "only the last pair may overshoot";
    EXPECT_EQ(lm.targetCount, removals);
    EXPECT_EQ(lm.currentLevel->largestHPInlevel, largest);
  }
}

TEST_F(LevelManagerTest, BudgetsBeyondTheListStayWithinRangeAtStartUpAndWhileScaling) {
  std::ifstream in(GameTestScene::Assets() / "levels.json");
  const std::string authored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  // Shared by both ways of reaching a level. A budget that wrapped around would turn negative and
  // fail the first budget check. The opening target has the level number as hit points, even at
  // index 10,000, where 10,001 lies above the cap of 5000 on maxHPForTarget.
  auto check = [](const char* how, int index) {
    const LevelManager& lm = *LevelManager::Instance;
    const int budget = lm.currentLevel->scoreForLevel;
    EXPECT_EQ(lm.currLvlIndex, index) << how;
    EXPECT_GT(budget, 0) << how << " index " << index;
    EXPECT_FALSE(lm.targetsForLevel.empty()) << how << " index " << index;
    EXPECT_LE(lm.targetsForLevel.size(), LevelManager::kListedAhead) << how << " index " << index;
    EXPECT_EQ(lm.targetsForLevel[0].hp, index + 1) << how << " index " << index;
    return budget;
  };
  int before = 0;
  // These indices straddle the point where the authored list, scaled on, reaches the largest int:
  // from 226 on the budget must sit exactly there, and before that it may only not shrink.
  for (const int index : {224, 225, 226, 10'000}) {
    GameTestScene fresh;
    fresh.registry().Add<FieldLevelManager>("LevelManager");
    fresh.prefs().SetInt("Level", index);
    fresh.LoadJson(R"({"objects": [{"name": "G", "components": [{"type": "GameManager"}]},
        {"name": "L", "components": [{"type": "LevelManager", "levels": )" +
                   authored + "}]}]}");
    fresh.Frames(1);
    const int budget = check("start-up", index);
    EXPECT_GE(budget, before) << index;
    if (index >= 226) {
      EXPECT_EQ(budget, kMaxInt) << index;
    }
    before = budget;
  }
  // The same levels reached by winning one after another from index 223.
  t.prefs().SetInt("Level", 223);
  // The fixture's scene is loaded only now, after the fresh ones are gone, so Instance refers to
  // one scene at a time.
  Load(authored);
  int previous = levels().currentLevel->scoreForLevel;
  for (const int index : {224, 225, 226, 227}) {
    levels().NextLevel();
    game().Play();
    const int budget = check("scaled", index);
    EXPECT_GE(budget, previous) << index;
    previous = budget;
  }
  EXPECT_EQ(previous, kMaxInt);
}

TEST_F(LevelManagerTest, ALargeBudgetIsHandedOutAsItIsNeededAndTheLevelCanBeWon) {
  // About 3000 targets: more than the list holds ahead, so most are drawn as others leave.
  Load(R"([{"scoreForLevel": 200000, "maxHPForTarget": 50, "maxTargets": 3}])");
  game().Play();
  const int expected = levels().targetCount;
  EXPECT_EQ(levels().targetsForLevel.size(), LevelManager::kListedAhead);
  EXPECT_EQ(levels().targetsForLevel[0], TargetSizeHPPair(TargetSize::ExtraLarge, 1));
  std::int64_t points = 0;
  int removals = 0;
  // Each turn releases one target and removes it with all its pieces, which leaves the field empty
  // for the next. CheckLevel is called directly, so no game time has to pass. The cap on releases
  // ends the loop if the level can never be won.
  while (!game().finished && levels().spawned.size() < 100'000) {
    levels().CheckLevel();
    ASSERT_LE(levels().targetsForLevel.size(), LevelManager::kListedAhead);
    const TargetSizeHPPair& p = levels().spawned.back();
    ASSERT_GE(p.hp, 1);
    ASSERT_LE(p.hp, 50);
    points += static_cast<int>(p.size) * p.hp;
    removals += LevelManager::kRemovalsForSize[static_cast<int>(p.size) - 1];
    // A target reports once for itself and once for each piece. Adding a piece before every
    // removal but the last keeps the field from emptying early, which could win the level in the
    // middle of a split.
    for (int k = LevelManager::kRemovalsForSize[static_cast<int>(p.size) - 1]; k > 0; --k) {
      if (k > 1) ++levels().onField;  // the halves of a split stay on the field
      levels().Remove();
    }
  }
  ASSERT_TRUE(game().finished) << "the level was won";
  EXPECT_GE(points, 200000);
  EXPECT_LT(points - 200000, 4 * 50) << "only the last target overshoots";
  EXPECT_GT(levels().spawned.size(), LevelManager::kListedAhead);
  // At the start most targets are not drawn yet, so targetCount is an estimate and only has to
  // come within 5% of the real number.
  EXPECT_NEAR(expected, removals, removals * 0.05) << "the count shown at the start was near the real one";
}

// With one hit point each, a target uses up at most 4 points, so this budget needs at least
// 536,870,912 of them. A list built in full would exhaust memory, and a plain sum of removals
// could overflow.
TEST_F(LevelManagerTest, TheLargestBudgetStartsWithABoundedList) {
  t.prefs().SetInt("Level", -7);  // a negative index in the file reads as the first level
  Load(R"([{"scoreForLevel": 2147483647, "maxHPForTarget": 1}])");
  game().Play();
  EXPECT_EQ(levels().currLvlIndex, 0);
  EXPECT_EQ(levels().targetsForLevel.size(), LevelManager::kListedAhead);
  EXPECT_EQ(levels().targetCount, std::numeric_limits<int>::max()) << "millions of removals, saturated";
}

TEST_F(LevelManagerTest, OvershootWhenTooFewPointsAreLeftForTheDrawnSize) {
  // Only ExtraLarge: the first pair takes 4 of 7 points; the 3 left give 3 / 4 = 0 hit points, raised to
  // the level number, and the budget ends overshot.
  Load(R"([{"scoreForLevel": 7, "maxHPForTarget": 1, "toExclude": ["Small", "Medium", "Large"]}])");
  // Two pairs of 4 points spend 8 on a budget of 7. Raising the hit points from 0 to 1 also
  // ensures that the last pair makes progress and the drawing ends.
  EXPECT_EQ(levels().targetsForLevel,
            (std::vector<TargetSizeHPPair>{{TargetSize::ExtraLarge, 1}, {TargetSize::ExtraLarge, 1}}));
}

TEST_F(LevelManagerTest, FromThe31stLevelSmallTargetsAreCappedAtAThirdOfTheMaximum) {
  auto maxSmallHp = [](int levelIndex) {
    int most = 0;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      GameTestScene fresh(seed);
      fresh.registry().Add<FieldLevelManager>("LevelManager");
      fresh.prefs().SetInt("Level", levelIndex);
      std::string list = "[";
      // The list gets levelIndex + 1 equal entries, so the tested level is the last authored one
      // and its maximum stays at 1000, unscaled.
      for (int i = 0; i <= levelIndex; ++i)
        list += std::string(i ? "," : "") + R"({"scoreForLevel": 60000, "maxHPForTarget": 1000})";
      list += "]";
      fresh.LoadJson(R"({"objects": [{"name": "L", "components": [{"type": "LevelManager", "levels": )" +
                     list + "}]}]}");
      fresh.Frames(1);
      for (const auto& p : LevelManager::Instance->targetsForLevel) {
        if (p.size == TargetSize::Small)
          most = std::max(most, p.hp);
        else
          EXPECT_LE(p.hp, 1000);
      }
    }
    return most;
  };
  // The second check also guards the first: if no Small target were ever drawn, the highest value
  // would be 0 and the cap would seem to hold.
  EXPECT_LE(maxSmallHp(30), 330);  // level 31
  EXPECT_GT(maxSmallHp(29), 330);  // level 30: no cap
}

TEST_F(LevelManagerTest, ReleasesFirstListedTargetAtOnceThenEveryThreeSecondsWithinLimits) {
  // A target costs at most 4 * 10 = 40 points, so 400 points give at least ten targets and the
  // list cannot run dry during the test.
  Load(R"([{"scoreForLevel": 400, "maxHPForTarget": 10, "maxTargets": 3}])");
  levels().CheckLevel();
  EXPECT_TRUE(levels().spawned.empty()) << "no release outside Playing";
  game().Play();
  // Copied before the frame, because a released pair leaves the list.
  const TargetSizeHPPair first = levels().targetsForLevel[0];
  t.Frames(1);
  ASSERT_EQ(levels().spawned.size(), 1u);
  EXPECT_EQ(levels().spawned[0], first);
  t.Seconds(2.9);
  EXPECT_EQ(levels().spawned.size(), 1u);
  t.Seconds(0.2);
  EXPECT_EQ(levels().spawned.size(), 2u);
  t.Seconds(3.1);
  EXPECT_EQ(levels().spawned.size(), 3u);
  t.Seconds(6.1);
  EXPECT_EQ(levels().spawned.size(), 3u) << "three on the field block the release";
  levels().Remove();
  t.Seconds(3.1);
  EXPECT_EQ(levels().spawned.size(), 4u);
}

TEST_F(LevelManagerTest, PointsInPlayLimitBlocksAndZeroMeansNoLimit) {
  const struct {
    int maxPointsInPlay;
    int pointsOnField;
    bool releases;
  } cases[] = {{0, 100000, true}, {50, 49, true}, {50, 50, false}};
  for (const auto& c : cases) {
    GameTestScene fresh;
    fresh.registry().Add<FieldLevelManager>("LevelManager");
    fresh.LoadJson(fmt::format(R"({{"objects": [{{"name": "G", "components": [{{"type": "GameManager"}}]}},
        {{"name": "L", "components": [{{"type": "LevelManager", "levels":
        [{{"scoreForLevel": 100, "maxHPForTarget": 5, "maxTargets": 10, "maxPointsInPlay": {}}}]}}]}}]}})",
                               c.maxPointsInPlay));
    fresh.Frames(1);
    auto& lm = static_cast<FieldLevelManager&>(*LevelManager::Instance);
    GameManager::Instance->Play();
    // One target out of ten allowed leaves the points as the only possible block. The limit is
    // reached at equality: 49 of 50 still releases, 50 does not.
    lm.onField = 1;
    lm.pointsOnField = c.pointsOnField;
    lm.CheckLevel();
    EXPECT_EQ(lm.spawned.size(), c.releases ? 1u : 0u) << "maxPointsInPlay " << c.maxPointsInPlay;
  }
}

TEST_F(LevelManagerTest, LastRemovalWinsAdvancesAndStoresTheIndexBeforeTheEndScreen) {
  // The first level has room for exactly two Small targets of one point each: one is released in
  // the first frame and one stays listed.
  Load(R"([{"scoreForLevel": 2, "maxHPForTarget": 1, "toExclude": ["Medium", "Large", "ExtraLarge"]},
           {"scoreForLevel": 10, "maxHPForTarget": 5}])");
  int endedLevel = -1;
  bool endedWon = false;
  auto sub = GameManager::LevelEnded.Subscribe([&](bool won, int level) {
    endedWon = won;
    endedLevel = level;
  });
  game().Play();
  t.Frames(1);
  ASSERT_EQ(levels().spawned.size(), 1u);
  ASSERT_EQ(levels().targetsForLevel.size(), 1u);
  // A split: the target reports while its halves are on the field; no win.
  levels().onField = 3;
  levels().Remove();
  EXPECT_FALSE(game().finished);
  levels().Remove();
  levels().Remove();
  EXPECT_FALSE(game().finished) << "the list still holds a target";
  // The empty field brings the second target in the next frame, without the three second wait.
  t.Frames(1);
  ASSERT_EQ(levels().spawned.size(), 2u);
  levels().Remove();
  // Now both list and field are empty, which is the winning condition. The event still carries
  // index 0, although the manager has already moved on to 1.
  EXPECT_TRUE(game().finished);
  EXPECT_TRUE(endedWon);
  EXPECT_EQ(endedLevel, 0) << "the index of the level just won";
  EXPECT_EQ(levels().currLvlIndex, 1);
  EXPECT_EQ(t.prefs().GetInt("Level", -1), 1);
  EXPECT_EQ(game().currentState, GameState::Animating);
  EXPECT_EQ(levels().currentLevel, &levels().levels[1]);
  EXPECT_EQ(levels().destroyedTargets, 0);
}

TEST_F(LevelManagerTest, LostLevelKeepsTheIndexAndOnlyRaisesTheStoredOne) {
  Load();
  game().Play();
  t.Frames(1);
  // Made-up counts, so the zeros below prove a reset and not merely an untouched start.
  levels().targetSpawned = 2;
  levels().targetCount = 9;
  levels().destroyedTargets = 4;
  game().GameOver();  // no video: the level manager's bookkeeping runs
  EXPECT_EQ(levels().currLvlIndex, 0);
  EXPECT_EQ(levels().targetSpawned, 0);
  EXPECT_EQ(levels().targetCount, 0);
  EXPECT_EQ(levels().destroyedTargets, 0);
  EXPECT_FALSE(t.prefs().HasKey("Level")) << "0 is not above the stored 0";

  t.prefs().SetInt("Level", 5);
  // Losing at index 1 with 5 stored must not set the saved progress back.
  levels().currLvlIndex = 1;
  levels().GameOver();
  EXPECT_EQ(t.prefs().GetInt("Level", 0), 5) << "\"Level\" only grows";
}

}  // namespace
}  // namespace zamborra::testing
