/*
 * Checks what a drop is worth, how that amount is split into coins, and what happens to a coin
 * until it is back in the pool. The fixture loads the small test field and runs one frame; the
 * tests then call CoinManager directly and step the scene's clock. A coin leaves activeCoins by
 * lying still too long, through ReturnCoin or through Retry, and of these only the collected one
 * puts a label in LabelManager's active list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include <engine/physics/RigidBody2D.h>
#include <engine/render/SpriteRenderer.h>

#include "field/Coin.h"
#include "field/CoinManager.h"
#include "field/FieldScene.h"
#include "field/LabelManager.h"
#include "game/GameManager.h"

namespace zamborra {
namespace {

using engine::SceneObject;

struct DropCase {
  int upgrade;
  int value;
  int total;
};

// The upgrade adds value / 100 coins before the nearest integer is taken, a half going to the even one.
TEST(CoinDropTest, TotalsRoundHalfToEven) {
  // 150 with 1 makes 1 + 1.5 = 2.5, which goes down to 2, and 250 with 0 makes 2.5 as well;
  // rounding halves up would give 3 for both. 160 with 1 makes 2.6 and goes up to 3.
  for (const DropCase& c : {DropCase{100, 0, 1}, DropCase{150, 1, 2}, DropCase{160, 1, 3},
                            DropCase{110, 0, 1}, DropCase{100, 67, 68}, DropCase{250, 0, 2}})
    EXPECT_EQ(CoinManager::DropTotal(c.upgrade, c.value), c.total) << c.upgrade << " + " << c.value;
}

class CoinTest : public ::testing::Test {
 protected:
  CoinTest() {
    // Component types are registered before the JSON that names them is loaded, and the Instance
    // pointers are read after the first frame.
    engine::RegisterPhysicsComponents(t.registry());
    engine::RegisterRenderComponents(t.registry());
    t.LoadJson(testing::FieldSceneJson());
    t.Frames(1);
    coins = CoinManager::Instance;
    labels = LabelManager::Instance;
  }
  // Sorted from largest to smallest through reverse iterators, so expected lists don't depend on
  // the order of throwing and back() is the smallest coin.
  std::vector<int> ValuesOnField() const {
    std::vector<int> values;
    for (SceneObject* c : coins->activeCoins) values.push_back(c->GetComponent<Coin>()->value);
    std::sort(values.rbegin(), values.rend());
    return values;
  }
  // A coin lying on the floor, away from the tank.
  SceneObject* RestingCoin(int value = 1) { return coins->GetCoin({6.0f, -7.2f}, value); }

  testing::GameTestScene t;
  CoinManager* coins = nullptr;
  LabelManager* labels = nullptr;
};

TEST_F(CoinTest, ADropSplitsIntoTheLargestDenominations) {
  coins->SpawnCoinsAt({5, 0, 0}, 67);  // + 1 for the upgrade at its start value
  // 68 is taken apart from the top: 50 leaves 18, 10 leaves 8, 5 leaves 3, 2 leaves 1.
  EXPECT_EQ(ValuesOnField(), (std::vector<int>{50, 10, 5, 2, 1}));
  // Clears the field so the second drop is counted alone: 48 + 1 = 49 is below 50 and gives four
  // 10s, then 9 as 5 + 2 + 2.
  coins->Retry();
  t.prefs().SetInt("CoinsUpgrade", 100);
  coins->SpawnCoinsAt({5, 0, 0}, 48);
  EXPECT_EQ(ValuesOnField(), (std::vector<int>{10, 10, 10, 10, 5, 2, 2}));
  for (SceneObject* c : coins->activeCoins) {
    const int v = c->GetComponent<Coin>()->value;
    EXPECT_EQ(c->GetComponent<engine::SpriteRenderer>()->sprite, "coin_" + std::to_string(v));
  }
}

// An upgrade near its last step drops a million coins a ball: a frame throws its cap, the next frame
// throws again.
TEST_F(CoinTest, AFrameThrowsAtMostItsCapOfCoins) {
  t.prefs().SetInt("CoinsUpgrade", std::numeric_limits<int>::max());
  // Both calls fall in the same frame and share one cap, so the count below is the cap and not
  // twice that.
  coins->SpawnCoinsAt({5, 0, 0}, 10);
  coins->SpawnCoinsAt({5, 0, 0}, 10);
  EXPECT_EQ(coins->activeCoins.size(), static_cast<std::size_t>(CoinManager::kMaxCoinsPerFrame));
  // The smallest coin out is a 50, so the whole throw used the largest denomination.
  EXPECT_EQ(ValuesOnField().back(), 50);
  t.Frames(1);
  coins->SpawnCoinsAt({5, 0, 0}, 10);
  EXPECT_EQ(coins->activeCoins.size(), static_cast<std::size_t>(2 * CoinManager::kMaxCoinsPerFrame));
}

TEST_F(CoinTest, AThrownCoinJumpsAndComesToRestWithinAboutASecond) {
  // A value of 0 leaves just the upgrade's 1, so exactly one coin is thrown.
  coins->SpawnCoinsAt({0, -3, 0}, 0);
  ASSERT_EQ(coins->activeCoins.size(), 1u);
  auto* coin = coins->activeCoins[0]->GetComponent<Coin>();
  t.Frames(2);
  EXPECT_GT(coin->myRigidbody2D->Velocity().y, 1.0f);
  EXPECT_GT(std::abs(coin->myRigidbody2D->Velocity().x), 1.0f);
  t.Seconds(0.9);
  EXPECT_FALSE(coin->Resting());  // still in the air
  t.Seconds(1.1);                 // down after about a second, then a short roll
  EXPECT_TRUE(coin->Resting());
}

TEST_F(CoinTest, ACoinLyingStillFor5Point2SecondsIsGone) {
  SceneObject* c = RestingCoin();
  auto* sprite = c->GetComponent<engine::SpriteRenderer>();
  t.Seconds(2.1);
  EXPECT_TRUE(c->GetComponent<Coin>()->tweening);
  t.Seconds(2.9);  // 5.0 s: blinking, clear at the end of an odd fade
  EXPECT_TRUE(c->activeSelf());
  EXPECT_LT(sprite->color.a, 1.0f);
  // 5.3 s in all: with the sample at 5.0 s this brackets the 5.2 s limit.
  t.Seconds(0.3);
  EXPECT_FALSE(c->activeSelf());
  EXPECT_TRUE(coins->activeCoins.empty());
  EXPECT_EQ(coins->availableCoins.size(), 20u);
  EXPECT_TRUE(labels->activeLabels.empty());  // not collected: no label
}

TEST_F(CoinTest, ACoinThatKeepsRollingNeverCountsDown) {
  SceneObject* c = RestingCoin();
  auto* body = c->GetComponent<engine::RigidBody2D>();
  for (int i = 0; i < 60 * 6; ++i) {
    // Turning round every 120 frames (2 s) takes the coin about 4 units out and back, on the floor
    // and clear of the tank. The vertical speed is passed through so gravity still acts.
    body->SetVelocity({i % 240 < 120 ? 2.0f : -2.0f, body->Velocity().y});
    t.Frames(1);
  }
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->GetComponent<Coin>()->tweening);
}

TEST_F(CoinTest, ACoinCollectedWhileBlinkingComesBackOpaqueWithARisingLabel) {
  SceneObject* c = RestingCoin(1);
  t.Seconds(2.3);
  auto* sprite = c->GetComponent<engine::SpriteRenderer>();
  ASSERT_LT(sprite->color.a, 1.0f);
  coins->ReturnCoin(c, true);
  EXPECT_FALSE(c->activeSelf());
  // The fade must not stay on a pooled coin, or its next use would start half clear.
  EXPECT_EQ(sprite->color, engine::Color::White());
  coins->ReturnCoin(c, true);  // a second return changes nothing
  // Listed twice, the same coin could be handed out for two drops at once.
  EXPECT_EQ(std::count(coins->availableCoins.begin(), coins->availableCoins.end(), c), 1);

  ASSERT_EQ(labels->activeLabels.size(), 1u);
  SceneObject* label = labels->activeLabels[0];
  EXPECT_TRUE(label->activeSelf());
  EXPECT_FLOAT_EQ(label->transform().localScale.x, 0.66f);
  const float y0 = label->transform().Position().y;
  t.Seconds(0.3);
  EXPECT_GT(label->transform().Position().y, y0 + 3.0f);
  t.Seconds(0.2);
  EXPECT_FALSE(label->activeSelf());
  EXPECT_TRUE(labels->activeLabels.empty());
}

TEST_F(CoinTest, RetrySweepsEveryCoinWithoutLabels) {
  // 20 + 1 = 21 comes out as 10, 10 and 1, so there is something to sweep.
  coins->SpawnCoinsAt({0, 0, 0}, 20);
  ASSERT_FALSE(coins->activeCoins.empty());
  coins->Retry();
  EXPECT_TRUE(coins->activeCoins.empty());
  EXPECT_EQ(coins->availableCoins.size(), 20u);
  EXPECT_TRUE(labels->activeLabels.empty());
}

TEST_F(CoinTest, TheLevelClockRunsOnlyWhilePlaying) {
  t.Seconds(1.0);
  EXPECT_EQ(coins->currentTime, 0.0f);
  GameManager::Instance->currentState = GameState::Playing;
  t.Seconds(3.0);
  EXPECT_NEAR(coins->currentTime, 3.0f, 0.02f);
  // 3 s of the field's levelTime of 30 is 0.1.
  EXPECT_NEAR(coins->coinPercentage, 0.1f, 0.001f);
}

}  // namespace
}  // namespace zamborra
