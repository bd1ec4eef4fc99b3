#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <engine/physics/BoxCollider2D.h>
#include <engine/physics/CircleCollider2D.h>
#include <engine/physics/RigidBody2D.h>

#include "field/Bullet.h"
#include "field/BulletManager.h"
#include "field/FieldScene.h"
#include "field/Player.h"
#include "field/WallColliders.h"
#include "game/GameManager.h"

namespace zamborra {
namespace {

using engine::SceneObject;

class PlayerTest : public ::testing::Test {
 protected:
  explicit PlayerTest(const std::string& extra = "") {
    engine::RegisterPhysicsComponents(t.registry());
    engine::RegisterRenderComponents(t.registry());
    t.LoadJson(testing::FieldSceneJson(extra));
    t.Frames(1);
    player = Player::Instance;
    game = GameManager::Instance;
    fired = Player::BulletFired.Subscribe([this](int count) {
      counts.push_back(count);
      frames.push_back(t.engine().time().frameCount);
    });
  }
  // Holds the finger down (InputManager's job in the game) for `n` frames.
  void Hold(int n) {
    for (int i = 0; i < n; ++i) {
      player->canFire = true;
      t.Frames(1);
    }
  }
  testing::GameTestScene t;
  Player* player = nullptr;
  GameManager* game = nullptr;
  engine::Subscription fired;
  std::vector<int> counts;
  std::vector<std::int64_t> frames;
};

struct RateCase {
  int maxBPS;
  int fireRate;
  std::vector<int> firstVolleys;  // bullets of each shot, in order
  int perSecond;                  // shots a second aimed at
};

class FireRateTest : public PlayerTest, public ::testing::WithParamInterface<RateCase> {};

// Single shots up to the cannon's top rate; above it volleys at the top rate whose size follows the
// ratio, read before it is refreshed (so the first volley is empty) and carrying the rest.
TEST_P(FireRateTest, ShotsAndVolleys) {
  const RateCase& c = GetParam();
  player->maxBPS = c.maxBPS;
  player->fireRate = c.fireRate;
  Hold(240);
  ASSERT_GE(counts.size(), c.firstVolleys.size());
  EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + c.firstVolleys.size()), c.firstVolleys);
  // Shots land on frames: never faster than the rate, at most one frame late.
  const double interval = 60.0 / c.perSecond;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GE(frames[i] - frames[i - 1], std::floor(interval)) << "shot " << i;
    EXPECT_LE(frames[i] - frames[i - 1], std::ceil(interval) + 1) << "shot " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FireRateTest,
    ::testing::Values(RateCase{10, 3, {1, 1, 1}, 3},                // the start value
                      RateCase{10, 10, {1, 1, 1, 1}, 10},           // at the top rate
                      RateCase{10, 11, {0, 1, 1, 1, 1}, 10},        // one above: volleys
                      RateCase{10, 15, {0, 1, 2, 1, 2, 1, 2}, 10},  // a rest of exactly 1 waits
                      RateCase{10, 30, {0, 3, 3, 3}, 10}),
    [](const auto& info) { return "Rate" + std::to_string(info.param.fireRate); });

// The bought rate is the rate fired on average, whatever the frame rate: each shot carries what the
// frame overshot instead of restarting the wait (9 and 10 both fired every 7 frames at 60 fps).
TEST_F(PlayerTest, TheAverageRateIsTheBoughtRateAtEveryFrameRate) {
  struct Case {
    int fireRate;
    int bullets;  // in 10 s, volleys included
  };
  const Case cases[] = {{4, 40}, {9, 90}, {10, 100}, {20, 200}};
  for (const int fps : {30, 60, 144}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.fireRate << " a second at " << fps << " fps");
      player->maxBPS = 10;
      player->fireRate = c.fireRate;
      player->canFire = false;
      t.engine().Frame(1.0 / fps);  // the timer starts afresh
      counts.clear();
      for (int i = 0; i < fps * 10; ++i) {
        player->canFire = true;
        t.engine().Frame(1.0 / fps);
      }
      int bullets = 0;
      for (int n : counts) bullets += n;
      // The first shot comes at once; above the top rate the first volley is the empty one.
      EXPECT_NEAR(bullets, c.bullets, c.fireRate > 10 ? 3 : 1);
    }
  }
}

TEST_F(PlayerTest, TheRestOfElevenOverTenAddsABulletOnceItPassesOne) {
  player->maxBPS = 10;
  player->fireRate = 11;
  Hold(60 * 2);
  // Volley k (from 0) fires floor(1.1) = 1 bullet plus one whenever the carried 0.1s pass 1.
  ASSERT_GE(counts.size(), 12u);
  EXPECT_EQ(counts[0], 0);
  const int twos = static_cast<int>(std::count(counts.begin(), counts.begin() + 12, 2));
  EXPECT_EQ(twos, 1);
}

// A fire rate near the upgrade's last step fires volleys of the cap, not millions of bullets.
TEST_F(PlayerTest, AVolleyHasAtMostItsCapOfBullets) {
  player->maxBPS = 10;
  player->fireRate = 10'000'003;
  Hold(60);
  ASSERT_GE(counts.size(), 3u);
  EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), Player::kMaxVolley);
  EXPECT_LE(BulletManager::Instance->activeBullets.size(), counts.size() * Player::kMaxVolley);
}

TEST_F(PlayerTest, AVolleyFansOutSymmetricallyAfterTheSpreadDelay) {
  player->maxBPS = 10;
  player->fireRate = 30;
  while (counts.size() < 2) Hold(1);  // the empty first volley, then one of three
  player->canFire = false;
  auto& active = BulletManager::Instance->activeBullets;
  ASSERT_EQ(active.size(), 3u);
  t.Seconds(0.3);
  std::vector<float> xs;
  for (SceneObject* b : active) xs.push_back(b->transform().Position().x);
  std::sort(xs.begin(), xs.end());
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0], -0.4f, 1e-4);
  EXPECT_NEAR(xs[1], 0.0f, 1e-4);
  EXPECT_NEAR(xs[2], 0.4f, 1e-4);
}

TEST_F(PlayerTest, TheFirstShotAfterATouchComesAtOnce) {
  player->fireRate = 3;
  Hold(1);
  EXPECT_EQ(counts.size(), 1u);
  Hold(5);
  EXPECT_EQ(counts.size(), 1u);  // 1/3 s until the next
  player->canFire = false;
  t.Frames(1);
  Hold(1);
  EXPECT_EQ(counts.size(), 2u);
}

TEST_F(PlayerTest, ABulletRisesAtItsSpeedAndLeavesThroughTheTop) {
  Hold(1);
  ASSERT_EQ(BulletManager::Instance->activeBullets.size(), 1u);
  SceneObject* b = BulletManager::Instance->activeBullets[0];
  const float y0 = b->transform().Position().y;
  player->canFire = false;
  t.Frames(30);
  EXPECT_NEAR(b->transform().Position().y - y0, 15.0f, 0.01f);  // 30 units/s for half a second
  t.Seconds(2.0);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(BulletManager::Instance->activeBullets.empty());
}

TEST_F(PlayerTest, SteeringGlidesASixthOfTheWayPerFrameAndKeepsOffTheWalls) {
  WallColliders::bottomLeft = {-7.0f, -8.0f, 0.0f};
  WallColliders::topRight = {7.0f, 8.0f, 0.0f};
  player->SetPosition({-50.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(player->targetPos.x, -5.7f);
  player->SetPosition({6.5f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(player->targetPos.x, 5.7f);
  player->SetPosition({6.0f, 100.0f, 990.0f});
  EXPECT_FLOAT_EQ(player->targetPos.y, player->transform().Position().y);
  EXPECT_FLOAT_EQ(player->targetPos.z, player->transform().Position().z);
  const float x0 = player->transform().Position().x;
  t.Frames(1);
  EXPECT_NEAR(player->transform().Position().x - x0, (5.7f - x0) / 6.0f, 1e-4);
  t.Seconds(1.0);
  EXPECT_NEAR(player->transform().Position().x, 5.7f, 1e-3);

  player->GameOver();
  player->SetPosition({-6.0f, 0.0f, 0.0f});
  t.Seconds(0.5);
  EXPECT_NEAR(player->transform().Position().x, 5.7f, 1e-3);  // frozen after a lost level
}

}  // namespace
}  // namespace zamborra
