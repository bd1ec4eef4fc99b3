// The cost of the physics layer alone with a full field: 15 bouncing balls, 20 coins on the floor, the
// walls, and 100 short ray casts (the bullets' look-ahead) per frame.
//
//   bench_physics_bench   PhysicsFrame: one frame's fixed step with its contact deliveries and the casts
//                         RaycastOnly:  the 100 casts alone
//                         BallsAgainstBare/N: N balls (that pass through each other, as the game's do)
//                           bouncing on the floor, one fixed step of the game's physics against one
//                           step of a bare Box2D world holding copies of the same bodies, interleaved
//                           in one run; medians of each and their ratio

#include <benchmark/benchmark.h>

#include <memory>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/BoxCollider2D.h>
#include <engine/physics/CircleCollider2D.h>
#include <engine/physics/Collision2D.h>
#include <engine/physics/Physics2D.h>
#include <engine/physics/PhysicsWorld.h>
#include <engine/physics/RigidBody2D.h>

#include "support/BareWorld.h"
#include "support/Interleave.h"

namespace {

using namespace engine;

// Bounces its ball back up on every landing, as the game's balls do.
struct Bouncer : Component {
  float speed = 30.0f;
  void OnCollisionEnter2D(const Collision2D& c) override {
    if (c.layer != 3) return;
    auto* body = object().GetComponent<RigidBody2D>();
    body->SetVelocity({body->Velocity().x, speed});
  }
};

struct Field {
  Engine engine{{.seed = 1, .headless = true}};
  Scene* scene = nullptr;
  LayerMask mask;

  explicit Field(int balls = 15, float size = 2.0f) {
    auto s = std::make_unique<Scene>(engine, "bench", 1);
    s->SetLayers({"Default", "Target", "Coin", "Floor", "Wall", "Ceiling"});
    scene = &engine.SetScene(std::move(s));
    PhysicsWorld& w = PhysicsWorld::Of(*scene);
    w.SetGravity({0, -40});
    w.IgnoreLayerCollision(1, 1);
    w.IgnoreLayerCollision(1, 2);
    w.IgnoreLayerCollision(2, 2);
    Wall("WallBottom", 3, {0, -6}, {40, 4});
    Wall("WallLeft", 4, {-7.2f, 0}, {2, 80});
    Wall("WallRight", 4, {7.2f, 0}, {2, 80});
    Wall("WallTop", 5, {0, 17}, {40, 2});
    for (int i = 0; i < balls; ++i) {
      SceneObject& o = scene->CreateObject("Target");
      o.layer = 1;
      o.transform().localPosition = {-5.0f + 0.7f * (i % 15), 2.0f + (i % 5) * 2.0f + 0.013f * (i / 15)};
      auto& body = o.AddComponent<RigidBody2D>();
      body.SetMass(10);
      body.SetGravityScale(1.5f);
      body.SetVelocity({i % 2 ? 4.0f : -4.0f, 0});
      SceneObject& ball = scene->CreateObject("Ball", &o);
      ball.layer = 1;
      ball.transform().localScale = {size + (i % 4), size + (i % 4), 1};
      auto& circle = ball.AddComponent<CircleCollider2D>();
      circle.SetMaterial({0.0f, 1.0f});
      o.AddComponent<Bouncer>().speed = 28.0f + 4.0f * (i % 4);
    }
    for (int i = 0; i < 20; ++i) {
      SceneObject& o = scene->CreateObject("Coin");
      o.layer = 2;
      o.transform().localPosition = {-6.0f + 0.6f * i, -3.5f};
      o.AddComponent<RigidBody2D>().SetMass(4);
      o.AddComponent<CircleCollider2D>().SetRadius(0.35f);
    }
    mask = LayerMask::GetMask(*scene, {"Target", "Ceiling"});
    engine.Advance(120);  // settle: coins at rest, balls bouncing
  }
  void Wall(const char* name, int layer, Vector2 at, Vector2 size) {
    SceneObject& o = scene->CreateObject(name);
    o.layer = layer;
    o.transform().localPosition = at;
    o.AddComponent<BoxCollider2D>().SetSize(size);
  }
  int Casts() {
    int hits = 0;
    for (int i = 0; i < 100; ++i) {
      const Vector2 origin{-6.0f + 0.12f * i, -3.0f + 0.19f * i};
      hits += Physics2D::Raycast(*scene, origin, {0, 1}, 0.5f, mask) ? 1 : 0;
    }
    return hits;
  }
};

void PhysicsFrame(benchmark::State& state) {
  Field f;
  PhysicsWorld& w = PhysicsWorld::Of(*f.scene);
  for (auto _ : state) {
    w.Simulate(1.0f / 60.0f);
    benchmark::DoNotOptimize(f.Casts());
  }
}
BENCHMARK(PhysicsFrame);

void RaycastOnly(benchmark::State& state) {
  Field f;
  for (auto _ : state) benchmark::DoNotOptimize(f.Casts());
}
BENCHMARK(RaycastOnly);

void BallsAgainstBare(benchmark::State& state) {
  Field f(static_cast<int>(state.range(0)), 0.5f);
  PhysicsWorld& w = PhysicsWorld::Of(*f.scene);
  if (!LayersFitBox2dBits(w)) {
    state.SkipWithError("layers beyond Box2D's 16 bits");
    return;
  }
  std::unique_ptr<b2World> bare = CopyWorld(w);
  Interleave(
      state, [&w] { w.Simulate(1.0f / 60.0f); }, [&bare] { bare->Step(1.0f / 60.0f, 8, 3); });
  state.counters["balls"] = static_cast<double>(state.range(0));
  state.counters["contacts"] = static_cast<double>(w.World().GetContactCount());
  state.counters["bare_contacts"] = static_cast<double>(bare->GetContactCount());
}
BENCHMARK(BallsAgainstBare)->Arg(1000)->Arg(2000)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
