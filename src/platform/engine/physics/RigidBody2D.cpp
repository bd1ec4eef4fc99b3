/*
 * Keeps one Box2D body in step with a component's fields and transform. EnsureBody makes the body
 * on first need from the fields as they stand, and DestroyBody takes it away; setters store the
 * field and pass it on when there is a body. This class and PhysicsWorld share the synced position
 * and rotation: code that writes both transform and body records them, so that the next step does
 * not mistake the write for an outside move. Angles are degrees here and radians in Box2D.
 */
#include <box2d/box2d.h>

#include <string>

#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/Collider2D.h>
#include <engine/physics/PhysicsWorld.h>
#include <engine/physics/RigidBody2D.h>

namespace engine {

namespace {
b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}
}  // namespace

RigidBody2D::~RigidBody2D() {
  DestroyBody();
}

// Fills the fields alone. EnsureBody hands them to Box2D, so they have to be read before the body
// is made.
void RigidBody2D::Deserialize(const Fields& f) {
  if (f.Has("bodyType")) {
    std::string type;
    f.Get("bodyType", type);
    if (type == "Dynamic")
      bodyType_ = RigidbodyType2D::Dynamic;
    else if (type == "Kinematic")
      bodyType_ = RigidbodyType2D::Kinematic;
    else if (type == "Static")
      bodyType_ = RigidbodyType2D::Static;
    else
      f.Fail("bodyType", "expected \"Dynamic\", \"Kinematic\" or \"Static\"");
  }
  f.Get("mass", mass_, kMinPhysicsSize, kMaxPhysicsValue);
  f.Get("gravityScale", gravityScale_, -kMaxPhysicsValue, kMaxPhysicsValue);
  f.Get("linearDrag", linearDrag_, 0.0f, kMaxPhysicsValue);
  f.Get("angularDrag", angularDrag_, 0.0f, kMaxPhysicsValue);
  f.Get("freezeRotation", freezeRotation_);
  f.Get("simulated", simulated_);
  f.Get("bullet", bullet_);
}

void RigidBody2D::Awake() {
  EnsureBody();
}

void RigidBody2D::OnEnable() {
  ApplyEnabled();
}

void RigidBody2D::OnDisable() {
  ApplyEnabled();
}

void RigidBody2D::OnDestroy() {
  DestroyBody();
}

bool RigidBody2D::InSimulation() const {
  return simulated_ && IsActiveAndEnabled();
}

// Can be called repeatedly: it returns the existing body, or null for a destroyed component that
// has none. Setters that run before Awake thus still find a body to work on.
b2Body* RigidBody2D::EnsureBody() {
  if (body_ || Destroyed()) return body_;
  world_ = &PhysicsWorld::Of(scene());
  const Vector3 p = transform().Position();
  b2BodyDef def;
  def.type = ToBox2D(bodyType_);
  def.position.Set(p.x, p.y);
  def.angle = transform().Rotation() * Mathf::kDeg2Rad;
  def.gravityScale = gravityScale_;
  def.linearDamping = linearDrag_;
  def.angularDamping = angularDrag_;
  def.fixedRotation = freezeRotation_;
  def.bullet = bullet_;
  def.enabled = InSimulation();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->World().CreateBody(&def);
  syncedPosition_ = p;
  syncedRotation_ = transform().Rotation();
  world_->AddBody(*this);
  UpdateMass();
  return body_;
}

void RigidBody2D::DestroyBody() {
  // A PhysicsWorld that went first has already set body_ to null, so world_ is not touched then.
  if (!body_) return;
  // Colliders still on the body lose their fixtures with it.
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
    if (auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer)) c->Detach();
  world_->RemoveBody(*this);
  world_->World().DestroyBody(body_);
  body_ = nullptr;
}

void RigidBody2D::ApplyEnabled() {
  if (!EnsureBody()) return;
  const bool on = InSimulation();
  if (on == body_->IsEnabled()) return;
  if (on) {
    // Enter the world where the object stands now (pooled objects are moved while inactive).
    const Vector3 p = transform().Position();
    const float r = transform().Rotation();
    // Before SetEnabled, which puts the fixtures into the broad phase where the body is at that
    // moment. TakeTransforms passes over disabled bodies, so this one may be far behind its
    // transform.
    body_->SetTransform(b2Vec2(p.x, p.y), r * Mathf::kDeg2Rad);
    syncedPosition_ = p;
    syncedRotation_ = r;
  }
  body_->SetEnabled(on);
}

void RigidBody2D::UpdateMass() {
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  if (md.mass > 0.0f) {
    // Scales the inertia with the mass: fixtures that add up to mass 4 and inertia 2, under a
    // mass_ of 2, give an inertia of 1.
    md.I *= mass_ / md.mass;
  } else {
    // Without mass from fixtures there is no inertia either, and torque does not turn the body.
    md.I = 0.0f;
  }
  md.mass = mass_;
  body_->SetMassData(&md);
}

void RigidBody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!EnsureBody()) return;
  body_->SetType(ToBox2D(type));
  // SetType has Box2D recompute the mass from the fixtures, so mass_ must be put back.
  UpdateMass();
}

void RigidBody2D::SetKinematic(bool kinematic) {
  // Turning it off gives a dynamic body, even if it was static before.
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vector2 RigidBody2D::Velocity() const {
  if (!body_) return {};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void RigidBody2D::SetVelocity(Vector2 v) {
  if (EnsureBody()) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float RigidBody2D::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::kRad2Deg : 0.0f;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
  if (EnsureBody()) body_->SetAngularVelocity(degreesPerSecond * Mathf::kDeg2Rad);
}

void RigidBody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void RigidBody2D::SetMass(float mass) {
  if (mass <= 0.0f) return;
  mass_ = mass;
  UpdateMass();
}

void RigidBody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);
  // SetFixedRotation recomputes the mass as well.
  UpdateMass();
}

void RigidBody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  ApplyEnabled();
}

void RigidBody2D::SetLinearDrag(float drag) {
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void RigidBody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

// An impulse changes the velocity at once, a force acts through the next step: on mass 2, an
// impulse of 4 adds 2, a force of 4 over 0.02 adds 0.04. Both wake the body.
void RigidBody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!EnsureBody() || bodyType_ != RigidbodyType2D::Dynamic) return;
  const b2Vec2 f(force.x, force.y);
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(f, true);
  else
    body_->ApplyForceToCenter(f, true);
}

void RigidBody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!EnsureBody() || bodyType_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

// The body's place, which can lag behind a transform moved since the last step.
Vector2 RigidBody2D::Position() const {
  if (!body_) return transform().Position().xy();
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float RigidBody2D::Rotation() const {
  return body_ ? body_->GetAngle() * Mathf::kRad2Deg : transform().Rotation();
}

void RigidBody2D::SetPosition(Vector2 position) {
  Vector3 p = transform().Position();
  p.x = position.x;
  p.y = position.y;
  transform().SetPosition(p);
  if (!EnsureBody()) return;
  // Keeps the body's angle, so a rotation set on the transform meanwhile still counts as a move at
  // the next step.
  body_->SetTransform(b2Vec2(position.x, position.y), body_->GetAngle());
  body_->SetAwake(true);
  syncedPosition_ = transform().Position();
}

void RigidBody2D::SetRotation(float degrees) {
  transform().SetRotation(degrees);
  if (!EnsureBody()) return;
  body_->SetTransform(body_->GetPosition(), degrees * Mathf::kDeg2Rad);
  syncedRotation_ = transform().Rotation();
}

bool RigidBody2D::IsAwake() const {
  return body_ && body_->IsAwake();
}

void RigidBody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

}  // namespace engine
