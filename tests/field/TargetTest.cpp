/*
 * Follows single balls through damage, splitting, bouncing, freezing and their return to the pool.
 * A test drops a ball on a BallField, calls Play when hits should count, and then either calls the
 * ball's methods directly or lets the physics run. Damage changes the hit points, the score, the
 * label and the colour together, and a ball without hit points leaves play, splitting in two
 * unless it is of the smallest size. Ball and label are pooled, so their state must be reset
 * between lives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <engine/physics/Collision2D.h>
#include <engine/render/SpriteRenderer.h>
#include <engine/ui/Text.h>

#include "BallField.h"
#include "field/LabelManager.h"
#include "field/WallColliders.h"

namespace zamborra::testing {
namespace {

int Score() {
  return GameManager::Instance->score;
}

TEST(TargetTest, HitsTakeDamageScoreWholePointsAndRelabel) {
  struct Case {
    int hp;
    float damage;
    int score;
    const char* label;  // nullptr: destroyed
  };
  // Score and label round in opposite directions. A hit of 0.5 on 3 scores 0 and leaves 2.5, which
  // still shows "3"; a hit of 1.5 on 2 scores 1 and leaves 0.5, shown as "1", so a ball in play
  // does not show "0".
  const Case cases[] = {
      {1, 1.5f, 1, nullptr},  // capped at what the ball had
      {10, 1.5f, 1, "9"},     // the fraction of every hit is dropped; the label shows ceil(8.5)
      {2, 1.5f, 1, "1"},      // 0.5 left shows "1"
      {3, 0.5f, 0, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + " - " + std::to_string(c.damage));
    // A field for each case, so that neither score nor balls carry over from the one before.
    BallField f;
    f.Play();
    Target& t = f.Drop({0, 8}, TargetSize::Small, c.hp);
    engine::Text* text = t.labelText;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), std::to_string(c.hp));
    t.ReduceHP(c.damage, {0, 7});
    EXPECT_EQ(Score(), c.score);
    EXPECT_EQ(f.manager().IsOnField(&t.object()), c.label != nullptr);
    if (c.label) {
      EXPECT_EQ(text->text(), c.label);
    }
  }
}

TEST(TargetTest, AHitFlashesTheBallTowardsWhiteAndItsColourComesBack) {
  BallField f;
  f.Play();
  Target& t = f.Drop({0, 8}, TargetSize::Small, 10);
  t.ReduceHP(1.0f, {0, 7});
  // Read before any frame runs, while the flash is at its strongest. The resting colour is only
  // known after the flash has faded, so the expected flash is worked out backwards from it below.
  const engine::Color flashed = t.sprite->color;
  f.t.Seconds(0.2);
  const engine::Color settled = t.sprite->color;
  const engine::Color expected =
      engine::Color::Lerp(settled, engine::Color::White(), Target::kFlashWhiteness);
  EXPECT_NEAR(flashed.r, expected.r, 1e-4f);
  EXPECT_NEAR(flashed.g, expected.g, 1e-4f);
  EXPECT_NEAR(flashed.b, expected.b, 1e-4f);
  EXPECT_NE(flashed, settled);
  t.ReduceHP(1.0f, {0, 7});  // a second hit flashes from the colour of its own hit points
  f.t.Seconds(0.2);
  EXPECT_NE(t.sprite->color, flashed);
  EXPECT_EQ(t.hp, 8.0f);
}

TEST(TargetTest, HitsOutsideALevelAreIgnored) {
  BallField f;
  Target& t = f.Drop({0, 8}, TargetSize::Small, 5);
  // Twice the ball's hit points, so the hit would destroy it if it counted. It does not, because
  // Play was not called.
  t.ReduceHP(10.0f, {0, 7});
  EXPECT_EQ(t.hp, 5.0f);
  EXPECT_EQ(Score(), 0);
  EXPECT_TRUE(f.manager().IsOnField(&t.object()));
}

TEST(TargetTest, AMediumWithOneHitPointSplitsIntoTwoSmallWithOneEach) {
  BallField f;
  f.Play();
  Target& t = f.Drop({0, 8}, TargetSize::Medium, 1);
  t.ReduceHP(1.0f, {0, 7});
  TargetManager& m = f.manager();
  ASSERT_EQ(m.GetActiveTargetCount(), 2);
  for (auto* o : m.activeTargets) {
    const Target& half = *o->GetComponent<Target>();
    EXPECT_EQ(half.size, TargetSize::Small);
    // Half of 1 rounds down to 0, and that is what the halves record as their start. They still
    // need one hit each, so the current hit points are raised to 1. The points in play add up
    // starting values and therefore stay at 0.
    EXPECT_EQ(half.startHP, 0);
    EXPECT_EQ(half.hp, 1.0f);
    EXPECT_EQ(half.labelText->text(), "1");
  }
  EXPECT_EQ(m.GetCurrentPoints(), 0);
}

TEST(TargetTest, RemovalOutsideALevelBurstsButDropsNothingAndRaisesNothing) {
  BallField f;
  int destroyed = 0;
  auto sub = Target::Destroyed.Subscribe([&] { ++destroyed; });
  f.Play();
  f.Drop({0, 8}, TargetSize::Small, 1).ReduceHP(1.0f, {0, 8});
  EXPECT_EQ(destroyed, 1);
  f.Drop({0, 8}, TargetSize::Medium, 4).ReduceHP(4.0f, {0, 8});
  EXPECT_EQ(destroyed, 1);  // only the smallest count
  f.Stop();
  // Counted after the split, so that the two bursts added by Retry can be told apart from earlier
  // ones. Outside a level the halves leave without raising Destroyed, though they are of the
  // smallest size.
  const std::size_t bursts = f.manager().activeExplosions.size();
  f.manager().Retry();  // the two halves
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(f.manager().activeExplosions.size(), bursts + 2);
  EXPECT_EQ(f.manager().GetActiveTargetCount(), 0);
  EXPECT_EQ(f.manager().GetCurrentPoints(), 0);
}

TEST(TargetTest, APooledBallIsResetForItsNextLife) {
  BallField f;
  f.Play();
  Target& t = f.Drop({0, 8}, TargetSize::Large, 3);
  EXPECT_EQ(t.sprite->transform().localScale.x, 5.0f);
  // Kept here because the ball clears its own pointer when it gives the label back. The reference
  // t stays usable, since the ball is pooled and not deleted.
  engine::SceneObject* label = t.label;
  t.ReduceHP(3.0f, {0, 8});  // splits and leaves
  EXPECT_FALSE(t.object().activeSelf());
  EXPECT_EQ(t.hp, 0.0f);
  EXPECT_EQ(t.label, nullptr);
  EXPECT_FALSE(t.splitTarget);
  EXPECT_FALSE(t.bouncedOnce);
  EXPECT_EQ(t.sprite->transform().localScale.x, 1.0f);
  EXPECT_EQ(t.sprite->color, engine::Color::White());
  EXPECT_FALSE(BallField::Body(t).IsKinematic());
  // Gravity and the non-kinematic body are part of the reset, because sliding in and freezing
  // change how the body moves.
  EXPECT_EQ(BallField::Body(t).GravityScale(), 1.5f);
  EXPECT_FALSE(label->activeSelf());  // back in its pool
  EXPECT_EQ(std::count(LabelManager::Instance->availableLabels.begin(),
                       LabelManager::Instance->availableLabels.end(), label),
            1);
}

// Drops a ball of each size onto the floor and follows it through two bounces.
TEST(TargetTest, EveryBallBouncesAtItsSpeedToAHeightThatFitsTheScreen) {
  const float floorTop = -4.0f;
  float heights[5] = {};
  for (int n = 1; n <= 4; ++n) {
    const auto size = static_cast<TargetSize>(n);
    SCOPED_TRACE(n);
    BallField f;
    Target& t = f.Drop({0, 3}, size);
    engine::RigidBody2D& body = BallField::Body(t);
    // The sprite's scale is the ball's diameter in units, so half of it reaches from the centre to
    // the top edge.
    const float radius = Target::ValuesFor(size).ballScale * 0.5f;
    float top = -100.0f, prevVy = 0.0f;
    int landings = 0;
    std::size_t effects = 0, prevEffects = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
      f.t.Frames(1);
      const float vy = body.Velocity().y;
      // A landing shows as vertical speed turning from down to up between two frames. Since prevVy
      // starts at 0, the beginning of the drop is not taken for one.
      if (prevVy < 0.0f && vy > 0.0f) {
        ++landings;
        EXPECT_NEAR(vy, Target::ValuesFor(size).bounceSpeed,
                    1.01f);  // set at the contact, one step of gravity since
        EXPECT_TRUE(t.bouncedOnce);
      }
      // Measured only after the first landing, or the height of the drop itself could pass for the
      // height of a bounce.
      if (landings >= 1) top = std::max(top, t.transform().Position().y + radius);
      const std::size_t now = f.manager().activeExplosions.size();
      // Finished effects leave the active list, so its size also shrinks. Adding up only the
      // increases counts effects started, not those still playing.
      if (now > prevEffects) effects += now - prevEffects;
      prevEffects = now;
      prevVy = vy;
    }
    EXPECT_GE(landings, 2);
    EXPECT_EQ(effects, static_cast<std::size_t>(landings));  // one bounce effect for each landing, no more
    EXPECT_LT(top, WallColliders::topRight.y);
    heights[n] = top - floorTop;
  }
  const float field = WallColliders::topRight.y - floorTop;
  EXPECT_GT(heights[4], field * 0.85f);  // the largest near the top
  EXPECT_GT(heights[1], heights[4] * 0.35f);
  EXPECT_LT(heights[1], heights[4] * 0.6f);  // the smallest about half as high
  EXPECT_LT(heights[1], heights[2]);
  EXPECT_LT(heights[2], heights[3]);
  EXPECT_LT(heights[3], heights[4]);
}

TEST(TargetTest, AfterTheFirstBounceTheSidewaysSpeedIsFour) {
  struct Case {
    float vx;
    float expect;
  };
  // After the first bounce only the direction of the sideways speed survives: 2.5 becomes 4 and -9
  // becomes -4. A speed of exactly 0 has no direction and counts as leftward.
  for (const Case& c : {Case{2.5f, 4.0f}, Case{-9.0f, -4.0f}, Case{0.0f, -4.0f}}) {
    SCOPED_TRACE(c.vx);
    BallField f;
    Target& t = f.Drop({0, 3});
    engine::RigidBody2D& body = BallField::Body(t);
    // Without gravity the ball stays off the floor, so no real bounce sets bouncedOnce before the
    // test does.
    body.SetGravityScale(0.0f);
    body.SetVelocity({c.vx, 0.0f});
    f.t.Frames(2);
    EXPECT_NEAR(body.Velocity().x, c.vx, 1e-4f);  // before its first bounce, physics alone
    // Stands in for a real bounce. The velocity is set again so that the next frame starts from
    // the same speed as the first check.
    t.bouncedOnce = true;
    body.SetVelocity({c.vx, 0.0f});
    f.t.Frames(1);
    EXPECT_NEAR(body.Velocity().x, c.expect, 1e-4f);
  }
}

TEST(TargetTest, AFloorContactWhileFrozenPlaysButMovesNothing) {
  BallField f;
  Target& t = f.Drop({0, 6}, TargetSize::Large);
  engine::RigidBody2D& body = BallField::Body(t);
  t.Freeze(0.5f);
  engine::SceneObject& floor = *f.t.scene().Find("Walls/WallBottom");
  // The contact is built by hand and passed straight to the handler, because a frozen ball does
  // not move and would not reach the floor by itself.
  engine::Collision2D contact;
  contact.object = &floor;
  contact.layer = floor.layer;
  const std::size_t effects = f.manager().activeExplosions.size();
  t.OnCollisionEnter2D(contact);
  EXPECT_EQ(f.manager().activeExplosions.size(), effects + 1);
  EXPECT_EQ(body.Velocity(), engine::Vector2(0, 0));
  // The bounce must not be recorded either, or the ball would resume with its sideways speed
  // forced to 4.
  EXPECT_FALSE(t.bouncedOnce);
  // Something else on the floor's layer is no floor.
  contact.object = f.t.scene().Find("Walls/WallLeft");
  // Unfrozen first, so that the frozen state cannot be the reason why nothing happens. The contact
  // still carries the floor's layer; only its object is different.
  t.Unfreeze();
  t.OnCollisionEnter2D(contact);
  EXPECT_FALSE(t.bouncedOnce);
}

TEST(TargetTest, AGameOverStopsEveryBallForHalfASecondThenItResumes) {
  BallField f;
  f.Play();
  Target& a = f.Drop({-2, 6}, TargetSize::Medium, 10, true);
  Target& b = f.Drop({2, 9}, TargetSize::Small, 10, false);
  f.t.Frames(20);
  // Speeds and position are copied before the freeze, since they are what the balls must save and
  // later resume with.
  engine::Vector2 velA = BallField::Body(a).Velocity();
  const float spinB = BallField::Body(b).AngularVelocity();
  const engine::Vector3 posA = a.transform().Position();
  f.manager().GameOver();
  EXPECT_TRUE(a.frozen);
  EXPECT_EQ(a.prevVel, velA);
  EXPECT_EQ(b.prevAngularVel, spinB);
  f.t.Frames(10);
  f.manager().GameOver();  // a second freeze while frozen keeps the motion saved by the first
  EXPECT_EQ(a.prevVel, velA);
  // Counted from the first freeze this is 39 frames, or 0.65 s. The ball is still frozen, so the
  // second call must have restarted the half second.
  f.t.Frames(29);  // 0.48 s after the second
  EXPECT_TRUE(a.frozen);
  EXPECT_TRUE(BallField::Body(a).IsKinematic());
  EXPECT_EQ(a.transform().Position(), posA);
  f.t.Frames(2);  // past 0.5 s
  EXPECT_FALSE(a.frozen);
  EXPECT_FALSE(BallField::Body(a).IsKinematic());
  EXPECT_EQ(BallField::Body(a).GravityScale(), 1.5f);
  EXPECT_NEAR(BallField::Body(a).Velocity().x, velA.x, 1e-4f);
  EXPECT_NEAR(BallField::Body(a).Velocity().y, velA.y, 1.01f);  // at most a step of gravity since
  EXPECT_NEAR(BallField::Body(b).AngularVelocity(), spinB, 1.0f);
}

TEST(TargetTest, TheLabelFollowsTheBallAndBlinksRed) {
  BallField f;
  Target& t = f.Drop({1, 6}, TargetSize::Medium);
  f.t.Frames(10);
  // Position and rotation are compared exactly: the label copies the ball's pose and does not
  // trail behind it.
  EXPECT_EQ(t.label->transform().Position(), t.transform().Position());
  EXPECT_EQ(t.label->transform().Rotation(), t.transform().Rotation());
  EXPECT_EQ(t.label->transform().localScale.x, 0.6f);
  const engine::Color start = t.labelText->color;
  t.BlinkLabel();
  // Halfway through the blink, where the label should be nearly pure red. Another 0.45 s brings
  // back the colour it started with.
  f.t.Seconds(0.45);
  EXPECT_NEAR(t.labelText->color.r, 1.0f, 0.03f);
  EXPECT_NEAR(t.labelText->color.g, 0.0f, 0.03f);
  f.t.Seconds(0.45);
  EXPECT_NEAR(t.labelText->color.r, start.r, 0.03f);
}

}  // namespace
}  // namespace zamborra::testing
