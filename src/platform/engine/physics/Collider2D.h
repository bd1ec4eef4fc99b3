#pragma once

#include <cstdint>

#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>
#include <engine/physics/PhysicsMaterial2D.h>

class b2Fixture;
class b2Body;
struct b2FixtureDef;

namespace engine {

class RigidBody2D;
class PhysicsWorld;

// A shape in the physics world. It belongs to the RigidBody2D on its own object or the nearest
// parent; without one it stands still (a static collider). A disabled collider, or one on an inactive
// object, takes part in nothing.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  void Deserialize(const Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Vector2 Offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  const PhysicsMaterial2D& Material() const { return material_; }
  void SetMaterial(PhysicsMaterial2D material);

  RigidBody2D* AttachedRigidbody() const { return rigidbody_; }
  // Whether the collider takes part in the simulation right now.
  bool InWorld() const { return fixture_ != nullptr; }
  // Counts how often the collider left the world; a contact recorded before a change is stale.
  std::uint32_t Generation() const { return generation_; }
  // World point test (the shape as it stands in the world now).
  bool OverlapPoint(Vector2 point) const;

 public:
  // Where the shape sits on its body: `center` relative to the body in the body's unrotated frame,
  // turned by `angle` (radians), scaled by `scale` (the object's scale in the world).
  struct Placement {
    Vector2 center{};
    float angle = 0.0f;
    Vector2 scale{1.0f, 1.0f};
  };

 protected:
  // Adds the shape to `body` with the settings of `def` (material, trigger, this collider).
  virtual b2Fixture* CreateFixture(b2Body& body, const Placement& at, b2FixtureDef& def) = 0;
  // Changes the shape of a fixture made by CreateFixture in place, so its contacts go on.
  virtual void Reshape(b2Fixture& fixture, const Placement& at) = 0;
  // Takes over a change of size or offset.
  void Rebuild();

 private:
  friend class PhysicsWorld;
  friend class RigidBody2D;
  void AddToWorld();
  void RemoveFromWorld();
  void Detach();  // the body went away under the collider
  Placement CurrentPlacement() const;
  Vector3 syncedPosition_{};
  float syncedRotation_ = 0.0f;
  PhysicsWorld* world_ = nullptr;
  RigidBody2D* rigidbody_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body of a collider without a RigidBody2D
  b2Fixture* fixture_ = nullptr;
  Vector2 offset_{};
  Vector2 builtScale_{};
  PhysicsMaterial2D material_{};
  bool isTrigger_ = false;
  std::uint32_t generation_ = 0;
  std::int32_t worldIndex_ = -1;
  int filterLayer_ = 0;  // the layer the fixture's collision bits were made for
};

}  // namespace engine
