/*
 * Steps one component through about a second and a half of scene time and checks at each stop that
 * exactly one of its two children is active.
 */
#include <gtest/gtest.h>

#include <engine/core/SceneObject.h>

#include "support/GameTestScene.h"

namespace zamborra::testing {
namespace {

TEST(AlternateChildrenTest, TheTwoChildrenTakeTurnsEverySpeedSeconds) {
  GameTestScene t;
  t.LoadJson(R"({"objects": [{"name": "Hint", "components": [{"type": "AlternateChildren", "speed": 0.5,
    "child1": "Hint/A", "child2": "Hint/B"}], "children": [{"name": "A"}, {"name": "B", "active": false}]}]})");
  auto* a = t.scene().Find("Hint/A");
  auto* b = t.scene().Find("Hint/B");
  // Samples sit 0.05 s either side of the switches at 0.5 and 1.0 s, then just past 1.5 s.
  const struct {
    double until;  // seconds since the first frame
    bool aShown;
  } steps[] = {{0.45, true}, {0.55, false}, {0.95, false}, {1.05, true}, {1.55, false}};
  double now = 0.0;
  t.Frames(1);
  for (const auto& s : steps) {
    t.Seconds(s.until - now);
    now = s.until;
    SCOPED_TRACE(now);
    EXPECT_EQ(a->activeSelf(), s.aShown);
    EXPECT_EQ(b->activeSelf(), !s.aShown);
  }
}

}  // namespace
}  // namespace zamborra::testing
