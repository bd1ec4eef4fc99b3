/*
 * Drives tweens and sequences on a headless engine and checks values, callbacks and handles after
 * a known amount of time. Time moves through Engine::Advance, where a frame is 1/60 s, or through
 * Tweens::Step when a test needs one step longer than a frame. Setters and callbacks write into
 * locals captured by reference, so the engine must not advance once a test's body has returned.
 * Frame counts are derived from durations: 0.2 s is 12 frames, and a frame or two more is added
 * where a test just needs the tween to be over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/tween/Tweens.h>

namespace engine {
namespace {

// GoogleTest builds a new fixture for every test, so tweens, pool size and time scale start fresh
// and no test sees another's leftovers.
class TweensTest : public ::testing::Test {
 protected:
  // A fixed seed and no display make runs repeatable. SetScene takes ownership of the new scene,
  // so the fixture keeps a plain pointer that must not outlive the engine.
  TweensTest() : engine(EngineOptions{.seed = 7, .headless = true}) {
    scene = &engine.SetScene(std::make_unique<Scene>(engine, "Test", 0));
  }
  Tweens& tweens() { return Tweens::Of(engine); }
  SceneObject& Make(const char* name) { return scene->CreateObject(name); }

  Engine engine;
  Scene* scene = nullptr;
};

TEST_F(TweensTest, MovesToTheEndValueOverItsDurationInTheAnimatePhase) {
  auto& o = Make("Tank");
  bool done = false;
  // Linear easing makes the halfway point easy to work out: 6 of 12 frames gives 3 * 0.5 = 1.5 and
  // -2 * 0.5 = -1.
  tweens().LocalMove(o.transform(), {3, -2, 0}, 0.2f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  engine.Advance(6);  // 0.1 s
  EXPECT_NEAR(o.transform().localPosition.x, 1.5f, 1e-4f);
  EXPECT_NEAR(o.transform().localPosition.y, -1.0f, 1e-4f);
  EXPECT_FALSE(done);
  engine.Advance(6);
  EXPECT_TRUE(done);
  // Exact comparison on purpose: the last step has to write the end value itself, not an
  // interpolation that comes close to it.
  EXPECT_EQ(o.transform().localPosition, (Vector3{3, -2, 0}));
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweensTest, DelayBoundaryFiresAtItsTimeNotBefore) {
  int fired = 0;
  float value = 0;
  // With no duration, the delay alone decides when the value is set and the callback runs, so both
  // must change on the same frame.
  tweens().To(0.0f, 1.0f, 0.0f, [&](float v) { value = v; }).SetDelay(0.2f).OnComplete([&] { ++fired; });
  engine.Advance(3);  // 0.05 s
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(value, 0.0f);
  engine.Advance(8);  // 0.183 s
  EXPECT_EQ(fired, 0);
  // Frame 12 brings the sum of the frame times to 0.2 s. Rounding in that sum must not push the
  // callback to frame 13, nor let it run on frame 11.
  engine.Advance(1);  // 0.2 s
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(value, 1.0f);
  // Thirty further frames show that a completed tween is not completed again.
  engine.Advance(30);
  EXPECT_EQ(fired, 1);
}

TEST_F(TweensTest, DurationZeroSetsTheEndOnItsFirstStepAndCompletes) {
  auto& o = Make("Label");
  int starts = 0, completes = 0;
  Tween t =
      tweens().Scale(o.transform(), 0.0f, 0.0f).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
  // Creating the tween applies nothing yet, even at duration zero: it stays active until a step
  // reaches it, which leaves room to chain OnStart and OnComplete.
  EXPECT_TRUE(t.IsActive());
  engine.Advance(1);
  EXPECT_EQ(o.transform().localScale, (Vector3{0, 0, 0}));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
  // A finished tween's handle does nothing.
  t.SetDelay(1).OnComplete([&] { completes += 10; }).Kill(true);
  engine.Advance(1);
  EXPECT_EQ(completes, 1);
}

// One row of the loop table: how many plays, how they repeat, and the value left at the end.
struct LoopCase {
  int loops;
  LoopType type;
  float expectedEnd;
};

TEST_F(TweensTest, LoopsEndWhereTheirLastPlayEnds) {
  // A yoyo from 0 to 10 ends at 10 after an odd number of plays and at 0 after an even number,
  // while Restart ends at 10. A count of 0 plays once, like 1.
  const LoopCase cases[] = {
      {1, LoopType::Yoyo, 10.0f},    {2, LoopType::Yoyo, 0.0f},   {3, LoopType::Yoyo, 10.0f},
      {2, LoopType::Restart, 10.0f}, {15, LoopType::Yoyo, 10.0f}, {0, LoopType::Yoyo, 10.0f},
  };
  for (const auto& c : cases) {
    // Starts outside the tween's range, so a setter that never ran cannot pass for an end value of
    // 0.
    float value = -1;
    int completes = 0;
    tweens().To(0.0f, 10.0f, 0.1f, [&](float v) { value = v; }).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completes;
    });
    // One play of 0.1 s takes 6 frames, so 15 loops take 90, plus 2 spare. The tween must be over
    // within this pass, since its callbacks refer to locals of the loop body. The max gives the
    // zero-loop case its one play.
    engine.Advance(6 * std::max(1, c.loops) + 2);
    EXPECT_EQ(value, c.expectedEnd) << c.loops << " loops";
    EXPECT_EQ(completes, 1) << c.loops << " loops";
  }
}

TEST_F(TweensTest, YoyoRunsEveryOtherLoopBackwardsAndEndlessLoopsNeverComplete) {
  auto& o = Make("Glow");
  bool completed = false;
  tweens()
      .LocalMoveX(o.transform(), 6.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo)
      .OnComplete([&] { completed = true; });
  // The first 30 frames reach 6; the next 15 cover half of the 30-frame way back, so x is 6 - 3 =
  // 3.
  engine.Advance(45);  // 0.75 s: a quarter of the way back
  EXPECT_NEAR(o.transform().localPosition.x, 3.0f, 1e-3f);
  engine.Advance(15);  // 1.0 s: back at the start
  EXPECT_NEAR(o.transform().localPosition.x, 0.0f, 1e-3f);
  // Twenty more loops go by without OnComplete, and the tween still counts as running on its
  // target.
  engine.Advance(600);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(tweens().IsTweening(o.transform()));
}

// A score label punched again before the last punch finished restarts from scale 1 instead of
// stacking on the half-punched scale.
TEST_F(TweensTest, KillByIdThenRestartDoesNotStack) {
  auto& label = Make("Score");
  // Kill comes first so the old punch can no longer write the scale, then the scale is reset, then
  // the new punch starts from 1. Without the reset the new punch would take the half-punched scale
  // as its start and settle there. On the first call there is nothing to kill.
  auto punch = [&] {
    tweens().Kill("scoreScale");
    label.transform().localScale = Vector3::One();
    return tweens()
        .PunchScale(label.transform(), {0.2f, 0.2f, 0}, 0.2f, 10, 1)
        .SetEase(Ease::InOutCirc)
        .SetId("scoreScale");
  };
  Tween first = punch();
  engine.Advance(5);
  EXPECT_GT(label.transform().localScale.x, 1.0f);
  Tween second = punch();
  // Both punches share the id, so killing by id has to end the first handle while the second stays
  // alive.
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsActive());
  EXPECT_TRUE(tweens().IsTweening("scoreScale"));
  float highest = 0;
  // Twelve frames cover the whole 0.2 s punch. The peak is sampled after each frame because the
  // final scale alone would not reveal stacking.
  for (int i = 0; i < 12; ++i) {
    engine.Advance(1);
    highest = std::max(highest, label.transform().localScale.x);
  }
  // A punch of 0.2 from scale 1 may reach 1.2 at most; one stacked on a raised scale could go
  // above it. The lower bound below shows that the punch really played.
  EXPECT_LE(highest, 1.2f + 1e-4f);
  EXPECT_GT(highest, 1.15f);
  EXPECT_EQ(label.transform().localScale, Vector3::One());
  EXPECT_FALSE(tweens().IsTweening("scoreScale"));
}

TEST_F(TweensTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
  auto& a = Make("A");
  auto& b = Make("B");
  // The two callbacks add 1 and 10, so the total tells which of them ran.
  int completes = 0;
  tweens().LocalMove(a.transform(), {5, 0, 0}, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completes; });
  tweens().LocalMove(b.transform(), {7, 0, 0}, 1.0f).OnComplete([&] { completes += 10; });
  engine.Advance(3);
  // After 3 frames this tween is still inside its 0.5 s delay, yet killing with complete skips the
  // rest of the delay and the whole move. The return value is the number of tweens killed.
  EXPECT_EQ(tweens().Kill(a.transform(), true), 1);
  EXPECT_EQ(a.transform().localPosition.x, 5.0f);
  EXPECT_EQ(completes, 1);
  // Asking by object finds a tween that was made on the object's transform.
  EXPECT_TRUE(tweens().IsTweening(b));
  EXPECT_EQ(tweens().Kill(b), 1);  // every tween on the object; without complete: no jump, no callback
  EXPECT_GT(b.transform().localPosition.x, 0.0f);
  EXPECT_LT(b.transform().localPosition.x, 7.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweensTest, TweenOfADestroyedObjectOrComponentStopsByItself) {
  struct Marker : Component {
    float alpha = 1;
  };
  auto& ball = Make("Ball");
  auto& text = Make("Text");
  auto& marker = text.AddComponent<Marker>();
  int calls = 0;
  tweens().LocalMove(ball.transform(), {0, 10, 0}, 1.0f).OnUpdate([&] { ++calls; });
  Marker* m = &marker;
  // This form of To takes the component as its target, which ties the tween's life to it. The
  // getter and setter hold a raw pointer, so they must not run once the component is gone.
  tweens()
      .To<float>(
          marker, [m] { return m->alpha; }, [m](float v) { m->alpha = v; }, 0.0f, 1.0f)
      .OnComplete([&] { ++calls; });
  engine.Advance(2);
  scene->Destroy(&ball);
  scene->Destroy(&text);
  engine.Advance(1);  // destruction waits for the end of the frame
  EXPECT_EQ(scene->Find("Ball"), nullptr);
  // Taken after the frame that carried out the destruction, because the tweens may still have
  // stepped during that frame.
  const int before = calls;
  // Two seconds is longer than either tween, so one that survived its target would have updated or
  // completed by now.
  engine.Advance(120);  // the setters would write into freed objects (the sanitizer build would say so)
  EXPECT_EQ(calls, before);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweensTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
  float scaled = 0, unscaled = 0;
  tweens().To(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; });
  // SetUpdate(true) puts the tween on unscaled time; the one above follows the engine's time
  // scale.
  tweens().To(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; }).SetUpdate(true);
  engine.SetTimeScale(0);
  // Thirty frames are the full 0.5 s. The scaled tween gets no time at all and later needs its
  // whole duration again.
  engine.Advance(30);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
  engine.SetTimeScale(1);
  engine.Advance(30);
  EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweensTest, TimeScaleEasedBackByAnUnscaledTween) {
  engine.SetTimeScale(0);
  tweens()
      .To(0.0f, 1.0f, 0.8f, [this](float v) { engine.SetTimeScale(v); })
      .SetEase(Ease::InSine)
      .SetUpdate(true);
  // Halfway through 0.8 s, InSine gives 1 - cos(45 degrees), about 0.29, which is why the scale
  // must be below 0.5 here.
  engine.Advance(24);
  EXPECT_GT(engine.time().timeScale, 0.0f);
  EXPECT_LT(engine.time().timeScale, 0.5f);
  engine.Advance(24);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(TweensTest, KillsAndNewTweensDuringAnUpdateWaitForTheNextOne) {
  float a = 0, b = 0, c = -1;
  // Declared before the first tween because its callback captures this handle, which is assigned
  // only after the second tween is made.
  Tween tb;
  bool once = false;
  tweens().To(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear).OnUpdate([&] {
    // OnUpdate runs again on later steps; without the guard each one would create another tween.
    if (once) return;
    once = true;
    tb.Kill();
    tweens().To(5.0f, 6.0f, 1.0f, [&](float v) { c = v; });
  });
  tb = tweens().To(0.0f, 1.0f, 1.0f, [&](float v) { b = v; });
  engine.Advance(1);
  EXPECT_GT(a, 0.0f);
  EXPECT_EQ(b, 0.0f);   // killed before its turn in the same update
  EXPECT_EQ(c, -1.0f);  // made during the update: first steps on the next
  engine.Advance(1);
  EXPECT_GT(c, 5.0f);
  EXPECT_EQ(b, 0.0f);
}

TEST_F(TweensTest, RecordsAreReusedAndOldHandlesStayDead) {
  float v = 0;
  // Lasts 3 frames, so 5 frames finish it and free its record before the pool is measured.
  Tween old = tweens().To(0.0f, 1.0f, 0.05f, [&](float x) { v = x; });
  engine.Advance(5);
  const std::size_t pool = tweens().PoolSize();
  // With one tween alive at a time, every round must find a freed record. A pool that grows here
  // would grow for as long as a game runs.
  for (int round = 0; round < 50; ++round) {
    tweens().To(0.0f, 1.0f, 0.05f, [&](float x) { v = x; });
    engine.Advance(5);
  }
  EXPECT_EQ(tweens().PoolSize(), pool);
  // The old handle's slot now holds other tweens: it must not reach them.
  Tween fresh = tweens().To(0.0f, 1.0f, 1.0f, [&](float x) { v = x; });
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweensTest, RelativeAndFrom) {
  auto& o = Make("Bullet");
  o.transform().localPosition = {2, 1, 0};
  // Relative adds the value to where x is: 2 + 0.5 = 2.5. The 0.15 s take 9 frames.
  tweens().LocalMoveX(o.transform(), 0.5f, 0.15f).SetRelative();
  engine.Advance(10);
  EXPECT_FLOAT_EQ(o.transform().localPosition.x, 2.5f);

  o.transform().localScale = Vector3::One();
  // From swaps the ends: the scale starts at the given 0 and returns to the 1 it had when the
  // tween was made. One frame of six must therefore still show a small scale.
  tweens().Scale(o.transform(), 0.0f, 0.1f).From();
  engine.Advance(1);
  EXPECT_LT(o.transform().localScale.x, 0.5f);
  engine.Advance(10);
  EXPECT_EQ(o.transform().localScale, Vector3::One());
}

TEST_F(TweensTest, IntegerCountUpRoundsAndEndsExactly) {
  std::vector<int> seen;
  tweens().To(1000, 1017, 0.5f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  engine.Advance(40);
  // An assertion rather than an expectation, since back() on an empty vector is undefined.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 1017);
  // Neighbours may be equal: 30 frames share the 18 whole numbers from 1000 to 1017, so some
  // values repeat. They must not go down.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
}

TEST_F(TweensTest, SequenceWithInsertAppendAndCallbacksInTimeOrder) {
  auto& o = Make("Panel");
  std::vector<std::string> log;
  Sequence s = tweens().NewSequence();
  // The move fills 0 to 0.2 s and the inserted scale 0.1 to 0.4 s, which stretches the sequence to
  // 0.4 s. AppendCallback therefore lands at 0.4 s, after the scale, and not at the end of the
  // move.
  s.Append(tweens().LocalMoveX(o.transform(), 1.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
     log.push_back("move");
   }))
      .Insert(0.1f, tweens().Scale(o.transform(), 2.0f, 0.3f).SetEase(Ease::Linear).OnComplete([&] {
        log.push_back("scale");
      }))
      .InsertCallback(0.05f, [&] { log.push_back("at 0.05"); })
      .AppendCallback([&] { log.push_back("end"); })
      .OnComplete([&] { log.push_back("sequence"); });
  engine.Advance(3);
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.05"}));
  EXPECT_EQ(o.transform().localScale.x, 1.0f);  // inserted at 0.1 s: not begun
  engine.Advance(9);                            // 0.2 s
  EXPECT_NEAR(o.transform().localPosition.x, 1.0f, 1e-4f);
  // At 0.2 s the scale has played 0.1 of its 0.3 s, a third of the way from 1 to 2.
  EXPECT_NEAR(o.transform().localScale.x, 1.0f + 1.0f / 3.0f, 1e-3f);
  engine.Advance(12);  // 0.4 s: everything ended at 0.4
  // Three callbacks fall on the same moment: the element's own comes first, then the appended one,
  // then the sequence's.
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.05", "move", "scale", "end", "sequence"}));
  EXPECT_EQ(o.transform().localScale.x, 2.0f);
}

TEST_F(TweensTest, ALongStepHandsItsLeftoverTimeOnThroughTheSequence) {
  float a = 0, b = 0;
  std::vector<int> order;
  Sequence s = tweens().NewSequence();
  s.Append(tweens().To(0.0f, 1.0f, 0.1f, [&](float v) { a = v; }).OnComplete([&] { order.push_back(1); }))
      .AppendInterval(0.05f)
      .Append(tweens().To(0.0f, 1.0f, 0.2f, [&](float v) { b = v; }).SetEase(Ease::Linear).OnComplete([&] {
        order.push_back(2);
      }));
  // The first tween uses 0.1 s and the gap 0.05 s, leaving 0.1 s for the second, half of its 0.2
  // s. If the leftover were dropped at each boundary, b would still be 0.
  tweens().Step(0.25f, 0.25f);  // through the first, the gap and half of the second
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  EXPECT_EQ(order, (std::vector<int>{1}));
  // More than the 0.1 s that remains, so the sequence ends within this step and its handle goes
  // inactive.
  tweens().Step(0.3f, 0.3f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(s.IsActive());
}

// The upgrade mark's pulse: one scale tween at time 0 in an endless yoyo sequence after a delay.
TEST_F(TweensTest, EndlessYoyoSequencePulses) {
  auto& mark = Make("Mark");
  int loopsDone = 0;
  Sequence s = tweens().NewSequence();
  // Inserting at time 0 makes the sequence as long as the tween, 0.33 s. The loops and the delay
  // belong to the sequence, so the delay is waited out once before the first loop.
  s.Insert(0, tweens().Scale(mark.transform(), 1.33f, 0.33f).SetEase(Ease::Linear).OnComplete([&] {
     ++loopsDone;
   }))
      .SetLoops(-1, LoopType::Yoyo)
      .SetDelay(0.25f);
  engine.Advance(15);  // delay
  EXPECT_EQ(mark.transform().localScale.x, 1.0f);
  tweens().Step(0.33f, 0.33f);
  EXPECT_NEAR(mark.transform().localScale.x, 1.33f, 1e-3f);
  // Half of the way back: 1.33 - 0.165 = 1.165.
  tweens().Step(0.165f, 0.165f);
  EXPECT_NEAR(mark.transform().localScale.x, 1.165f, 1e-3f);
  tweens().Step(0.165f, 0.165f);
  EXPECT_NEAR(mark.transform().localScale.x, 1.0f, 1e-3f);
  // Two loops are done by now; ten more make twelve, an even count, so the yoyo stands at its
  // start.
  for (int i = 0; i < 10; ++i) tweens().Step(0.33f, 0.33f);
  EXPECT_NEAR(mark.transform().localScale.x, 1.0f, 1e-3f);  // 12 loops: back at the start
  EXPECT_GE(loopsDone, 1);
  EXPECT_TRUE(s.IsActive());
  EXPECT_EQ(tweens().ActiveCount(), 1u);  // the element plays inside the sequence only
}

TEST_F(TweensTest, PunchSwingsPastTheStartAndSettlesOnIt) {
  auto& o = Make("Cell");
  float lowest = 1, highest = 1;
  // The extremes are gathered in OnUpdate because the scale ends where it began and the swing
  // shows only along the way.
  tweens().PunchScale(o.transform(), {0.1f, 0.1f, 0}, 1.0f, 6, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    lowest = std::min(lowest, o.transform().localScale.x);
    highest = std::max(highest, o.transform().localScale.x);
  });
  engine.Advance(61);
  EXPECT_NEAR(highest, 1.1f, 1e-3f);
  EXPECT_LT(lowest, 0.95f);  // elastic: swings back below the start
  EXPECT_EQ(o.transform().localScale, Vector3::One());

  // No elasticity: it never goes below where it started.
  lowest = 1;
  tweens().PunchScale(o.transform(), {0.1f, 0.1f, 0}, 1.0f, 6, 0.0f).OnUpdate([&] {
    lowest = std::min(lowest, o.transform().localScale.x);
  });
  engine.Advance(61);
  EXPECT_GE(lowest, 1.0f - 1e-5f);
}

// Plays one camera shake on an engine of its own and returns the position after each update. A
// separate engine for every call keeps the seed as the one thing that differs between runs.
std::vector<Vector3> ShakePath(std::uint64_t seed) {
  Engine engine(EngineOptions{.seed = seed, .headless = true});
  Scene& scene = engine.SetScene(std::make_unique<Scene>(engine, "Shake", 0));
  auto& cam = scene.CreateObject("Camera");
  cam.transform().localPosition = {0, 0, -10};
  std::vector<Vector3> path;
  Tweens::Of(engine).ShakePosition(cam.transform(), 0.5f, 0.5f, 10, 90, true).OnUpdate([&] {
    path.push_back(cam.transform().localPosition);
  });
  // The shake lasts 30 frames; the spare ones make sure its final update is in the path.
  engine.Advance(40);
  return path;
}

TEST(TweenShake, StaysWithinStrengthEndsAtRestAndRepeatsForTheSameSeed) {
  // Two runs with the same seed must match value for value, and another seed must give another
  // path.
  const auto a = ShakePath(3), b = ShakePath(3), c = ShakePath(4);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  float furthest = 0;
  for (const auto& p : a) {
    EXPECT_LE(std::abs(p.x), 0.5f + 1e-4f);
    EXPECT_LE(std::abs(p.y), 0.5f + 1e-4f);
    EXPECT_EQ(p.z, -10.0f);
    furthest = std::max(furthest, std::abs(p.x) + std::abs(p.y));
  }
  // A camera that never moved would pass the bounds above, so some real movement is required too.
  EXPECT_GT(furthest, 0.1f);
  EXPECT_EQ(a.back(), (Vector3{0, 0, -10}));
}

TEST_F(TweensTest, EasingByNameKeepsTheCurveOnAnUnknownName) {
  float v = 0;
  // The second SetEase has to leave the first one's curve in place: linear is at 0.5 after 30 of
  // 60 frames.
  tweens().To(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase("Linear").SetEase("NoSuchCurve");
  engine.Advance(30);
  EXPECT_NEAR(v, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
