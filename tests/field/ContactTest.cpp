#include <gtest/gtest.h>

#include <vector>

#include <engine/physics/RigidBody2D.h>

#include "field/Coin.h"
#include "field/CoinManager.h"
#include "field/FieldScene.h"
#include "field/Player.h"
#include "game/GameManager.h"

namespace zamborra {
namespace {

using engine::SceneObject;

// A bare ball on the balls' layer: what the tank reacts to is the layer and the touch.
constexpr const char* kBall = R"(,
  {"name": "Ball", "layer": "Target", "active": false, "position": [0, -3], "components": [
    {"type": "RigidBody2D", "gravityScale": 1.5},
    {"type": "CircleCollider2D", "radius": 0.5}]})";

class ContactTest : public ::testing::Test {
 protected:
  ContactTest() {
    engine::RegisterPhysicsComponents(t.registry());
    engine::RegisterRenderComponents(t.registry());
    t.LoadJson(testing::FieldSceneJson(kBall));
    t.Frames(1);
    player = Player::Instance;
    game = GameManager::Instance;
    ball = t.scene().Find("Ball");
    collected = Player::CoinCollected.Subscribe([this](int v) { values.push_back(v); });
  }
  void DropBall(float x = 0.0f) {
    ball->transform().SetPosition({x, -3.0f, 0.0f});
    ball->SetActive(true);
  }
  testing::GameTestScene t;
  Player* player = nullptr;
  GameManager* game = nullptr;
  SceneObject* ball = nullptr;
  engine::Subscription collected;
  std::vector<int> values;
};

TEST_F(ContactTest, ABallTouchingTheTankLosesTheLevelOnlyWhilePlaying) {
  DropBall();
  t.Seconds(1.0);
  EXPECT_FALSE(player->gameOver);  // on the menu nothing happens
  ball->SetActive(false);

  game->currentState = GameState::Playing;
  DropBall();
  t.Seconds(1.0);
  EXPECT_TRUE(player->gameOver);
  EXPECT_TRUE(game->gameOver);
  EXPECT_EQ(game->currentState, GameState::Menu);
  EXPECT_EQ(player->bulletAvarageRest, 0.0f);
}

// After a continue the tank is safe for 2.5 s; a ball already on it then still does nothing until it
// touches the tank anew (only the beginning of a contact counts).
TEST_F(ContactTest, InvincibilityAfterAContinueAndOnlyTheBeginningOfAContactCounts) {
  game->currentState = GameState::Playing;
  player->GameOver();
  player->Retry(true);
  EXPECT_FALSE(player->gameOver);
  EXPECT_TRUE(player->invincible);
  DropBall();
  t.Seconds(1.0);
  EXPECT_EQ(game->currentState, GameState::Playing);
  t.Seconds(1.4);
  EXPECT_TRUE(player->invincible);
  t.Seconds(0.2);
  EXPECT_FALSE(player->invincible);
  t.Seconds(1.0);
  EXPECT_EQ(game->currentState, GameState::Playing);  // still lying on it since before

  auto* body = ball->GetComponent<engine::RigidBody2D>();
  body->SetPosition({6.0f, -7.0f});
  body->WakeUp();  // it fell asleep lying there
  t.Frames(3);
  body->SetPosition({0.0f, -7.0f});
  body->WakeUp();
  t.Frames(3);
  EXPECT_EQ(game->currentState, GameState::Menu);
  EXPECT_TRUE(player->gameOver);
}

TEST_F(ContactTest, ASecondContinueRestartsTheInvincibleTime) {
  player->Retry(true);
  t.Seconds(2.0);
  player->Retry(true);
  t.Seconds(1.0);
  EXPECT_TRUE(player->invincible);
  t.Seconds(1.6);
  EXPECT_FALSE(player->invincible);
}

TEST_F(ContactTest, CoinsAreCollectedInEveryState) {
  game->currentState = GameState::Animating;  // the level-end screen is up
  const int before = game->totalCoins;
  SceneObject* coin = CoinManager::Instance->GetCoin({0.0f, -4.0f}, 10);
  t.Seconds(1.0);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(values, std::vector<int>{10});
  EXPECT_EQ(game->totalCoins, before + 10);
  EXPECT_EQ(t.prefs().GetInt("totalCoins", -1), before + 10);
  EXPECT_TRUE(CoinManager::Instance->activeCoins.empty());
}

}  // namespace
}  // namespace zamborra
