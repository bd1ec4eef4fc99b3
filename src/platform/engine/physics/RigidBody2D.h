#pragma once

#include <cstdint>

#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A body of the physics world. The object's transform follows the body after every physics step;
// moving the transform from game code places the body there before the next step.
// Velocity is in units per second, angular velocity in degrees per second (counter-clockwise).
// Authored: "bodyType" ("Dynamic", "Kinematic", "Static"), "mass", "gravityScale", "linearDrag",
// "angularDrag", "freezeRotation", "simulated", "bullet" (continuous collision against moving bodies).
class RigidBody2D : public Component {
 public:
  ~RigidBody2D() override;

  void Deserialize(const Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  RigidbodyType2D BodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool IsKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // Kinematic when true, dynamic when false.
  void SetKinematic(bool kinematic);

  Vector2 Velocity() const;
  void SetVelocity(Vector2 v);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // The body's mass, whatever the size of its colliders (a dynamic body only).
  float Mass() const { return mass_; }
  void SetMass(float mass);
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  // A body that is not simulated keeps its colliders out of every contact and query.
  bool Simulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  float LinearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // Force: applied over the next step (units of mass × units / s²); Impulse: changes the velocity at
  // once by impulse ÷ mass. Torque impulses change the spin by impulse ÷ inertia (radians per second).
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  Vector2 Position() const;  // the body's world position (that of its object after the last step)
  float Rotation() const;    // degrees
  // Moves body and object at once, keeping the velocity.
  void SetPosition(Vector2 position);
  void SetRotation(float degrees);
  bool IsAwake() const;
  void WakeUp();
  // Whether the body takes part in the simulation right now (active, enabled and simulated).
  bool InSimulation() const;

  b2Body* Body() const { return body_; }

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  b2Body* EnsureBody();
  void ApplyEnabled();
  void UpdateMass();
  void DestroyBody();

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  bool bullet_ = false;
  std::int32_t worldIndex_ = -1;
  Vector3 syncedPosition_{};
  float syncedRotation_ = 0.0f;
};

}  // namespace engine
