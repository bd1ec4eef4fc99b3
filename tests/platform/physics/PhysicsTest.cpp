/*
 * Runs the physics through whole engine frames and checks contacts, layers, queries, settings and
 * teardown. The fixture builds a headless engine with one scene, and its helpers make balls and
 * boxes that carry a recorder; a test places them, advances time, then reads the recorder, the
 * transforms or a ray cast. The fixture's scene pointer stands for the engine's current scene, so
 * a test that installs another one and goes on using the helpers has to reassign it. The settings
 * suite at the end works without the fixture and reads the log instead.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <engine/core/ComponentRegistry.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneLoader.h>
#include <engine/physics/BoxCollider2D.h>
#include <engine/physics/CircleCollider2D.h>
#include <engine/physics/Collision2D.h>
#include <engine/physics/Physics2D.h>
#include <engine/physics/PhysicsComponents.h>
#include <engine/physics/PhysicsWorld.h>
#include <engine/physics/RigidBody2D.h>

namespace engine {
namespace {

// Writes down the contacts its object receives; may act on them.
struct Recorder : Component {
  std::vector<std::string> collisions;  // names of the other objects
  std::vector<std::string> triggers;
  // Filled together with the names, so details[0] describes the contact named in collisions[0].
  std::vector<Collision2D> details;
  // Called last, once the contact is written down, so an action that deactivates objects cannot
  // lose the record.
  std::function<void(SceneObject&)> onContact;
  // Once set it stays set, so a single callback during a step is enough to show up at the end of a
  // test.
  bool worldLockedDuringCallback = false;

  void OnCollisionEnter2D(const Collision2D& c) override {
    collisions.push_back(c.object->name());
    details.push_back(c);
    Check();
    if (onContact) onContact(*c.object);
  }
  void OnTriggerEnter2D(const Collider2D& other) override {
    triggers.push_back(other.object().name());
    Check();
    if (onContact) onContact(other.object());
  }
  // Box2D locks its world while it steps, and bodies cannot be created or destroyed then.
  // Callbacks that may pool or destroy objects therefore have to come after the step, which is
  // what this looks for.
  void Check() {
    if (scene().Extension<PhysicsWorld>().World().IsLocked()) worldLockedDuringCallback = true;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : engine({.seed = 1, .headless = true}) {
    auto s = std::make_unique<Scene>(engine, "physics", 1);
    // The position in the list is the layer's index: Default 0, Target 1, Floor 2, Coin 3, Player
    // 4. Some tests use these numbers directly, so changing the order breaks them.
    s->SetLayers({"Default", "Target", "Floor", "Coin", "Player"});
    // The engine takes ownership of the scene; the fixture keeps a plain pointer to it.
    scene = &engine.SetScene(std::move(s));
    world().SetGravity({0.0f, -10.0f});
  }
  // Looked up anew on each call, so it follows the scene pointer when a test replaces the scene.
  PhysicsWorld& world() { return scene->Extension<PhysicsWorld>(); }

  SceneObject& Ball(const char* name, Vector2 at, float radius = 0.5f, const char* layer = "Default") {
    SceneObject& o = scene->CreateObject(name);
    o.layer = scene->LayerIndex(layer);
    o.transform().localPosition = at;
    o.AddComponent<RigidBody2D>();
    o.AddComponent<CircleCollider2D>().SetRadius(radius);
    o.AddComponent<Recorder>();
    return o;
  }
  // Adds no RigidBody2D, which makes the box a static collider; a test that wants it to move adds
  // the body itself.
  SceneObject& Box(const char* name, Vector2 at, Vector2 size, const char* layer = "Default",
                   bool trigger = false) {
    SceneObject& o = scene->CreateObject(name);
    o.layer = scene->LayerIndex(layer);
    o.transform().localPosition = at;
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    o.AddComponent<Recorder>();
    return o;
  }
  static Recorder& Rec(SceneObject& o) { return *o.GetComponent<Recorder>(); }
  // Dereferences without a check, so the object must have a RigidBody2D: balls do, plain boxes do
  // not.
  static RigidBody2D& Body(SceneObject& o) { return *o.GetComponent<RigidBody2D>(); }

  Engine engine;
  Scene* scene = nullptr;
};

TEST_F(PhysicsTest, ABallLandingOnTheFloorIsToldOnceAfterTheStepOnBothSides) {
  SceneObject& floor = Box("WallBottom", {0, -1}, {20, 2}, "Floor");
  SceneObject& ball = Ball("Ball", {0, 2});
  engine.AdvanceSeconds(3.0);  // falls, lands and comes to rest on the floor

  ASSERT_EQ(Rec(ball).collisions, std::vector<std::string>{"WallBottom"});
  EXPECT_EQ(Rec(floor).collisions, std::vector<std::string>{"Ball"});
  EXPECT_FALSE(Rec(ball).worldLockedDuringCallback);
  const Collision2D& hit = Rec(ball).details[0];
  EXPECT_EQ(hit.layer, scene->LayerIndex("Floor"));
  EXPECT_EQ(hit.rigidbody, nullptr);  // a static collider
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
  EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);                  // from the ball towards the floor
  // The ball's lowest point starts at 1.5 and the floor's top is at 0, so it lands at about sqrt(2
  // × 10 × 1.5) = 5.5 units per second. The velocity is that of the other object relative to this
  // one, hence upwards.
  EXPECT_GT(hit.relativeVelocity.y, 5.0f);                  // the floor comes up at the falling ball
  EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.05f);  // the transform follows the body
}

// Layers from 16 on are beyond the bits Box2D filters pairs with; they meet by the same matrix.
TEST_F(PhysicsTest, LayerMatrixDecidesWhoMeets) {
  struct Case {
    const char* layerA;
    const char* layerB;
    const char* ignored[2];  // the pair of layers that do not meet, if any
    const char* aMovesTo;    // A's layer from the second frame on, before they meet
    bool meet;
  };
  const Case cases[] = {
      {"Target", "Target", {"Target", "Target"}, nullptr, false},
      {"Target", "Target", {}, nullptr, true},
      {"Target", "Default", {"Target", "Target"}, nullptr, true},
      {"Default", "Default", {"Target", "Target"}, nullptr, true},
      {"Default", "Target", {"Target", "Target"}, "Target", false},
      {"Target", "Target", {"Target", "Target"}, "Default", true},
      {"Far", "Far", {"Far", "Far"}, nullptr, false},
      {"Far", "Target", {"Far", "Target"}, nullptr, false},
      {"Far", "Default", {"Far", "Target"}, nullptr, true},
      {"Default", "Target", {"Far", "Target"}, "Far", false},
  };
  // Default is 0, Target 1, L2 to L19 fill 2 to 19, and Far becomes 20, past the 16 category bits
  // of a Box2D filter.
  std::vector<std::string> layers{"Default", "Target"};
  for (int i = 2; i < 20; ++i) layers.push_back("L" + std::to_string(i));
  layers.push_back("Far");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layerA) + " vs " + c.layerB +
                 (c.ignored[0] ? std::string(", ") + c.ignored[0] + "/" + c.ignored[1] + " ignored" : "") +
                 (c.aMovesTo ? std::string(", A moves to ") + c.aMovesTo : ""));
    // A new scene for each case, so ignored pairs and recorded contacts do not leak into the next
    // one.
    auto s = std::make_unique<Scene>(engine, "matrix", 1);
    s->SetLayers(layers);
    scene = &engine.SetScene(std::move(s));
    world().SetGravity({0.0f, 0.0f});
    if (c.ignored[0])
      world().IgnoreLayerCollision(scene->LayerIndex(c.ignored[0]), scene->LayerIndex(c.ignored[1]));
    SceneObject& a = Ball("A", {-2, 0}, 0.5f, c.layerA);
    SceneObject& b = Ball("B", {2, 0}, 0.5f, c.layerB);
    // The surfaces are 3 apart and close at 8 units per second, so they meet after about 0.375 s:
    // later than the layer change after the first frame, and well within the second that follows.
    Body(a).SetVelocity({4, 0});
    Body(b).SetVelocity({-4, 0});
    // One frame runs with the old layer first, so the change has to reach a collider that is
    // already being simulated.
    engine.Advance(1);
    if (c.aMovesTo) a.layer = scene->LayerIndex(c.aMovesTo);
    engine.AdvanceSeconds(1.0);
    EXPECT_EQ(Rec(a).collisions.size(), c.meet ? 1u : 0u);
    // Unhindered, each ball travels about 4 units and they end up having swapped sides. After a
    // contact A stays on the left, whether they bounce or just stop.
    EXPECT_EQ(a.transform().Position().x > b.transform().Position().x,
              !c.meet);  // passed through or bounced back
  }
}

// A pair already overlapping is judged again when the matrix changes under it.
TEST_F(PhysicsTest, IgnoringALayerPairLetsBodiesAlreadyTouchingPassAndMeetingAgainStopsThem) {
  world().SetGravity({0.0f, 0.0f});
  SceneObject& a = Ball("A", {-0.6f, 0}, 0.5f, "Target");
  SceneObject& b = Ball("B", {0.6f, 0}, 0.5f, "Coin");
  Body(a).SetVelocity({1, 0});
  Body(b).SetVelocity({-1, 0});
  // The gap of 0.2 closes at 2 units per second in 0.1 s, about 6 of these 10 frames.
  engine.Advance(10);  // they touch and push apart
  ASSERT_EQ(Rec(a).collisions.size(), 1u);
  EXPECT_LT(a.transform().Position().x, b.transform().Position().x);
  Body(a).SetVelocity({3, 0});
  Body(b).SetVelocity({-3, 0});
  // 1 is Target and 3 is Coin. The balls are still close together here, so the change must also
  // reach a pair that Box2D may already be tracking.
  world().IgnoreLayerCollision(1, 3);
  engine.Advance(30);
  EXPECT_GT(a.transform().Position().x, b.transform().Position().x) << "passed through each other";
  Body(a).SetVelocity({-3, 0});
  Body(b).SetVelocity({3, 0});
  // By now they are clear of each other: from about 1 apart, 30 frames at a closing speed of 6
  // cover 3 units, which leaves them about 2 apart on swapped sides. The next touch is therefore a
  // new contact, the second one counted.
  world().IgnoreLayerCollision(1, 3, false);
  engine.Advance(30);
  EXPECT_EQ(Rec(a).collisions.size(), 2u);
  EXPECT_GT(a.transform().Position().x, b.transform().Position().x) << "stopped by each other again";
}

TEST_F(PhysicsTest, SceneFileSetsLayersGravityAndIgnoredPairs) {
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  // Recorder is a type of this test, so it has to be registered before the file can name it.
  registry.Add<Recorder>("Recorder");
  const auto doc = nlohmann::json::parse(R"({
    "name": "Field", "layers": ["Default", "Target", "Floor"],
    "settings": {"physics": {"gravity": [0, -40], "ignore": [["Target", "Target"]]}},
    "objects": [
      {"name": "WallBottom", "layer": "Floor", "position": [0, -1],
       "components": [{"type": "BoxCollider2D", "size": [20, 2], "friction": 0, "bounciness": 1}]},
      {"name": "Ball", "layer": "Target", "position": [0, 5],
       "components": [{"type": "RigidBody2D", "mass": 3, "gravityScale": 1.5},
                      {"type": "CircleCollider2D", "radius": 1, "bounciness": 1}, {"type": "Recorder"}]}
    ]})");
  // Reassigned so that world() reads the loaded scene and not the fixture's first one.
  scene = &engine.SetScene(SceneLoader::LoadJson(engine, doc, "field.json", 1, registry));
  PhysicsWorld& w = world();
  EXPECT_EQ(w.Gravity(), Vector2(0, -40));
  // The indices follow the file's own list: Target is 1 and ignores itself, Floor is 2 and still
  // meets Target.
  EXPECT_TRUE(w.GetIgnoreLayerCollision(1, 1));
  EXPECT_FALSE(w.GetIgnoreLayerCollision(1, 2));
  auto& body = *scene->Find("Ball")->GetComponent<RigidBody2D>();
  EXPECT_FLOAT_EQ(body.Mass(), 3.0f);
  engine.Advance(1);
  // One step of 1/60 s gives -40 × 1.5 / 60 = -1. The mass of 3 plays no part, as gravity
  // accelerates all masses alike.
  EXPECT_NEAR(body.Velocity().y, -40.0f * 1.5f / 60.0f, 1e-3f);
  engine.AdvanceSeconds(1.0);
  // The ball falls 4 units at 60 units per second squared and lands after about 0.37 s. With full
  // bounciness it would land again at about 1.1 s, just after this run ends, so a longer run would
  // count two.
  EXPECT_EQ(scene->Find("Ball")->GetComponent<Recorder>()->collisions.size(), 1u);
}

TEST_F(PhysicsTest, NumbersBox2DCannotTakeAreRefusedAtLoadNamingTheField) {
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  // 1e39 is a valid JSON number but exceeds the largest float, about 3.4e38. Others, such as a
  // radius of 1e20, would fit a float and must be refused all the same, as must negative drag and
  // friction.
  const struct {
    const char* object;  // members of the one object, its body and its circle
    const char* field;
  } cases[] = {
      {R"("position": [1e39, 0], "components": [{"type": "RigidBody2D"}])", "position"},
      {R"("rotation": 1e39, "components": [{"type": "RigidBody2D"}])", "rotation"},
      {R"("scale": [1e7, 1], "components": [{"type": "RigidBody2D"}])", "scale"},
      {R"("components": [{"type": "RigidBody2D", "mass": 1e39}])", "mass"},
      {R"("components": [{"type": "RigidBody2D", "linearDrag": -1}])", "linearDrag"},
      {R"("components": [{"type": "RigidBody2D", "angularDrag": 1e30}])", "angularDrag"},
      {R"("components": [{"type": "RigidBody2D", "gravityScale": 1e300}])", "gravityScale"},
      {R"("components": [{"type": "CircleCollider2D", "radius": 1e20}])", "radius"},
      {R"("components": [{"type": "BoxCollider2D", "size": [1, 1e20]}])", "size"},
      {R"("components": [{"type": "CircleCollider2D", "radius": 1, "offset": [1e39, 0]}])", "offset"},
      {R"("components": [{"type": "CircleCollider2D", "radius": 1, "material": {"friction": -2}}])",
       "material"},
  };
  for (const auto& c : cases) {
    const auto doc =
        nlohmann::json::parse(std::string(R"({"objects": [{"name": "Ball", )") + c.object + "}]}");
    try {
      SceneLoader::LoadJson(engine, doc, "field.json", 1, registry);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.object;
    } catch (const SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("field.json: object \"Ball\""), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
  }
  // Physics settings out of range are logged and left at their defaults.
  std::vector<std::string> logged;
  // The sink writes into a local vector by reference, so the old sink must be back before the test
  // returns. Only EXPECT checks stand in between, since a failing ASSERT would return early and
  // skip that.
  auto old = Log::SetSink([&](Log::Level, std::string_view line) { logged.emplace_back(line); });
  for (const char* physics : {R"({"gravity": [0, 1e39]})", R"({"velocityIterations": 1e12})"}) {
    const auto doc = nlohmann::json::parse(std::string(R"({"settings": {"physics": )") + physics + "}}");
    scene = &engine.SetScene(SceneLoader::LoadJson(engine, doc, "field.json", 1, registry));
    // The loaded scene has a world of its own, so this is the default gravity and not the
    // fixture's -10. The second settings object does not mention gravity at all.
    EXPECT_EQ(world().Gravity(), Vector2(0.0f, -9.81f)) << physics;
  }
  Log::SetSink(old);
  EXPECT_EQ(logged.size(), 2u);
}

TEST_F(PhysicsTest, TriggersReportTheOtherColliderToBothAndDoNotPush) {
  SceneObject& tank = Box("Tank", {0, 0}, {2, 1}, "Player", /*trigger=*/true);
  SceneObject& coin = Ball("Coin", {0, 3}, 0.25f, "Coin");
  engine.AdvanceSeconds(1.0);
  EXPECT_EQ(Rec(tank).triggers, std::vector<std::string>{"Coin"});
  EXPECT_EQ(Rec(coin).triggers, std::vector<std::string>{"Tank"});
  EXPECT_TRUE(Rec(tank).collisions.empty());
  // In one second the coin falls about 5 units from 3 to about -2; had the tank stopped it, it
  // would rest above 0.5.
  EXPECT_LT(coin.transform().Position().y, -1.0f);  // fell through the sensor
  EXPECT_FALSE(Rec(tank).worldLockedDuringCallback);
}

// A coin asleep on the floor and a tank that is put over it by its transform still meet.
TEST_F(PhysicsTest, MovingATriggerOntoASleepingBodyStillTouchesIt) {
  Box("WallBottom", {0, -1}, {40, 2}, "Floor");
  SceneObject& coinA = Ball("CoinA", {-5, 0.5f}, 0.25f, "Coin");
  SceneObject& coinB = Ball("CoinB", {5, 0.5f}, 0.25f, "Coin");
  SceneObject& tank = Box("Tank", {0, 0.5f}, {1, 1}, "Player", true);
  tank.AddComponent<RigidBody2D>().SetKinematic(true);  // after the collider: it moves onto the body
  SceneObject& sensor = Box("Sensor", {0, 3}, {1, 1}, "Player", true);  // static: no body of its own
  // The coins drop 0.25 onto the floor and lie still long enough for Box2D to put them to sleep.
  // The tank and the sensor are about 5 units away sideways, so nothing has touched a trigger yet.
  engine.AdvanceSeconds(2.0);
  // An assertion, because with a coin still awake the rest would not test what it is meant to.
  ASSERT_FALSE(Body(coinA).IsAwake());
  ASSERT_FALSE(Body(coinB).IsAwake());
  // Only the transforms are written; no velocity is set and nothing wakes the coins by hand. The
  // coins lie at a height of 0.25, inside the span from 0 to 1 that both boxes cover.
  tank.transform().localPosition = {-5, 0.5f};
  sensor.transform().localPosition = {5, 0.5f};
  engine.Advance(2);
  EXPECT_EQ(Rec(coinA).triggers, std::vector<std::string>{"Tank"});
  EXPECT_EQ(Rec(coinB).triggers, std::vector<std::string>{"Sensor"});
}

TEST_F(PhysicsTest, AContactWithAnObjectPooledEarlierInTheSameStepIsDropped) {
  SceneObject& floor = Box("WallBottom", {0, -1}, {20, 2}, "Floor");
  // Both balls start at the same height and mirror each other, which is what makes them land in
  // the same step.
  SceneObject& a = Ball("A", {-2, 1});
  SceneObject& b = Ball("B", {2, 1});
  // Both land in the same step; the first contact the floor hears sends the other ball to its pool.
  Rec(floor).onContact = [&](SceneObject& other) { (&other == &a ? b : a).SetActive(false); };
  engine.AdvanceSeconds(1.0);
  ASSERT_EQ(Rec(floor).collisions.size(), 1u);
  // Which contact comes first is left to Box2D, so the pooled ball is worked out from the name the
  // floor recorded.
  SceneObject& pooled = Rec(floor).collisions[0] == "A" ? b : a;
  EXPECT_TRUE(Rec(pooled).collisions.empty());
  EXPECT_FALSE(pooled.activeSelf());
}

TEST_F(PhysicsTest, AnInactiveObjectLeavesTheSimulationAndComesBackWhereItWasPut) {
  SceneObject& wall = Box("Wall", {0, 0}, {1, 10});
  SceneObject& ball = Ball("Ball", {0, 8});
  // Shows that the ray does hit the wall while it is active; without this the miss below would
  // prove nothing.
  ASSERT_TRUE(Physics2D::Raycast(*scene, {-5, 0}, {1, 0}, 10));
  wall.SetActive(false);
  EXPECT_FALSE(Physics2D::Raycast(*scene, {-5, 0}, {1, 0}, 10));
  // The ball falls about 20 units from 8, to about -12, well past the wall's lower end at -5.
  engine.AdvanceSeconds(2.0);
  EXPECT_LT(ball.transform().Position().y, -5.0f);  // fell through where the wall stood
  EXPECT_TRUE(Rec(ball).collisions.empty());

  // Pooled while away: moved, then activated; the body starts from the new place.
  ball.SetActive(false);
  ball.transform().localPosition = {3, 2};
  // Read after the move and compared exactly, because nothing may write to the transform while the
  // object is inactive.
  const float y = ball.transform().Position().y;
  engine.AdvanceSeconds(1.0);
  EXPECT_EQ(ball.transform().Position().y, y);  // no gravity while inactive
  ball.SetActive(true);
  // Both components are set, so no speed from the earlier fall counts. The ball's edge is at 2.5
  // and the wall's face at 0.5, so it arrives after about 0.33 s, having dropped only about half a
  // unit, still in front of the wall.
  Body(ball).SetVelocity({-6, 0});
  wall.SetActive(true);
  engine.AdvanceSeconds(1.0);
  EXPECT_EQ(Rec(ball).collisions, std::vector<std::string>{"Wall"});
  EXPECT_GT(ball.transform().Position().x, 0.5f);
}

TEST_F(PhysicsTest, NothingCollidesWithADisabledColliderOrAnUnsimulatedBody) {
  SceneObject& floor = Box("WallBottom", {0, -1}, {20, 2});
  SceneObject& a = Ball("A", {-2, 1});
  SceneObject& b = Ball("B", {2, 1});
  floor.GetComponent<BoxCollider2D>()->SetEnabled(false);
  Body(b).SetSimulated(false);
  engine.AdvanceSeconds(1.0);
  // A has fallen about 5 units to about -4 and is wholly below the floor, which reaches down to
  // -2. That is why enabling the floor again below catches B alone.
  EXPECT_LT(a.transform().Position().y, -2.0f);
  EXPECT_FLOAT_EQ(b.transform().Position().y, 1.0f);
  EXPECT_TRUE(Rec(floor).collisions.empty());
  floor.GetComponent<BoxCollider2D>()->SetEnabled(true);
  Body(b).SetSimulated(true);
  engine.AdvanceSeconds(1.0);
  EXPECT_EQ(Rec(floor).collisions, std::vector<std::string>{"B"});
}

TEST_F(PhysicsTest, KinematicBodiesKeepTheirVelocityAndFallOnceDynamic) {
  SceneObject& ball = Ball("Ball", {0, 0});
  RigidBody2D& body = Body(ball);
  body.SetKinematic(true);
  body.SetVelocity({3, 0});
  body.SetAngularVelocity(90);
  engine.AdvanceSeconds(1.0);
  EXPECT_NEAR(ball.transform().Position().x, 3.0f, 1e-3f);  // units per second
  EXPECT_NEAR(ball.transform().Position().y, 0.0f, 1e-5f);  // no gravity
  EXPECT_NEAR(ball.transform().Rotation(), 90.0f, 0.05f);   // degrees per second
  body.AddForce({0, 100}, ForceMode2D::Impulse);            // kinematic bodies ignore forces
  EXPECT_EQ(body.Velocity(), Vector2(3, 0));

  // The switch keeps the velocity: x still reads 3 half a second later, and y starts from 0, so
  // the -10 below comes from gravity alone.
  body.SetKinematic(false);
  EXPECT_EQ(body.BodyType(), RigidbodyType2D::Dynamic);
  body.SetGravityScale(2.0f);
  engine.AdvanceSeconds(0.5);
  EXPECT_NEAR(body.Velocity().y, -10.0f, 0.05f);  // 2 × 10 × 0.5
  EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, MassIsTheAuthoredOneWhateverTheColliderSize) {
  for (float radius : {0.25f, 3.0f}) {
    SceneObject& ball = Ball("Ball", {0, 0}, radius);
    RigidBody2D& body = Body(ball);
    body.SetGravityScale(0);
    body.SetMass(4.0f);
    // An impulse changes the speed by impulse / mass, here 20 / 4 = 5, and does so at once,
    // without a step. A mass taken from the shape's area would differ 144-fold between the two
    // radii.
    body.AddForce({0, 20}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.Velocity().y, 5.0f, 1e-4f) << "radius " << radius;
    // Scaling the object grows the shape, not the mass.
    ball.transform().localScale = {2, 2, 1};
    engine.Advance(1);
    EXPECT_FLOAT_EQ(body.Mass(), 4.0f);
    // Radius() still returns the authored value, without the object's scale.
    EXPECT_NEAR(ball.GetComponent<CircleCollider2D>()->Radius() * 2, radius * 2, 1e-6f);
    // The point lies 1.9 radii from the centre: inside the doubled circle, outside the original
    // one.
    EXPECT_TRUE(
        Physics2D::OverlapPoint(*scene, ball.transform().Position().xy() + Vector2(radius * 1.9f, 0)));
    scene->Destroy(&ball);
    engine.Advance(1);
  }
}

TEST_F(PhysicsTest, GrowingAShapeKeepsTheContactItAlreadyHas) {
  Box("WallBottom", {0, -1}, {20, 2}, "Floor");
  SceneObject& ball = Ball("Ball", {0, 0.6f});
  engine.AdvanceSeconds(1.0);
  ASSERT_EQ(Rec(ball).collisions.size(), 1u);
  // A wobble of the scale while resting is not a new landing.
  for (int i = 0; i < 10; ++i) {
    // The scale goes from 1.00 to 1.18 and the radius from 0.5 to 0.59, so the shape changes on
    // nearly every frame while it rests on the floor.
    ball.transform().localScale = {1.0f + 0.02f * i, 1.0f + 0.02f * i, 1};
    engine.Advance(1);
  }
  EXPECT_EQ(Rec(ball).collisions.size(), 1u);
}

TEST_F(PhysicsTest, ColliderOnAChildMovesWithTheParentsBody) {
  SceneObject& root = scene->CreateObject("Target");
  root.transform().localPosition = {0, 3};
  // The body and the recorder sit on the root and the collider on the child, so the contact has to
  // find its way up to the body's object.
  root.AddComponent<RigidBody2D>();
  root.AddComponent<Recorder>();
  SceneObject& sprite = scene->CreateObject("Sprite", &root);
  sprite.transform().localScale = {4, 4, 1};
  sprite.AddComponent<CircleCollider2D>();  // radius 0.5 × 4
  Box("WallBottom", {0, -1}, {20, 2}, "Floor");
  engine.AdvanceSeconds(2.0);
  EXPECT_EQ(Rec(root).collisions, std::vector<std::string>{"WallBottom"});  // the body's object hears it too
  // The circle's radius is 2 in the world, so the root comes to rest 2 above the floor's top at 0.
  EXPECT_NEAR(root.transform().Position().y, 2.0f, 0.05f);
}

TEST_F(PhysicsTest, RaycastReturnsTheFirstHitOnTheMask) {
  Box("Near", {2, 0}, {1, 1}, "Coin");
  Box("Far", {5, 0}, {1, 1}, "Target");
  Box("Trigger", {1, 0}, {0.5f, 0.5f}, "Target", true);
  struct Case {
    LayerMask mask;
    float distance;
    const char* expect;  // nullptr: no hit
    // Serves as both the hit point and the distance, because the rays start at 0 and run along x.
    // The faces met first are Trigger at 0.75, Near at 1.5 and Far at 4.5.
    float x;
  };
  const LayerMask target = LayerMask::GetMask(*scene, {"Target"});
  const LayerMask coinAndTarget = LayerMask::GetMask(*scene, {"Coin", "Target"});
  const Case cases[] = {
      {coinAndTarget, 10, "Trigger", 0.75f}, {LayerMask::GetMask(*scene, {"Coin"}), 10, "Near", 1.5f},
      {target, 10, "Trigger", 0.75f},        {LayerMask::GetMask(*scene, {"Floor"}), 10, nullptr, 0},
      {coinAndTarget, 0.5f, nullptr, 0},  // too short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect ? c.expect : "none");
    const RaycastHit2D hit = Physics2D::Raycast(*scene, {0, 0}, {1, 0}, c.distance, c.mask);
    // Must stop the test on a mismatch, since object() is dereferenced below for an expected hit.
    ASSERT_EQ(static_cast<bool>(hit), c.expect != nullptr);
    if (!c.expect) continue;
    EXPECT_EQ(hit.object()->name(), c.expect);
    EXPECT_NEAR(hit.point.x, c.x, 1e-4f);
    EXPECT_NEAR(hit.distance, c.x, 1e-4f);
  }
  // Trigger is on the Target layer too, so with triggers left out the same mask reaches Far behind
  // it.
  world().SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::Raycast(*scene, {0, 0}, {1, 0}, 10, target).object()->name(), "Far");
  // Short casts (a bullet's look-ahead) and long ones answer alike.
  for (float length : {0.15f, 0.5f, 10.0f}) {
    SCOPED_TRACE(length);
    const RaycastHit2D near = Physics2D::Raycast(*scene, {1.3f, 0}, {1, 0}, length, LayerMask::Everything());
    // Near's face at 1.5 is 0.2 from the start at 1.3: a cast of 0.15 falls short, 0.5 and 10
    // reach it.
    ASSERT_EQ(static_cast<bool>(near), length > 0.2f);
    if (near) {
      EXPECT_EQ(near.object()->name(), "Near");
      EXPECT_NEAR(near.distance, 0.2f, 1e-4f);
      EXPECT_NEAR(near.point.x, 1.5f, 1e-4f);
      EXPECT_NEAR(near.normal.x, -1.0f, 1e-4f);
    }
    // Starting inside a collider hits it where the ray starts.
    const RaycastHit2D inside = Physics2D::Raycast(*scene, {5.2f, 0.1f}, {0, 1}, length, target);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.object()->name(), "Far");
    EXPECT_EQ(inside.distance, 0.0f);
    EXPECT_EQ(inside.point, Vector2(5.2f, 0.1f));
  }
  // From inside the trigger: seen through while triggers are left out of queries, hit once they count.
  EXPECT_EQ(Physics2D::Raycast(*scene, {1.1f, 0}, {1, 0}, 0.5f).object()->name(), "Near");
  world().SetQueriesHitTriggers(true);
  const RaycastHit2D inTrigger = Physics2D::Raycast(*scene, {1.1f, 0}, {1, 0}, 0.5f);
  ASSERT_TRUE(inTrigger);
  EXPECT_EQ(inTrigger.object()->name(), "Trigger");
  EXPECT_EQ(inTrigger.distance, 0.0f);
  EXPECT_EQ(LayerMask::NameToLayer(*scene, "Coin"), 3);
  // A name the scene does not have adds no bit to the mask, so only Coin's remains.
  EXPECT_EQ(LayerMask::GetMask(*scene, {"Coin", "Nope"}).value, 1u << 3);
}

TEST_F(PhysicsTest, FixedStepsFollowScaledTimeWithACatchUpCap) {
  Ball("Ball", {0, 0});
  const auto steps = [&] { return world().StepCount(); };
  engine.Advance(10);
  EXPECT_EQ(steps(), 10);
  engine.SetTimeScale(0.0f);
  engine.Advance(10);
  EXPECT_EQ(steps(), 10);  // paused
  engine.SetTimeScale(0.5f);
  engine.Advance(10);
  // Ten frames at half speed make 5 steps, added to the 10 from before the pause.
  EXPECT_EQ(steps(), 15);
  engine.SetTimeScale(1.0f);
  world().SetMaxStepsPerFrame(3);
  engine.Frame(0.3);  // a hitch of 18 steps
  // This is 15 + 3: the cap lets 3 of the hitch's steps run. That the hitch itself is worth 18 is
  // a coincidence.
  EXPECT_EQ(steps(), 18);
  engine.Advance(1);
  EXPECT_EQ(steps(), 19);  // the rest was dropped, not carried into a burst
}

TEST_F(PhysicsTest, DestroyingObjectsAndTheSceneLeavesNothingBehind) {
  SceneObject& root = scene->CreateObject("Root");
  root.AddComponent<RigidBody2D>();
  SceneObject& child = scene->CreateObject("Child", &root);
  child.AddComponent<CircleCollider2D>();
  Box("Floor", {0, -3}, {5, 1});
  engine.Advance(2);
  // One body for Root, whose child's collider adds none, and one for the static box, which counts
  // although it has no RigidBody2D.
  EXPECT_EQ(world().BodyCount(), 2u);
  scene->Destroy(&root);
  engine.Advance(1);
  EXPECT_EQ(world().BodyCount(), 1u);
  // An inactive object with a body torn down with its scene.
  SceneObject& pooled = Ball("Pooled", {0, 0});
  pooled.SetActive(false);
  // Replaces the scene while the pooled ball is still inactive. The fixture's scene pointer is not
  // updated, so neither it nor the references above may be used from here on. Nothing is checked
  // afterwards; the frames just have to run.
  engine.SetScene(std::make_unique<Scene>(engine, "next", 1));
  engine.Advance(2);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(PhysicsSettingsTest, AnUnknownLayerOrABadValueIsReportedAndTheRestStillApplies) {
  Engine engine({.seed = 1, .headless = true});
  // The scene is named like a file so that the test can look for that name in the log line.
  auto s = std::make_unique<Scene>(engine, "field.json", 1);
  s->SetLayers({"Default", "Target", "Coin"});
  Scene& scene = engine.SetScene(std::move(s));
  std::vector<std::string> lines;
  auto previous = Log::SetSink([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
  PhysicsWorld& w = PhysicsWorld::Of(scene);
  w.Configure(
      nlohmann::json::parse(R"({"gravity": [0, -30], "ignore": [["Target", "Coins"], ["Coin", "Coin"]]})"));
  // The second call has a gravity of the wrong type, and the -30 set by the first has to survive
  // it.
  w.Configure(nlohmann::json::parse(R"({"gravity": "down"})"));
  // Put back before the first ASSERT, which could return while the sink still wrote into the local
  // vector.
  Log::SetSink(previous);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Coins"), std::string::npos);
  EXPECT_NE(lines[0].find("field.json"), std::string::npos);
  EXPECT_NE(lines[1].find("physics settings"), std::string::npos);
  EXPECT_EQ(w.Gravity(), Vector2(0, -30));
  // The good pair applies although the one listed before it failed, and the misspelt "Coins" is
  // not taken for Coin.
  EXPECT_TRUE(w.GetIgnoreLayerCollision(2, 2));
  EXPECT_FALSE(w.GetIgnoreLayerCollision(1, 2));
}

}  // namespace
}  // namespace engine
