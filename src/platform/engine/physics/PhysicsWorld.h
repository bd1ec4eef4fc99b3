#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/Lifetime.h>
#include <engine/core/System.h>
#include <engine/core/Vector2.h>
#include <engine/physics/LayerMask.h>

class b2World;
class b2Body;
class b2Fixture;
struct b2Filter;

namespace engine {

class Scene;
class Collider2D;

// The bound of authored physics numbers (masses, drags, positions, offsets) and of shape sizes: far
// beyond any play field, well inside what Box2D computes with in single precision.
inline constexpr float kMaxPhysicsValue = 1e6f;
inline constexpr float kMaxShapeSize = 1e5f;
// The least mass, radius or side: zero or less has no body to simulate.
inline constexpr float kMinPhysicsSize = 1e-6f;
class RigidBody2D;

// The physics of one scene: a Box2D world stepped in the frame's physics phase in fixed steps of
// scaled time. Contacts that begin during a step are collected and handed to both objects'
// components after it (OnCollisionEnter2D / OnTriggerEnter2D); a contact whose collider has left the
// world by then (its object deactivated or pooled meanwhile) is dropped.
//
// Authored in the scene file's "settings":
//   "physics": { "gravity": [0, -9.81], "ignore": [["Target", "Target"], ...],
//                "maxStepsPerFrame": 5, "velocityIterations": 8, "positionIterations": 3,
//                "queriesHitTriggers": true }
class PhysicsWorld : public Extension, public System {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Scene& scene);

  // Reads a "physics" settings object (see above); unknown layer names are reported by name.
  void Configure(const nlohmann::json& physics);

  Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // The layers that collide with `layer`.
  LayerMask CollisionMask(int layer) const { return LayerMask{collides_[Index(layer)]}; }
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
  int MaxStepsPerFrame() const { return maxStepsPerFrame_; }
  void SetMaxStepsPerFrame(int steps) { maxStepsPerFrame_ = steps < 1 ? 1 : steps; }

  // System: fixed steps of the frame's scaled time (at most MaxStepsPerFrame; the rest is dropped so
  // a slow frame never snowballs).
  int Order() const override { return -100; }
  void Physics(Engine& engine) override;

  // One step of `seconds`: moved transforms are taken over, the world steps, transforms follow the
  // bodies, then the contacts that began are delivered.
  void Simulate(float seconds);

  std::int64_t StepCount() const { return steps_; }
  std::size_t BodyCount() const;
  b2World& World() { return *world_; }
  Scene& scene() const { return scene_; }

 private:
  friend class RigidBody2D;
  friend class Collider2D;
  friend struct Physics2D;
  class Listener;
  struct Pending {
    Weak<Collider2D> a, b;
    std::uint32_t genA = 0, genB = 0;
    Vector2 point{}, normal{};  // normal from a to b
    Vector2 velA{}, velB{};
    bool trigger = false;
  };
  static int Index(int layer) { return layer < 0 || layer >= 32 ? 0 : layer; }
  bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;
  // The layer matrix as Box2D's own category and mask bits, which it checks for every pair the broad
  // phase finds without calling out; a layer beyond its 16 bits puts the matrix lookup in its place.
  b2Filter FilterFor(int layer) const;
  void SyncFilter(Collider2D& collider);
  void TakeTransforms();
  void WriteTransforms();
  void WakeAround(b2Fixture& fixture);
  void Deliver();
  void AddBody(RigidBody2D& body);
  void RemoveBody(RigidBody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);

  Scene& scene_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::array<std::uint32_t, 32> collides_{};
  std::vector<RigidBody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Pending> pending_;
  std::vector<Pending> delivering_;
  double accumulator_ = 0.0;
  std::int64_t steps_ = 0;
  int maxStepsPerFrame_ = 5;
  int velocityIterations_ = 8;
  int positionIterations_ = 3;
  bool queriesHitTriggers_ = true;
  bool layerCallback_ = false;  // some collider is on a layer beyond Box2D's bits
};

}  // namespace engine
