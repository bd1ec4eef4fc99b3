/*
 * Checks the pool's bookkeeping: which object a take picks, the order left in the available and
 * active lists, and when new objects are made. The fixture's maker records what it creates, so
 * `objects` serves both as the creation order to compare with and as a count of maker calls.
 * Expected lists are worked out by hand in the tests and compared with the pool's after a step.
 */
#include <gtest/gtest.h>

#include <vector>

#include <engine/core/Random.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>

#include "field/ObjectPool.h"
#include "support/GameTestScene.h"

namespace zamborra {
namespace {

using engine::SceneObject;
using List = std::vector<SceneObject*>;

class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() { t.LoadJson(R"({"objects": []})"); }
  // The maker captures the fixture and appends to `objects`, so a test that fills a second pool
  // clears the list first to keep its indices matching that pool.
  void Fill(ObjectPool& pool) {
    pool.SetMaker([this]() -> SceneObject& {
      objects.push_back(&t.scene().CreateObject("o"));
      return *objects.back();
    });
    pool.Fill(5);
  }
  testing::GameTestScene t;
  List objects;
};

// The pick is one draw of Range(0, last) on the caller's generator, whatever the removal rule.
TEST_F(ObjectPoolTest, ATakeIsOneDrawAndSwapOrShiftDecidesTheOrderLeft) {
  ObjectPool swap{"S_", ObjectPool::Removal::Swap, ObjectPool::Removal::Swap};
  ObjectPool shift{"K_", ObjectPool::Removal::Shift, ObjectPool::Removal::Shift};
  Fill(swap);
  EXPECT_EQ(objects[4]->name(), "S_5");
  // Two generators with one seed: `same` foretells the pick, and the equal draws after the take
  // show that it used up exactly one.
  engine::Random random(7), same(7);
  const int pick = same.Range(0, 4);
  SceneObject* taken = swap.Take(random);
  EXPECT_EQ(taken, objects[pick]);
  EXPECT_EQ(random.Range(0, 1000), same.Range(0, 1000));
  List expected = objects;
  // With pick 1, [1 2 3 4 5] becomes [1 5 3 4] here, while the shift below leaves [1 3 4 5].
  expected[pick] = expected.back();
  expected.pop_back();
  EXPECT_EQ(swap.available, expected);
  EXPECT_EQ(swap.active, List{taken});

  objects.clear();
  Fill(shift);
  engine::Random again(7);
  SceneObject* kept = shift.Take(again);
  EXPECT_EQ(kept, objects[pick]);
  expected = objects;
  expected.erase(expected.begin() + pick);
  EXPECT_EQ(shift.available, expected);
}

TEST_F(ObjectPoolTest, OnlyAnObjectOutComesBackAndTheHighWaterMarkStays) {
  ObjectPool pool{"P_", ObjectPool::Removal::Swap, ObjectPool::Removal::Shift};
  Fill(pool);
  engine::Random random(3);
  SceneObject* a = pool.Take(random);
  SceneObject* b = pool.Take(random);
  EXPECT_TRUE(pool.IsOut(a));
  EXPECT_TRUE(pool.GiveBack(a));
  EXPECT_FALSE(pool.GiveBack(a));
  EXPECT_FALSE(pool.IsOut(a));
  // Three never taken plus the one given back; the refused second return added nothing.
  EXPECT_EQ(pool.available.size(), 4u);
  EXPECT_EQ(pool.active, List{b});
  EXPECT_EQ(pool.MostInUse(), 2);
}

// Whatever order objects come back in, the active list is what removing each from it would leave
// (the last moved into the gap, or the rest shifted up), and each is out until it is given back.
TEST_F(ObjectPoolTest, GivingBackInAnyOrderLeavesTheActiveListAsItsRuleSays) {
  for (ObjectPool::Removal how : {ObjectPool::Removal::Swap, ObjectPool::Removal::Shift}) {
    // The third argument is the rule for the active list, the one under test here.
    ObjectPool pool{"P_", ObjectPool::Removal::Swap, how};
    objects.clear();
    Fill(pool);
    engine::Random random(5);
    for (int i = 0; i < 5; ++i) pool.Take(random);
    List expected = pool.active;
    // Each index fits the list as it shrinks from 5 to 1, and covers first, middle and last
    // places. Swap goes [a b c d e], [a e c d], [a e c], [c e], [c], empty; shift goes [a c d e],
    // [a c d], [c d], [c], empty.
    for (std::size_t i : {1u, 3u, 0u, 1u, 0u}) {
      SceneObject* back = expected[i];
      if (how == ObjectPool::Removal::Swap) {
        expected[i] = expected.back();
        expected.pop_back();
      } else {
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
      }
      ASSERT_TRUE(pool.GiveBack(back));
      EXPECT_FALSE(pool.IsOut(back));
      EXPECT_FALSE(pool.GiveBack(back));
      EXPECT_EQ(pool.active, expected);
      // Those that changed places in the list must still count as out.
      for (SceneObject* o : expected) EXPECT_TRUE(pool.IsOut(o));
    }
    EXPECT_EQ(pool.available.size(), 5u);
  }
}

TEST_F(ObjectPoolTest, FillsOnlyOnceAndGrowsOnlyWhenEmpty) {
  ObjectPool pool{"P_", ObjectPool::Removal::Swap, ObjectPool::Removal::Swap};
  Fill(pool);
  pool.Fill(5);
  EXPECT_EQ(pool.available.size(), 5u) << "an early fill and the owner's Start fill once";
  engine::Random random(1);
  for (int i = 0; i < 5; ++i) pool.Take(random);
  EXPECT_EQ(objects.size(), 5u);
  // With nothing available the maker runs once more, and the new object goes straight out.
  SceneObject* extra = pool.Take(random);
  ASSERT_EQ(objects.size(), 6u);
  EXPECT_EQ(extra, objects.back());
  EXPECT_EQ(pool.active.size(), 6u);
  EXPECT_TRUE(pool.available.empty());
  EXPECT_EQ(pool.MostInUse(), 6);
}

}  // namespace
}  // namespace zamborra
