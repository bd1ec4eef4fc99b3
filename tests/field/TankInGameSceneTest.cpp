/*
 * Runs the tank and the coins inside the full game scene instead of a reduced one. The tests act
 * through singletons such as Player::Instance and CoinManager::Instance, let frames or seconds of
 * game time pass, and then read animation names, colours and positions. The steering test builds
 * its own scene for each screen shape and sets the size before loading.
 */
#include <gtest/gtest.h>

#include <engine/input/Pointer.h>
#include <engine/render/Camera.h>
#include <engine/render/Screen.h>
#include <engine/render/SpriteRenderer.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/skeleton/SkeletonAnimation.h>

#include "field/BulletManager.h"
#include "field/Coin.h"
#include "field/CoinManager.h"
#include "field/Player.h"
#include "field/WallColliders.h"
#include "game/GameManager.h"
#include "support/GameTestScene.h"

namespace zamborra {
namespace {

// The tank and the coins as authored in the game scene.
class TankInGameSceneTest : public ::testing::Test {
 protected:
  TankInGameSceneTest() {
    engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);  // no consent dialog over the field
    t.LoadGameScene();
    t.Frames(2);
    player = Player::Instance;
  }
  const std::string& Anim(int part = 0) const {
    return player->partAnimations[part]->CurrentAnimationName(0);
  }
  testing::GameTestScene t;
  Player* player = nullptr;
};

TEST_F(TankInGameSceneTest, EveryPartShootsIdlesAndPlaysTheLostLevel) {
  ASSERT_EQ(player->partAnimations.size(), 2u);
  EXPECT_EQ(Anim(0), "idle");
  EXPECT_EQ(Anim(1), "idle");
  GameManager::Instance->currentState = GameState::Playing;
  auto& finger = engine::Pointer::Of(t.engine());
  finger.InjectDown({540.0f, 600.0f});
  t.Frames(1);
  // Which of the two shots plays may vary, so either is accepted, but both parts must play the
  // same one.
  EXPECT_TRUE(Anim(0) == "shoot1" || Anim(0) == "shoot2") << Anim(0);
  EXPECT_EQ(Anim(0), Anim(1));
  EXPECT_EQ(BulletManager::Instance->activeBullets.size(), 1u);
  finger.InjectUp({540.0f, 600.0f});
  t.Frames(2);
  EXPECT_EQ(Anim(0), "idle");

  player->GameOver();
  EXPECT_EQ(Anim(0), "gameover");
  t.Seconds(10.0);
  EXPECT_EQ(Anim(1), "idle");  // three times, then back to idle
}

TEST_F(TankInGameSceneTest, AContinueShowsTheTankHalfClearUntilItIsSafeAgain) {
  player->Retry(true);
  EXPECT_FLOAT_EQ(player->partAnimations[0]->GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(player->partAnimations[1]->GetColor().a, 0.5f);
  // The half-clear look and the invincible flag have to end together: by 2.6 s the colour is plain
  // white again and the flag is off.
  t.Seconds(2.6);
  EXPECT_EQ(player->partAnimations[0]->GetColor(), engine::Color::White());
  EXPECT_FALSE(player->invincible);
}

TEST_F(TankInGameSceneTest, ThrownCoinsLandInsideTheWallsAndRestWithinAboutASecond) {
  // The spot is 1.5 units from the right wall, so that coins thrown that way are tested against
  // it. 67 is an amount and not a number of coins: it comes out as five.
  CoinManager::Instance->SpawnCoinsAt({WallColliders::topRight.x - 1.5f, 2.0f, 0.0f}, 67);
  ASSERT_EQ(CoinManager::Instance->activeCoins.size(), 5u);
  t.Seconds(2.0);
  for (engine::SceneObject* c : CoinManager::Instance->activeCoins) {
    if (!c->activeSelf()) continue;  // picked up by the tank on the way
    EXPECT_TRUE(c->GetComponent<Coin>()->Resting()) << c->name();
    const engine::Vector3 p = c->transform().Position();
    EXPECT_GT(p.x, WallColliders::bottomLeft.x);
    EXPECT_LT(p.x, WallColliders::topRight.x);
  }
}

// At its steering limits the tank's tracks ran past the screen's edges.
TEST(TankOnScreenTest, TheTracksStayOnScreenAtBothSteeringLimitsOnEveryShape) {
  // The tracks' picture is 240 pixels wide at 100 to the unit, and a shot squashes it 6 % wider.
  const float halfTracks = 240.0f / engine::SpriteRenderer::kReferencePixelsPerUnit * 0.5f * 1.06f;
  // With 100 pixels to the unit, halfTracks is 240 / 100 * 0.5 * 1.06 = 1.272 units. The shapes
  // range from 1080x2520, with a width of about 0.43 of the height, to 1200x1600 with 0.75.
  const struct { int width, height; } shapes[] = {{540, 960}, {720, 1600}, {1080, 2520}, {1200, 1600}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height);
    testing::GameTestScene t;
    engine::Screen::Of(t.engine()).width = shape.width;
    engine::Screen::Of(t.engine()).height = shape.height;
    engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);
    t.LoadGameScene();
    t.Seconds(1.5);
    GameManager::Instance->Play();
    t.Seconds(0.5);
    const engine::Camera& camera = *engine::Camera::Main(t.scene());
    for (const float side : {-1.0f, 1.0f}) {
      // A target 100 units out lies far beyond the field, so the player's own limit decides where
      // the tank stops. The second that follows gives it time to arrive.
      Player::Instance->SetPosition({side * 100.0f, 0.0f, 0.0f});
      t.Seconds(1.0);
      const engine::Vector3 tank = Player::Instance->transform().Position();
      // Outer edge of the tracks on the side under test, in pixels. On the left it may not fall
      // below 0, on the right it may not exceed the screen's width.
      const float edge = camera.WorldToScreenPoint({tank.x + side * halfTracks, tank.y, 0.0f}).x;
      if (side < 0)
        EXPECT_GE(edge, 0.0f);
      else
        EXPECT_LE(edge, static_cast<float>(shape.width));
    }
  }
}

}  // namespace
}  // namespace zamborra
