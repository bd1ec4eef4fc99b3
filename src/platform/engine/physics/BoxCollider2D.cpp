/*
 * Builds the Box2D polygon for a rectangular collider, with SetBox giving creation and later
 * resizing the same geometry.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include <engine/core/Fields.h>
#include <engine/physics/BoxCollider2D.h>
#include <engine/physics/PhysicsWorld.h>

namespace engine {

namespace {
// SetAsBox takes half extents, and fabs keeps them positive under a mirrored scale: size (2, 1) at
// scale (-3, 1) gives 3 and 0.5.
void SetBox(b2PolygonShape& shape, Vector2 size, const Collider2D::Placement& at) {
  // Box2D needs a little extent; a flat box still keeps its skin.
  const float hx = std::max(std::fabs(size.x * at.scale.x) * 0.5f, 0.01f);
  const float hy = std::max(std::fabs(size.y * at.scale.y) * 0.5f, 0.01f);
  shape.SetAsBox(hx, hy, b2Vec2(at.center.x, at.center.y), at.angle);
}
}  // namespace

void BoxCollider2D::Deserialize(const Fields& f) {
  Collider2D::Deserialize(f);
  f.Get("size", size_, kMinPhysicsSize, kMaxShapeSize);
}

void BoxCollider2D::SetSize(Vector2 size) {
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  size_ = size;
  Rebuild();
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, const Placement& at, b2FixtureDef& def) {
  // A local shape is enough, because Box2D clones it into the fixture.
  b2PolygonShape shape;
  SetBox(shape, size_, at);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

void BoxCollider2D::Reshape(b2Fixture& fixture, const Placement& at) {
  // The cast holds because CreateFixture gives this fixture a polygon.
  SetBox(*static_cast<b2PolygonShape*>(fixture.GetShape()), size_, at);
}

}  // namespace engine
