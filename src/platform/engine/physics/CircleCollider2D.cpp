/*
 * Builds the Box2D circle for a round collider and updates it in place when the radius, offset or
 * scale changes.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include <engine/core/Fields.h>
#include <engine/physics/CircleCollider2D.h>
#include <engine/physics/PhysicsWorld.h>

namespace engine {

void CircleCollider2D::Deserialize(const Fields& f) {
  Collider2D::Deserialize(f);
  f.Get("radius", radius_, kMinPhysicsSize, kMaxShapeSize);
}

void CircleCollider2D::SetRadius(float radius) {
  if (radius <= 0.0f) return;
  radius_ = radius;
  Rebuild();
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, const Placement& at, b2FixtureDef& def) {
  b2CircleShape shape;
  shape.m_p.Set(at.center.x, at.center.y);
  // A circle can't stretch unevenly, so the larger absolute scale wins: radius 0.5 at scale (2,
  // -3) becomes 1.5. Reshape must use the same formula.
  shape.m_radius = radius_ * std::max(std::fabs(at.scale.x), std::fabs(at.scale.y));
  def.shape = &shape;
  return body.CreateFixture(&def);
}

void CircleCollider2D::Reshape(b2Fixture& fixture, const Placement& at) {
  auto* shape = static_cast<b2CircleShape*>(fixture.GetShape());
  shape->m_p.Set(at.center.x, at.center.y);
  shape->m_radius = radius_ * std::max(std::fabs(at.scale.x), std::fabs(at.scale.y));
}

}  // namespace engine
