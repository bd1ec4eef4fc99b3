/*
 * Finds what a ray or a point meets in a scene's Box2D world and turns the fixtures found back
 * into colliders; a scene without a PhysicsWorld gives an empty answer. Raycast takes one of two
 * paths by length: a short ray makes a single tree query that tests for the origin and casts
 * together, a longer one first asks FixtureAt about the origin and then runs Box2D's own ray cast.
 * The callbacks share one filter, Accepts, and hold their result until the query returns.
 */
#include <box2d/box2d.h>

#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/Collider2D.h>
#include <engine/physics/Physics2D.h>
#include <engine/physics/PhysicsWorld.h>
#include <engine/physics/RigidBody2D.h>

namespace engine {

SceneObject* RaycastHit2D::object() const {
  return collider ? &collider->object() : nullptr;
}

RigidBody2D* RaycastHit2D::rigidbody() const {
  return collider ? collider->AttachedRigidbody() : nullptr;
}

namespace {
// The fixture's user data holds the address of its collider as an integer; zero comes back as
// null, which Accepts turns away.
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool Accepts(b2Fixture* f, LayerMask mask, bool hitTriggers) {
  Collider2D* c = ColliderOf(f);
  return c && (hitTriggers || !f->IsSensor()) && mask.Contains(c->object().layer);
}

// Box2D reports fixtures in no order of distance, so each accepted hit replaces the one before;
// returning its fraction clips the ray, and the hit left at the end is the nearest.
class ClosestRay : public b2RayCastCallback {
 public:
  ClosestRay(LayerMask mask, bool hitTriggers) : mask_(mask), hitTriggers_(hitTriggers) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    if (!Accepts(fixture, mask_, hitTriggers_)) return -1.0f;  // not there: go on unclipped
    hit = fixture;
    this->point = point;
    this->normal = normal;
    this->fraction = fraction;
    return fraction;  // only closer ones from now on
  }
  b2Fixture* hit = nullptr;
  b2Vec2 point{0.0f, 0.0f}, normal{0.0f, 0.0f};
  float fraction = 1.0f;

 private:
  LayerMask mask_;
  bool hitTriggers_;
};

class PointQuery : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 p, LayerMask mask, bool hitTriggers) : p_(p), mask_(mask), hitTriggers_(hitTriggers) {}
  bool ReportFixture(b2Fixture* fixture) override {
    if (!Accepts(fixture, mask_, hitTriggers_) || !fixture->TestPoint(p_)) return true;
    hit = fixture;  // the first in the tree's order, the same from run to run
    return false;
  }
  b2Fixture* hit = nullptr;

 private:
  b2Vec2 p_;
  LayerMask mask_;
  bool hitTriggers_;
};

// A short ray (a bullet's look-ahead) in one pass over the tree: the colliders whose bounds touch the
// segment's box, each tested for holding the origin, then cast against.
class ShortRay : public b2QueryCallback {
 public:
  ShortRay(b2Vec2 from, b2Vec2 to, LayerMask mask, bool hitTriggers)
      : from_(from), to_(to), mask_(mask), hitTriggers_(hitTriggers) {}
  bool ReportFixture(b2Fixture* fixture) override {
    if (!Accepts(fixture, mask_, hitTriggers_)) return true;
    // Box2D's shape casts do not report a shape the ray starts in, so the origin is tested apart.
    // Finding one ends the query, and Raycast lets it win over a hit already recorded.
    if (fixture->TestPoint(from_)) {
      inside = fixture;
      return false;
    }
    b2RayCastInput input;
    input.p1 = from_;
    input.p2 = to_;
    // Each cast is cut at the nearest hit so far: after one at 0.5, a fixture met at 0.7 no longer
    // counts.
    input.maxFraction = fraction;
    b2RayCastOutput output;
    if (fixture->RayCast(&output, input, 0) && output.fraction < fraction) {
      hit = fixture;
      fraction = output.fraction;
      normal = output.normal;
    }
    return true;
  }
  b2Fixture* inside = nullptr;
  b2Fixture* hit = nullptr;
  float fraction = 1.0f;
  b2Vec2 normal{0.0f, 0.0f};

 private:
  b2Vec2 from_, to_;
  LayerMask mask_;
  bool hitTriggers_;
};

// Rays up to this long are cast in one pass over the colliders near them.
constexpr float kShortRay = 4.0f;

b2Fixture* FixtureAt(PhysicsWorld& world, b2Vec2 p, LayerMask mask) {
  PointQuery query(p, mask, world.QueriesHitTriggers());
  b2AABB box;
  box.lowerBound = p - b2Vec2(0.001f, 0.001f);
  box.upperBound = p + b2Vec2(0.001f, 0.001f);
  world.World().QueryAABB(&query, box);
  return query.hit;
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Scene& scene, Vector2 origin, Vector2 direction, float distance,
                                LayerMask layerMask) {
  RaycastHit2D result;
  PhysicsWorld* world = scene.FindExtension<PhysicsWorld>();
  if (!world || distance < 0.0f) return result;
  const b2Vec2 from(origin.x, origin.y);
  const Vector2 dir = direction.Normalized();
  const b2Vec2 to(origin.x + dir.x * distance, origin.y + dir.y * distance);
  auto hitInside = [&](b2Fixture* inside) {
    // The fraction and distance keep their default of 0; with no surface crossed, the normal
    // points back along the ray.
    result.collider = ColliderOf(inside);
    result.point = origin;
    result.normal = -dir;
    return result;
  };
  if (distance <= kShortRay) {
    ShortRay ray(from, to, layerMask, world->QueriesHitTriggers());
    b2AABB box;
    // The margin gives the box some thickness when the ray runs along an axis.
    box.lowerBound = b2Min(from, to) - b2Vec2(0.001f, 0.001f);
    box.upperBound = b2Max(from, to) + b2Vec2(0.001f, 0.001f);
    world->World().QueryAABB(&ray, box);
    if (ray.inside) return hitInside(ray.inside);
    // A ray without length or direction can hit nothing but what contains its origin, which was
    // settled above.
    if (!ray.hit || distance == 0.0f || (dir.x == 0.0f && dir.y == 0.0f)) return result;
    const b2Vec2 point = from + ray.fraction * (to - from);
    result.collider = ColliderOf(ray.hit);
    result.point = {point.x, point.y};
    result.normal = {ray.normal.x, ray.normal.y};
    result.fraction = ray.fraction;
    // A ray of 4 units that hits at fraction 0.25 has gone 1 unit.
    result.distance = ray.fraction * distance;
    return result;
  }
  // A ray that starts inside a collider hits it where it starts (a fast bullet ends a frame inside a ball).
  if (b2Fixture* inside = FixtureAt(*world, from, layerMask)) return hitInside(inside);
  // Box2D's RayCast needs two distinct end points; a zero direction would make them equal.
  if (dir.x == 0.0f && dir.y == 0.0f) return result;
  ClosestRay ray(layerMask, world->QueriesHitTriggers());
  world->World().RayCast(&ray, from, to);
  if (!ray.hit) return result;
  result.collider = ColliderOf(ray.hit);
  result.point = {ray.point.x, ray.point.y};
  result.normal = {ray.normal.x, ray.normal.y};
  result.fraction = ray.fraction;
  result.distance = ray.fraction * distance;
  return result;
}

Collider2D* Physics2D::OverlapPoint(Scene& scene, Vector2 point, LayerMask layerMask) {
  PhysicsWorld* world = scene.FindExtension<PhysicsWorld>();
  if (!world) return nullptr;
  b2Fixture* f = FixtureAt(*world, b2Vec2(point.x, point.y), layerMask);
  return f ? ColliderOf(f) : nullptr;
}

}  // namespace engine
