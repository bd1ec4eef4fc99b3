/*
 * Rebuilds the bodies and fixtures of a game world in a fresh b2World, turning each fixture's
 * layer into Box2D filter bits. Both public functions walk Box2D's linked lists and get the layer
 * through LayerOf. CopyWorld shifts by that layer unchecked, so call LayersFitBox2dBits first and
 * copy only when it returns true.
 */
#include "support/BareWorld.h"

#include <engine/core/SceneObject.h>
#include <engine/physics/Collider2D.h>
#include <engine/physics/PhysicsWorld.h>

namespace {
// A fixture whose user data is null counts as layer 0.
int LayerOf(b2Fixture& f) {
  const auto* c = reinterpret_cast<const engine::Collider2D*>(f.GetUserData().pointer);
  return c ? c->object().layer : 0;
}
}  // namespace

bool LayersFitBox2dBits(engine::PhysicsWorld& world) {
  for (b2Body* b = world.World().GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (LayerOf(*f) < 0 || LayerOf(*f) >= 16) return false;
  return true;
}

std::unique_ptr<b2World> CopyWorld(engine::PhysicsWorld& world) {
  b2World& from = world.World();
  auto to = std::make_unique<b2World>(from.GetGravity());
  for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.awake = b->IsAwake();
    def.enabled = b->IsEnabled();
    b2Body* copy = to->CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      // CreateFixture clones the shape, so the two worlds share no geometry.
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      const int layer = LayerOf(*f);
      // Layer 3 gives 1 << 3 = 8; from layer 16 on the cast would leave 0, a category that meets
      // nothing.
      fd.filter.categoryBits = static_cast<std::uint16_t>(1u << layer);
      fd.filter.maskBits = static_cast<std::uint16_t>(world.CollisionMask(layer).value & 0xFFFFu);
      copy->CreateFixture(&fd);
    }
  }
  return to;
}
