/*
 * Checks the order in which the engine calls component hooks as objects are built, updated,
 * switched off and on, and destroyed. Recorder components append a line to one shared log on each
 * hook, and the tests advance the engine by whole frames and compare the log or a filtered part of
 * it. Subclasses change the execution order or act on the scene from inside Update, where deferred
 * work matters most. The log is global, so it is cleared before each test and often again in the
 * middle of one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>

namespace engine {
namespace {

// Global so that components can still log while their scene is being torn down.
std::vector<std::string> calls;

// Logs its tag and the hook's name, which makes the order across several components visible as one
// list.
struct Recorder : Component {
  std::string tag;
  void Awake() override { calls.push_back(tag + ".Awake"); }
  void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
  void Start() override { calls.push_back(tag + ".Start"); }
  void Update() override { calls.push_back(tag + ".Update"); }
  void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

struct Early : Recorder {
  // Lower numbers go first; a component without this constant is treated as being between -10 and
  // 10.
  static constexpr int kExecutionOrder = -10;
};
struct Late : Recorder {
  static constexpr int kExecutionOrder = 10;
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The fixture's members are built before this runs, so anything logged while the engine was set
  // up or the last test was torn down is dropped as well.
  void SetUp() override { calls.clear(); }
  Engine engine{EngineOptions{.seed = 7, .headless = true}};
  // Must stay below the engine, as members are initialised in the order they are declared.
  Scene& scene = engine.SetScene(std::make_unique<Scene>(engine, "Test", 1));

  template <typename T>
  T& Make(const std::string& tag, SceneObject* parent = nullptr) {
    auto& c = scene.CreateObject(tag, parent).AddComponent<T>();
    // The tag is set after the component has been added. A hook that runs inside AddComponent
    // would log an empty tag, so tests that compare Awake names create their objects between
    // BeginBuild and EndBuild.
    c.tag = tag;
    return c;
  }
  // Keeps the log's order. The suffix may be a hook such as ".Start" or a full entry such as
  // "spawned.Start".
  std::vector<std::string> Only(const std::string& suffix) const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.ends_with(suffix)) out.push_back(c);
    return out;
  }
};

TEST_F(LifecycleTest, StartRunsByExecutionOrderThenCreationBeforeFirstUpdate) {
  scene.BeginBuild();
  Make<Late>("late");
  Make<Recorder>("a");
  Make<Early>("early");
  Make<Recorder>("b");
  scene.EndBuild();
  // Awake follows creation order and ignores the execution order.
  EXPECT_EQ(Only(".Awake"), (std::vector<std::string>{"late.Awake", "a.Awake", "early.Awake", "b.Awake"}));
  engine.Advance(1);
  // Start sorts by execution order, -10, 0, 0, 10, and the two equal ones keep the order they were
  // created in.
  EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"early.Start", "a.Start", "b.Start", "late.Start"}));
  auto firstUpdate = std::find(calls.begin(), calls.end(), "late.Update");
  auto lastStart = std::find(calls.begin(), calls.end(), "late.Start");
  EXPECT_LT(lastStart, firstUpdate);
}

TEST_F(LifecycleTest, AuthoredReferencesAreSetBeforeAwakeWhileBuilding) {
  scene.BeginBuild();
  Make<Recorder>("a");
  // Adding the component during a build must not wake it; the tag set afterwards is already in
  // place when EndBuild does.
  EXPECT_TRUE(calls.empty());
  scene.EndBuild();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

struct Spawner : Recorder {
  bool spawned = false;
  void Update() override {
    Recorder::Update();
    // Without this guard a new child would appear on each frame and the counts below would grow.
    if (spawned) return;
    spawned = true;
    auto& child = scene().CreateObject("spawned").AddComponent<Recorder>();
    child.tag = "spawned";
  }
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  Make<Spawner>("spawner");
  engine.Advance(1);
  // The child was made in the middle of this frame's updates and has to wait for the next frame,
  // where it gets its Start and first Update.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "spawned.Update"), 0);
  engine.Advance(1);
  EXPECT_EQ(Only("spawned.Start").size(), 1u);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "spawned.Update"), 1);
}

struct Killer : Recorder {
  SceneObject* victim = nullptr;
  void Update() override {
    Recorder::Update();
    if (victim) scene().Destroy(victim);
    // Cleared so that Destroy is asked for once and no pointer to the destroyed object is kept.
    victim = nullptr;
  }
};

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  auto& killer = Make<Killer>("killer");
  auto& victim = Make<Recorder>("victim");
  Make<Recorder>("child", &victim.object());
  engine.Advance(1);
  calls.clear();
  killer.victim = &victim.object();
  // A weak handle can be tested after the object is gone, which the raw pointer cannot.
  Weak<SceneObject> handle(&victim.object());
  engine.Advance(1);
  // The victim still updates in the frame it was destroyed, then goes with its child.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "victim.Update"), 1);
  // Destruction goes from the child up, so a child's OnDestroy runs before its parent's.
  EXPECT_EQ(Only(".OnDestroy"), (std::vector<std::string>{"child.OnDestroy", "victim.OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(scene.Find("victim"), nullptr);
  calls.clear();
  engine.Advance(1);
  EXPECT_EQ(Only("victim.Update").size(), 0u);
}

TEST_F(LifecycleTest, DeactivationPropagatesAndSkipsUpdates) {
  auto& parent = Make<Recorder>("parent");
  auto& child = Make<Recorder>("child", &parent.object());
  engine.Advance(1);
  calls.clear();
  parent.object().SetActive(false);
  // Switching off goes the other way from destruction: the parent hears of it first, then the
  // child.
  EXPECT_EQ(Only(".OnDisable"), (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
  // The child itself was never switched off; it counts as inactive because its parent is.
  EXPECT_FALSE(child.IsActiveAndEnabled());
  engine.Advance(1);
  EXPECT_TRUE(Only(".Update").empty());
  parent.object().SetActive(true);
  EXPECT_EQ(Only(".OnEnable").size(), 2u);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  auto& o = scene.CreateObject("sleeper");
  // The object is switched off before the component is added, so Awake has to wait for the first
  // activation.
  o.SetActive(false);
  auto& c = o.AddComponent<Recorder>();
  c.tag = "sleeper";
  EXPECT_TRUE(calls.empty());
  engine.Advance(1);
  EXPECT_TRUE(calls.empty());
  o.SetActive(true);
  engine.Advance(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable", "sleeper.Start",
                                             "sleeper.Update"}));
}

// Pooled objects wake, go off before their first frame and come back later, by any of the ways an
// object comes back on: each starts once, on the first frame it is on, in execution order.
TEST_F(LifecycleTest, AwakeComponentsSwitchedOffBeforeTheirFirstFrameStartWhenTheyComeBackOn) {
  auto& offParent = scene.CreateObject("offParent");
  offParent.SetActive(false);
  auto& pooled = Make<Late>("pooled");
  auto& moved = Make<Recorder>("moved");
  auto& disabled = Make<Early>("disabled");
  // Three ways of going off before the first frame: the object's own switch, a move under an
  // inactive parent, and the component's own switch.
  pooled.object().SetActive(false);
  moved.object().SetParent(&offParent);
  disabled.SetEnabled(false);
  engine.Advance(3);
  EXPECT_TRUE(Only(".Start").empty());
  pooled.object().SetActive(true);
  moved.object().SetParent(nullptr);
  disabled.SetEnabled(true);
  // Off and on again within one frame must not queue a second Start.
  disabled.SetEnabled(false);
  disabled.SetEnabled(true);
  engine.Advance(1);
  // Sorted by execution order, -10, 0, 10, and not by the order in which they came back on.
  EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"disabled.Start", "moved.Start", "pooled.Start"}));
  pooled.object().SetActive(false);
  pooled.object().SetActive(true);
  engine.Advance(2);
  // Still three: a component that has started is not started again after being switched off and
  // on.
  EXPECT_EQ(Only(".Start").size(), 3u);
}
TEST_F(LifecycleTest, SceneTeardownCallsOnDestroyOfEveryAwakeComponent) {
  Make<Recorder>("a");
  Make<Recorder>("b");
  engine.UnloadScene();
  EXPECT_EQ(Only(".OnDestroy").size(), 2u);
}

struct Pauser : Component {
  std::vector<bool> seen;
  int quits = 0;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  void OnApplicationQuit() override { ++quits; }
};

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachActiveComponents) {
  auto& p = scene.CreateObject("p").AddComponent<Pauser>();
  auto& hidden = scene.CreateObject("hidden").AddComponent<Pauser>();
  // An object that is switched off is passed over by the pause messages.
  hidden.object().SetActive(false);
  engine.SendApplicationPause(true);
  engine.SendApplicationPause(false);
  engine.SendApplicationQuit();
  EXPECT_EQ(p.seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(p.quits, 1);
  EXPECT_TRUE(hidden.seen.empty());
}

}  // namespace
}  // namespace engine
