/*
 * Exercises the manager that pools balls and explosions, mostly on a fresh BallField per test.
 * Balls enter play through Drop, SpawnTarget or SpawnMultipleAtPosition and leave it by being
 * destroyed, returned or cleared by Retry, and the tests follow the lists, drawing orders and
 * points through those steps. Explosions share a time limit for ceiling effects and go back to
 * their pool when they have played. The last test covers the colour gradient that turns hit points
 * into a ball's colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <engine/render/SpriteRenderer.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/ui/Canvas.h>

#include "BallField.h"
#include "field/ColorManager.h"
#include "field/LabelManager.h"
#include "field/WallColliders.h"

namespace zamborra::testing {
namespace {

TEST(TargetManagerTest, PoolsStartAtFifteenNamedByTheirCountAndOnlyGrow) {
  BallField f;
  TargetManager& m = f.manager();
  ASSERT_EQ(m.availableTargets.size(), 15u);
  ASSERT_EQ(m.availableExplosions.size(), 15u);
  for (std::size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(m.availableTargets[i]->name(), "Target_" + std::to_string(i + 1));
    EXPECT_EQ(m.availableExplosions[i]->name(), "Explosion_" + std::to_string(i + 1));
    EXPECT_FALSE(m.availableTargets[i]->activeSelf());
    EXPECT_EQ(m.availableTargets[i]->Parent(), &m.object());
  }
  // One more than the pool holds, so the sixteenth ball is made on demand. Retry then puts all 16
  // into the available list, which keeps the extra one.
  for (int i = 0; i < 16; ++i) f.Drop({0, 5});
  EXPECT_EQ(m.GetActiveTargetCount(), 16);
  EXPECT_TRUE(m.availableTargets.empty());
  EXPECT_EQ(m.activeTargets.back()->name(), "Target_1");  // made on the spot: the available list had 1
  m.Retry();
  EXPECT_EQ(m.availableTargets.size(), 16u);
  EXPECT_EQ(m.GetActiveTargetCount(), 0);
}

TEST(TargetManagerTest, DrawingOrdersStepByFourPerBallOnTheField) {
  BallField f;
  // The step is four times the number of balls already on the field: 0, then 0 + 4 * 1 = 4, 4 + 4
  // * 2 = 12 and 12 + 4 * 3 = 24.
  const int expected[] = {0, 4, 12, 24};
  for (int s : expected) {
    Target& t = f.Drop({0, 5});
    EXPECT_EQ(t.sortingOrder, s);
    // A ball's layers spread around its order s, with the glow behind the ball and the label and
    // shine in front. Orders closer than four apart would mix the layers of neighbouring balls.
    EXPECT_EQ(t.glowSprite->sortingOrder(), s - 1);
    EXPECT_EQ(t.sprite->sortingOrder(), s);
    EXPECT_EQ(t.label->GetComponent<engine::Canvas>()->sortingOrder, s + 2);
    EXPECT_EQ(t.shineSprite->sortingOrder(), s + 3);
  }
  EXPECT_EQ(f.manager().prevSortingOrder, 24);
}

// In a very long level the counter would run past the renderer's 16-bit range and new balls would
// stop drawing above the old ones; the field is renumbered instead.
TEST(TargetManagerTest, OrdersStayInsideTheRendersRangeInVeryLongLevels) {
  BallField f;
  TargetManager& m = f.manager();
  Target& a = f.Drop({-3, 5});
  Target& b = f.Drop({3, 5});
  // With two balls on the field the next step is 8, which would end 2 above the maximum. The drop
  // must therefore renumber: the old balls get 0 and 4 in their existing sequence, and the new one
  // follows with 8.
  m.prevSortingOrder = TargetManager::kMaxSortingOrder - 6;
  Target& c = f.Drop({0, 5});
  EXPECT_EQ(a.sortingOrder, 0);
  EXPECT_EQ(b.sortingOrder, 4);
  EXPECT_EQ(c.sortingOrder, 8);
  for (Target* t : {&a, &b, &c}) EXPECT_LE(t->shineSprite->sortingOrder(), engine::SpriteRenderer::kMaxOrder);
  EXPECT_EQ(a.sprite->sortingOrder(), 0);
  EXPECT_EQ(b.sprite->sortingOrder(), 4);
  EXPECT_EQ(f.Drop({0, 6}).sortingOrder, 8 + 4 * 3);  // and counting on from there
}

TEST(TargetManagerTest, PointsInPlayFollowStartingHitPointsAndADoubleReturnChangesNothing) {
  BallField f;
  f.Play();
  TargetManager& m = f.manager();
  Target& a = f.Drop({-2, 8}, TargetSize::Small, 30);
  Target& b = f.Drop({2, 8}, TargetSize::Small, 12);
  EXPECT_EQ(m.GetCurrentPoints(), 42);
  // The total counts the hit points a ball started with, so damage to a surviving ball leaves it
  // at 42. Only when the second ball is destroyed do its 12 points go, leaving 30.
  a.ReduceHP(7.0f, {0, 0});
  EXPECT_EQ(m.GetCurrentPoints(), 42);
  b.ReduceHP(12.0f, {0, 0});  // destroyed
  EXPECT_EQ(m.GetCurrentPoints(), 30);
  const std::size_t available = m.availableTargets.size();
  // The ball went back when it was destroyed. Both ways of returning it again must leave the
  // points alone and must not list it a second time, or two later spawns could receive the same
  // ball.
  m.ReturnTarget(&b.object());
  b.RemoveFromPlay();
  EXPECT_EQ(m.GetCurrentPoints(), 30);
  EXPECT_EQ(m.availableTargets.size(), available);
  EXPECT_EQ(std::count(m.availableTargets.begin(), m.availableTargets.end(), &b.object()), 1);
  m.ReturnTarget(&m.object());  // never on the field
  EXPECT_EQ(m.GetActiveTargetCount(), 1);
}

TEST(TargetManagerTest, ReleasesAtASideSpawnPointAndSlidesIn) {
  // Several seeds are tried because side and height are random; the expected values below are
  // derived from the side that came up.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    BallField f("", seed);
    TargetManager& m = f.manager();
    m.SpawnTarget({TargetSize::Medium, 20});
    ASSERT_EQ(m.GetActiveTargetCount(), 1);
    Target& t = *m.activeTargets[0]->GetComponent<Target>();
    const engine::Vector3 start = t.transform().Position();
    const bool left = start.x < 0;
    SCOPED_TRACE(left ? "left" : "right");
    EXPECT_EQ(start.x, left ? -10.0f : 10.0f);
    EXPECT_GE(start.y, 7.0f);
    EXPECT_LE(start.y, 12.0f);
    // The sideways speed points into the field: positive from the left, negative from the right.
    EXPECT_EQ(t.xVel, left ? 4.0f : -4.0f);
    f.t.Seconds(1.9);  // Medium slides for 2 s, kinematic, at its height
    EXPECT_TRUE(BallField::Body(t).IsKinematic());
    EXPECT_FLOAT_EQ(t.transform().Position().y, start.y);
    // This brings the time to 2.05 s. The slide ends at 2 s, so the ball has had 0.05 s at speed 4
    // and should be about 0.2 units past its goal, which lies 1.75 units inside the wall.
    f.t.Seconds(0.15);
    const float goal = left ? WallColliders::bottomLeft.x + 1.75f : WallColliders::topRight.x - 1.75f;
    EXPECT_FALSE(BallField::Body(t).IsKinematic());
    // At the goal after 2 s, and since then on at its sideways speed.
    EXPECT_NEAR(t.transform().Position().x, goal + t.xVel * 0.05f, 0.05f);
    f.t.Seconds(0.3);
    EXPECT_LT(t.transform().Position().y, start.y - 0.5f);  // falling
  }
}

TEST(TargetManagerTest, SplitHalvesStartInsideTheWallsMovingApart) {
  struct Case {
    float x;
    float expectX;
  };
  BallField f;
  const float left = WallColliders::bottomLeft.x, right = WallColliders::topRight.x;
  // Halves keep at least 2.5 units from a side wall. A split 0.5 from the left wall or 1.0 from
  // the right is moved in to that distance, while one at 0.3, near the middle, stays where it is.
  for (const Case& c : {Case{left + 0.5f, left + 2.5f}, Case{right - 1.0f, right - 2.5f}, Case{0.3f, 0.3f}}) {
    SCOPED_TRACE(c.x);
    TargetManager& m = f.manager();
    // Clears the halves of the previous case, so that entries 0 and 1 of the active list are the
    // new pair.
    m.Retry();
    // The size passed in is that of the ball being split; the new balls come out one size smaller.
    m.SpawnMultipleAtPosition({c.x, 6, 0}, TargetSize::Large, 7, 2);
    ASSERT_EQ(m.GetActiveTargetCount(), 2);
    Target& first = *m.activeTargets[0]->GetComponent<Target>();
    Target& second = *m.activeTargets[1]->GetComponent<Target>();
    for (Target* t : {&first, &second}) {
      EXPECT_EQ(t->size, TargetSize::Medium);
      EXPECT_EQ(t->startHP, 7);
      EXPECT_TRUE(t->splitTarget);
      EXPECT_FALSE(BallField::Body(*t).IsKinematic());
      EXPECT_FLOAT_EQ(t->transform().Position().x, c.expectX);
    }
    EXPECT_EQ(first.xVel, 4.0f);
    EXPECT_EQ(second.xVel, -4.0f);
    EXPECT_GT(BallField::Body(first).Velocity().y, 9.0f);  // thrown up: 100..220 over a mass of 10
    EXPECT_GT(BallField::Body(second).Velocity().y, 9.0f);
  }
}

TEST(TargetManagerTest, CeilingEffectsAreLimitedToOnePerTenthOfASecond) {
  BallField f;
  TargetManager& m = f.manager();
  f.t.Seconds(0.2);  // the start-up window has passed
  EXPECT_NE(m.GetExplosion({0, 10, 0}, {1, 1, 1}, true), nullptr);
  f.t.Frames(3);  // 0.05 s
  // A refused effect is reported as null, so callers must be ready for that when they pass true.
  EXPECT_EQ(m.GetExplosion({0, 10, 0}, {1, 1, 1}, true), nullptr);
  engine::SceneObject* burst =
      m.GetExplosion({1, 2, 0}, {1.7f, 1.7f, 1}, false);  // a ball's burst always plays
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->transform().localScale, engine::Vector3(1.7f, 1.7f, 1));
  EXPECT_EQ(m.GetExplosion({0, 10, 0}, {1, 1, 1}, true), nullptr);  // and opened a new window
  // Seven frames at 60 per second are about 0.117 s, just over the tenth of a second.
  f.t.Frames(7);
  EXPECT_NE(m.GetExplosion({0, 10, 0}, {1, 1, 1}, true), nullptr);
  // Two ceiling effects and one burst; the refused requests took nothing from the pool.
  EXPECT_EQ(m.activeExplosions.size(), 3u);
  const auto* skeleton = burst->GetComponent<engine::SkeletonAnimation>();
  const std::string& played = skeleton->CurrentAnimationName(0);
  EXPECT_TRUE(played == "active_1" || played == "active_2") << played;
  const auto tint = skeleton->GetColor();
  EXPECT_GE(tint.a, 0.4f);
  EXPECT_LE(tint.a, 0.8f);
  EXPECT_EQ(tint.g, 0.0f);  // a colour of the red-to-blue effect gradient
  // Nobody returns the effects here: they have to go back by themselves once played.
  f.t.Seconds(0.6);
  EXPECT_TRUE(m.activeExplosions.empty());
  EXPECT_EQ(m.availableExplosions.size(), 15u);
  m.ReturnExplosion(burst);  // back already: nothing happens
  EXPECT_EQ(m.availableExplosions.size(), 15u);
}

TEST(ColorManagerTest, TargetColoursRunAlongTheGradientByHitPoints) {
  BallField f;
  ColorManager& c = *ColorManager::Instance;
  struct Case {
    int max, curr;
    float at;
  };
  // The position is the current hit points over the maximum, but over 10 when the maximum is
  // smaller: 5 of 5 gives 5 / 10 = 0.5, and 10 of 40 gives 0.25. Results are held between 0 and 1,
  // so 80 of 40 gives 1 and -3 gives 0. The red channel of the test gradient equals the position,
  // which lets the loop read it back.
  const Case cases[] = {
      {5, 5, 0.5f},  // at most 10 hit points: only part of the gradient
      {5, 1, 0.1f},   {40, 10, 0.25f}, {40, 40, 1.0f}, {40, 80, 1.0f},  // beyond the end
      {40, -3, 0.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.max) + "/" + std::to_string(k.curr));
    const engine::Color col = c.GetColor(k.max, k.curr);
    EXPECT_NEAR(col.r, k.at, 1e-5f);
    EXPECT_NEAR(col.a, 1.0f, 1e-6f);
  }
  ColorManager::Gradient g;
  // Outside its keys the gradient holds the nearest key's colour. Between them it blends: 0.5 lies
  // (0.5 - 0.2) / (0.6 - 0.2) = 0.75 of the way, so blue is 0.75 and alpha is 1 - 0.75 * 0.5 =
  // 0.625.
  g.keys = {{0.2f, {1, 0, 0, 1}}, {0.6f, {0, 0, 1, 0.5f}}};
  EXPECT_EQ(g.Evaluate(0.0f), engine::Color(1, 0, 0, 1));
  EXPECT_NEAR(g.Evaluate(0.5f).b, 0.75f, 1e-5f);
  EXPECT_NEAR(g.Evaluate(0.5f).a, 0.625f, 1e-5f);
  EXPECT_EQ(g.Evaluate(0.9f), engine::Color(0, 0, 1, 0.5f));
}

}  // namespace
}  // namespace zamborra::testing
