/*
 * Checks that a singleton component registers while the scene loads, that a second copy removes
 * its own object, and that destroying the holder frees the place.
 */
#include <gtest/gtest.h>

#include "base/SingletonBehaviour.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {
namespace {

struct Front : SingletonBehaviour<Front> {
  bool started = false;
  void Start() override { started = true; }
};

TEST(SingletonBehaviourTest, FirstRegistersALaterCopyDestroysItsOwnObjectAndDestroyClears) {
  GameTestScene t;
  t.registry().Add<Front>("Front");
  t.LoadJson(R"({"objects": [{"name": "A", "components": [{"type": "Front"}]},
                              {"name": "B", "components": [{"type": "Front"}]}]})");
  Front* first = t.scene().Find("A")->GetComponent<Front>();
  // Checked before a frame has run, so registration does not wait for Start.
  EXPECT_EQ(Front::Instance, first);
  t.Frames(1);
  EXPECT_EQ(t.scene().Find("B"), nullptr);
  EXPECT_TRUE(first->started);
  // Instance has to be cleared here, or it would point at a destroyed component.
  t.scene().Destroy(t.scene().Find("A"));
  t.Frames(1);
  EXPECT_EQ(Front::Instance, nullptr);
  // A fresh one takes the place.
  t.scene().CreateObject("C").AddComponent<Front>();
  EXPECT_NE(Front::Instance, nullptr);
}

}  // namespace
}  // namespace zamborra::testing
