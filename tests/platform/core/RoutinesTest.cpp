/*
 * Checks delayed callbacks, which belong to a component and are driven by the engine's frames. The
 * tests start routines on an owner, advance the simulated time and look at counters or an order
 * list filled by the callbacks. They cover scaled and real time, routines dropped along with their
 * owner, and work put off to the end of a frame.
 */
#include <gtest/gtest.h>

#include <engine/core/Engine.h>

namespace engine {
namespace {

class RoutinesTest : public ::testing::Test {
 protected:
  Engine engine{EngineOptions{.headless = true}};
  Scene& scene = engine.SetScene(std::make_unique<Scene>(engine, "Test", 1));
  Component& owner = scene.CreateObject("owner").AddComponent<Component>();
};

TEST_F(RoutinesTest, ScaledWaitFiresOnTheFrameItsTimeIsUp) {
  int fired = 0;
  owner.StartRoutine(0.2f, [&] { ++fired; });
  // At 60 frames a second this is 9 frames; the wait of 0.2 s is up on the 12th.
  engine.AdvanceSeconds(0.15);
  EXPECT_EQ(fired, 0);
  engine.AdvanceSeconds(0.05);
  EXPECT_EQ(fired, 1);
  engine.AdvanceSeconds(1.0);
  EXPECT_EQ(fired, 1);
}

TEST_F(RoutinesTest, ScaledWaitStandsStillUnderTimeScaleZeroButRealtimeRuns) {
  int scaled = 0, real = 0;
  engine.SetTimeScale(0.0f);
  owner.StartRoutine(0.1f, [&] { ++scaled; });
  owner.StartRoutineRealtime(0.1f, [&] { ++real; });
  engine.AdvanceSeconds(2.0);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  engine.SetTimeScale(1.0f);
  engine.AdvanceSeconds(0.1);
  // No scaled time passed while the scale was zero, so the full 0.1 s was still to run.
  EXPECT_EQ(scaled, 1);
}

TEST_F(RoutinesTest, RoutinesStopWithTheirOwner) {
  int fired = 0;
  owner.StartRoutine(0.1f, [&] { ++fired; });
  owner.object().SetActive(false);
  // Switching the owner back on must not revive the routine dropped when it went off.
  owner.object().SetActive(true);
  auto& other = scene.CreateObject("other").AddComponent<Component>();
  other.StartRoutine(0.1f, [&] { ++fired; });
  scene.Destroy(&other.object());
  engine.AdvanceSeconds(1.0);
  EXPECT_EQ(fired, 0);
  // Dropped routines have to leave the list too, not just stay quiet.
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutinesTest, ARoutineMayStartTheNextAndEndOfFrameRunsAfterUpdates) {
  std::vector<int> order;
  owner.StartRoutine(0.1f, [&] {
    order.push_back(1);
    owner.StartRoutine(0.1f, [&] { order.push_back(2); });
  });
  owner.AtEndOfFrame([&] { order.push_back(0); });
  engine.Advance(1);
  EXPECT_EQ(order, (std::vector<int>{0}));
  // The second wait begins when the first one fires, so both are over after about 0.2 s.
  engine.AdvanceSeconds(0.25);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace engine
