/*
 * Checks which analytics events game actions cause and in what order. The fixture stores the
 * privacy answer and a game key, then builds a scene with a game manager, an analytics manager and
 * whatever objects a test adds. Tests act through the game's managers, or call the analytics
 * manager directly for challenges, and then compare the SDK's recent events as short strings.
 * Whole lists are compared, so an extra, missing or reordered event fails a test.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <engine/sdk/AnalyticsSdk.h>
#include <engine/sdk/PublisherSdk.h>

#include "base/GameSettings.h"
#include "game/GameFlowFixture.h"
#include "progression/UpgradeManager.h"
#include "services/AnalyticsManager.h"

namespace zamborra::testing {

// A stand-in for the daily challenges' kinds: the manager reports whatever kind it is given by the name
// its ChallengeTypeName says.
enum class FakeChallenge { PlayXTimes, BulletHitCeiling, ReachLevel };
// Shares the enum's namespace so that the analytics manager's templates can find it through the
// argument's type; moved elsewhere, it would no longer be found that way.
const char* ChallengeTypeName(FakeChallenge type) {
  switch (type) {
    case FakeChallenge::PlayXTimes:
      return "PlayXTimes";
    case FakeChallenge::BulletHitCeiling:
      return "BulletHitCeiling";
    case FakeChallenge::ReachLevel:
      return "ReachLevel";
  }
  return "";
}

namespace {

using Sdk = engine::AnalyticsSdk;

struct FakeChallengeData {
  FakeChallenge type = FakeChallenge::ReachLevel;
  bool completed = false;
};

// One event as "category status/flow texts…" for compact comparisons.
std::string Describe(const Sdk::Event& e) {
  switch (e.category) {
    case Sdk::Category::Progression: {
      // Indexed by the SDK's status value, so the order of the names must follow that enum.
      static constexpr const char* kStatus[] = {"Start", "Complete", "Fail"};
      std::string s =
          std::string("progression ") + kStatus[static_cast<int>(e.status)] + " " + e.progression01;
      // The second name and the score are left out when absent, so a start event without them
      // reads just "progression Start Level0".
      if (!e.progression02.empty()) s += " " + e.progression02;
      if (e.score) s += " score " + std::to_string(*e.score);
      return s;
    }
    case Sdk::Category::Resource:
      // The cast drops any fraction: an amount of 7.0 is written as 7, and 7.9 would be too.
      return std::string("resource ") + (e.flow == Sdk::FlowType::Source ? "Source " : "Sink ") + e.currency +
             " " + std::to_string(static_cast<int>(e.amount)) + " " + e.itemType + " " + e.itemId;
    case Sdk::Category::Design:
      return "design " + e.eventId;
  }
  return "";
}

class AnalyticsManagerTest : public GameFlowTest {
 protected:
  void SetUp() override {
    // The privacy answer and the key are in place before a scene is loaded, so the analytics
    // manager finds them when it starts.
    t.prefs().SetInt(engine::PublisherSdk::kPrivacyKey, 1);
    GameSettings::Of(t.engine()).analyticsGameKey = "test-key";
    // A scene object of type "LevelManager" is built as the test's own class from here on.
    t.registry().Add<FieldLevelManager>("LevelManager");
  }
  // The text is pasted straight after the last built-in object, so it must be empty or begin with
  // a comma, and it must close its own braces. One frame is stepped before returning, so the
  // managers have started when a test uses them.
  void LoadWith(const std::string& objects) {
    t.LoadJson(R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "AnalyticsManager", "components": [{"type": "AnalyticsManager"}]})" +
               objects + "]}");
    t.Frames(1);
  }
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& e : Sdk::Of(t.engine()).Recent()) out.push_back(Describe(e));
    return out;
  }
  AnalyticsManager& analytics() { return *AnalyticsManager::Instance; }
};

TEST_F(AnalyticsManagerTest, TheFirstLevelStartsAsLevel0AndEndsWithItsScore) {
  LoadWith(std::string(R"(, {"name": "LevelManager", "components": [{"type": "LevelManager", "levels": )") +
           kTwoLevels + "}]}");
  game().Play();
  game().IncreaseScore(20);
  game().LevelCompleted();
  // Set after the level was completed, and reported before the second level's start event, so the
  // coins are sent on the way to the next round and not at completion.
  game().collectedCoinsInCurrentLevel = 7;
  game().currentState = GameState::Menu;
  game().Retry();
  // Moved on by hand, which makes the next start read "Level1". The score is not reset after a
  // completed level: 20 from the first and 5 from the second give the 25 sent with the failure.
  levels().currLvlIndex = 1;
  game().Play();
  game().IncreaseScore(5);
  game().GameOver();
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "progression Start Level0",
                          "progression Complete Level 0 score 20",
                          "resource Source Coins 7 Collect Gameplay",
                          "progression Start Level1",
                          "progression Fail Level 1 score 25",
                      }));
}

TEST_F(AnalyticsManagerTest, ADiamondPurchaseStillSendsTheCoinPrice) {
  // The price of FirePower is read from this key, so the 40 stored here is the 40 in the event.
  t.prefs().SetInt("FireRateUpgradeCost", 40);
  LoadWith(R"(, {"name": "UpgradeManager", "components": [{"type": "UpgradeManager"}]})");
  game().totalDiamonds = 1;
  game().totalCoins = 0;
  // Paid with the one diamond, as there are no coins to spend, yet the event names Coins and the
  // coin price.
  UpgradeManager::Instance->Upgrade(UpgradeType::FirePower, true);
  EXPECT_EQ(Events(), std::vector<std::string>{"resource Sink Coins 40 Upgrade FirePower"});
}

TEST_F(AnalyticsManagerTest, ChallengeFates) {
  LoadWith("");
  // A set replaced with one of three completed; a first set (empty slots) reports nothing.
  const std::array<FakeChallengeData, 3> ending = {{{FakeChallenge::PlayXTimes, false},
                                                    {FakeChallenge::ReachLevel, true},
                                                    {FakeChallenge::BulletHitCeiling, false}}};
  // Of the three slots the completed ReachLevel is passed over, and the other two are reported as
  // failed in slot order.
  analytics().NewChallengesGenerated(ending);
  // The same method also takes pointers, where null marks an empty slot and is skipped.
  const std::array<const FakeChallengeData*, 3> firstSet = {nullptr, nullptr, nullptr};
  analytics().NewChallengesGenerated(firstSet);
  analytics().SkippedChallengeWithVideo(FakeChallenge::ReachLevel);
  analytics().ChallengeCompleted(FakeChallenge::BulletHitCeiling);
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "design challenge:fail:PlayXTimes",
                          "design challenge:fail:BulletHitCeiling",
                          "design challenge:skipped:ReachLevel",
                          "design challenge:completed:BulletHitCeiling",
                      }));
}

}  // namespace
}  // namespace zamborra::testing
