/*
 * Fires pooled bullets into the ball arena and checks what stops them. A ball takes the bullet's
 * damage, an active ceiling raises a static event and may start an explosion, and a wall is flown
 * through. The tests step time in short stretches, so their results depend on the bullet speed of
 * 28 units per second.
 */
#include <gtest/gtest.h>

#include "BallField.h"
#include "field/Bullet.h"
#include "field/BulletManager.h"
#include "field/WallColliders.h"

namespace zamborra::testing {
namespace {

using engine::SceneObject;

// The arena with the bullet pool; bullets look for balls, the ceiling and (to show that other layers
// of the mask are flown through) walls.
constexpr const char* kBullets = R"(,
  {"name": "BulletManager", "components": [{"type": "BulletManager", "bulletSpreadAfter": 0.04,
    "bulletPrefab": {"name": "Bullet", "layer": "Bullet", "components": [
      {"type": "Bullet", "speed": 28, "layersToCheckHits": ["Target", "Ceiling", "Wall"]}]}}]},
  {"name": "Beam", "layer": "Wall", "position": [4, 8], "components": [{"type": "BoxCollider2D", "size": [1, 0.2]}]})";

class BulletHitTest : public ::testing::Test {
 protected:
  // The field's constructor loads the scene and runs a frame, so the manager's instance exists by
  // the time the body reads it. The event belongs to the class, so one subscription counts the
  // hits of every bullet.
  BulletHitTest() : f(kBullets) {
    bullets = BulletManager::Instance;
    hits = Bullet::HitCeiling.Subscribe([this] { ++ceilingHits; });
  }
  SceneObject* Fire(float x, float y, float damage = 1.0f) {
    return bullets->GetBullet(damage, {x, y, 0}, 0.0f);
  }
  BallField f;
  BulletManager* bullets = nullptr;
  engine::Subscription hits;
  int ceilingHits = 0;
};

TEST_F(BulletHitTest, TheFirstBallTheRayMeetsTakesTheDamage) {
  f.Play();
  Target& ball = f.Drop({0, 6, 0}, TargetSize::Medium, 10);
  // Without gravity or speed the ball stays at y = 6, in the path of a bullet that could climb 7
  // units in the 15 frames below.
  BallField::Body(ball).SetGravityScale(0.0f);
  BallField::Body(ball).SetVelocity({});
  SceneObject* b = Fire(0.0f, 2.0f, 1.5f);
  f.t.Frames(15);
  EXPECT_FLOAT_EQ(ball.hp, 8.5f);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(bullets->activeBullets.empty());
}

TEST_F(BulletHitTest, ABulletFliesThroughAnotherLayerOfItsMask) {
  SceneObject* b = Fire(4.0f, 6.0f);
  f.t.Seconds(0.25);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_GT(b->transform().Position().y, 9.0f);
}

// Ceiling bursts play at most once per 0.1 s; every hit still counts and uses the bullet up.
TEST_F(BulletHitTest, CeilingHitsShareTheEffectWindow) {
  f.t.scene().Find("Walls/WallTop")->SetActive(true);
  f.t.Frames(1);
  const float top = WallColliders::topRight.y;
  // One unit at speed 28 takes about 0.04 s, so this bullet hits before the next is fired, and the
  // two hits lie about 0.05 s apart, inside one effect window.
  Fire(-2.0f, top - 1.0f);
  f.t.Seconds(0.05);
  Fire(2.0f, top - 1.0f);
  f.t.Seconds(0.1);
  EXPECT_EQ(ceilingHits, 2);
  EXPECT_EQ(f.manager().activeExplosions.size(), 1u);
  EXPECT_TRUE(bullets->activeBullets.empty());

  // By the next hit the window has passed, while the first explosion, which lasts 0.5 s, is still
  // active; hence two in the list.
  f.t.Seconds(0.1);
  Fire(0.0f, top - 1.0f);
  f.t.Seconds(0.1);
  EXPECT_EQ(ceilingHits, 3);
  EXPECT_EQ(f.manager().activeExplosions.size(), 2u);
}

TEST_F(BulletHitTest, WithoutTheCeilingBulletsLeaveThroughTheTop) {
  SceneObject* b = Fire(-2.0f, 10.0f);
  f.t.Seconds(1.0);
  EXPECT_EQ(ceilingHits, 0);
  EXPECT_FALSE(b->activeSelf());
}

}  // namespace
}  // namespace zamborra::testing
