/*
 * Ties a collider component to a Box2D fixture while it is enabled. AddToWorld picks the body,
 * asks CurrentPlacement where the shape sits on it and has the subclass's CreateFixture build the
 * fixture; RemoveFromWorld undoes this. A non-null fixture_ means the collider is in the world.
 * Outside the world the setters only store their values, which the next AddToWorld picks up.
 */
#include <box2d/box2d.h>

#include <cmath>

#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/Collider2D.h>
#include <engine/physics/PhysicsWorld.h>
#include <engine/physics/RigidBody2D.h>

namespace engine {

Collider2D::~Collider2D() {
  RemoveFromWorld();
}

void Collider2D::Deserialize(const Fields& f) {
  f.Get("offset", offset_, -kMaxPhysicsValue, kMaxPhysicsValue);
  f.Get("isTrigger", isTrigger_);
  f.Get("friction", material_.friction, 0.0f, kMaxPhysicsValue);
  f.Get("bounciness", material_.bounciness, 0.0f, kMaxPhysicsValue);
  f.Get("material", "friction", material_.friction, 0.0f, kMaxPhysicsValue);
  f.Get("material", "bounciness", material_.bounciness, 0.0f, kMaxPhysicsValue);
}

void Collider2D::OnEnable() {
  AddToWorld();
}

void Collider2D::OnDisable() {
  RemoveFromWorld();
}

void Collider2D::OnDestroy() {
  RemoveFromWorld();
}

Collider2D::Placement Collider2D::CurrentPlacement() const {
  Placement at;
  const Vector3 s = transform().LossyScale();
  at.scale = {s.x, s.y};
  // On the body's own object, or with a static body of its own, the body already carries position
  // and rotation, so only the scaled offset remains and the angle stays 0.
  if (!rigidbody_ || &rigidbody_->object() == &object()) {
    at.center = {offset_.x * s.x, offset_.y * s.y};
    return at;
  }
  // On a child of the body's object: relative to the body, in its unrotated frame.
  const Transform& bodyT = rigidbody_->transform();
  const Vector3 world = transform().TransformPoint(Vector3(offset_.x, offset_.y, 0.0f));
  const Vector3 origin = bodyT.Position();
  const float bodyRot = bodyT.Rotation() * Mathf::kDeg2Rad;
  const float dx = world.x - origin.x, dy = world.y - origin.y;
  const float c = std::cos(-bodyRot), sn = std::sin(-bodyRot);
  // Turns the world-space difference back by the body's rotation. For a body at (10, 0) turned 90
  // degrees, a world point (10, 2) gives dx 0, dy 2 and a centre of (2, 0).
  at.center = {dx * c - dy * sn, dx * sn + dy * c};
  at.angle = transform().Rotation() * Mathf::kDeg2Rad - bodyRot;
  return at;
}

void Collider2D::AddToWorld() {
  if (fixture_ || Destroyed() || !IsActiveAndEnabled()) return;
  world_ = &PhysicsWorld::Of(scene());
  rigidbody_ = nullptr;
  // Starts at the collider's own object and climbs, so the nearest RigidBody2D wins.
  for (SceneObject* o = &object(); o && !rigidbody_; o = o->Parent())
    rigidbody_ = o->GetComponent<RigidBody2D>();
  b2Body* body = nullptr;
  if (rigidbody_) {
    body = rigidbody_->EnsureBody();
  } else {
    const Vector3 p = transform().Position();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = transform().Rotation() * Mathf::kDeg2Rad;
    ownBody_ = world_->World().CreateBody(&def);
    syncedPosition_ = p;
    syncedRotation_ = transform().Rotation();
    body = ownBody_;
  }
  if (!body) return;
  const Placement at = CurrentPlacement();
  builtScale_ = at.scale;
  b2FixtureDef def;
  def.friction = material_.friction;
  def.restitution = material_.bounciness;
  def.density = 1.0f;
  def.isSensor = isTrigger_;
  // Lets code that is handed a fixture get back to its collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  filterLayer_ = object().layer;
  def.filter = world_->FilterFor(filterLayer_);
  fixture_ = CreateFixture(*body, at, def);
  world_->AddCollider(*this);
  // The new fixture's density changes the body's mass, so this has to follow CreateFixture.
  if (rigidbody_) rigidbody_->UpdateMass();
}

void Collider2D::RemoveFromWorld() {
  if (!fixture_) return;
  world_->RemoveCollider(*this);
  // Destroying the body destroys its fixture too, so here the pointer is only cleared; a shared
  // body must stay and loses just this fixture.
  if (ownBody_) {
    world_->World().DestroyBody(ownBody_);
    ownBody_ = nullptr;
    fixture_ = nullptr;
  } else {
    b2Body* body = fixture_->GetBody();
    body->DestroyFixture(fixture_);
    fixture_ = nullptr;
    if (rigidbody_) rigidbody_->UpdateMass();
  }
  rigidbody_ = nullptr;
  ++generation_;
}

// Does the bookkeeping of RemoveFromWorld without touching Box2D, since a destroyed body takes its
// fixtures with it and fixture_ may no longer be used.
void Collider2D::Detach() {
  if (!fixture_) return;
  world_->RemoveCollider(*this);
  fixture_ = nullptr;
  rigidbody_ = nullptr;
  ++generation_;
}

void Collider2D::Rebuild() {
  if (!fixture_) return;
  const Placement at = CurrentPlacement();
  builtScale_ = at.scale;
  Reshape(*fixture_, at);
  // Refresh the broad-phase bounds; contacts go on.
  b2Body* body = fixture_->GetBody();
  body->SetTransform(body->GetPosition(), body->GetAngle());
  if (rigidbody_) rigidbody_->UpdateMass();
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  Rebuild();
}

void Collider2D::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::SetMaterial(PhysicsMaterial2D material) {
  material_ = material;
  if (!fixture_) return;
  fixture_->SetFriction(material.friction);
  fixture_->SetRestitution(material.bounciness);
  // Contacts already touching keep the mix they started with; refresh them.
  for (b2ContactEdge* e = fixture_->GetBody()->GetContactList(); e; e = e->next) {
    e->contact->ResetFriction();
    e->contact->ResetRestitution();
  }
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  return fixture_ && fixture_->TestPoint(b2Vec2(point.x, point.y));
}

}  // namespace engine
