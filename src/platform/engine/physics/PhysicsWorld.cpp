/*
 * Steps a scene's Box2D world in fixed steps and keeps it in line with the scene's transforms and
 * layers. Physics turns frame time into calls of Simulate. The Listener fills pending_ during the
 * step and Deliver empties it afterwards, so the components' contact handlers run outside Box2D's
 * step. Bodies and colliders enter and leave through the Add and Remove methods, which keep each
 * one's worldIndex_ equal to its place in the vector. The layer matrix collides_ is kept symmetric
 * and mirrored into the fixtures' filter bits.
 */
#include <box2d/box2d.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/JsonTypes.h>
#include <engine/core/Log.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/Collider2D.h>
#include <engine/physics/Collision2D.h>
#include <engine/physics/PhysicsWorld.h>
#include <engine/physics/RigidBody2D.h>

namespace engine {

namespace {
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
Vector2 ToVector(b2Vec2 v) {
  return {v.x, v.y};
}
}  // namespace

// Box2D calls these inside its step; they only read and record.
class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
 public:
  explicit Listener(PhysicsWorld& world) : world_(world) {}

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    return a && b && world_.ShouldCollide(*a, *b);
  }

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    Pending p;
    p.a = a;
    p.b = b;
    // The generations let Deliver tell whether a collider has left the world and come back since.
    p.genA = a->Generation();
    p.genB = b->Generation();
    p.trigger = fa->IsSensor() || fb->IsSensor();
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    if (!p.trigger && contact->GetManifold()->pointCount > 0) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      const int n = contact->GetManifold()->pointCount;
      b2Vec2 point = wm.points[0];
      // Two shapes meeting along an edge give two points, and their midpoint stands for the
      // contact: (0, 0) and (2, 0) give (1, 0).
      if (n > 1) point = 0.5f * (wm.points[0] + wm.points[1]);
      p.point = ToVector(point);
      p.normal = ToVector(wm.normal);
      // Taken now because the solver changes the velocities later in the step; at the contact
      // point they include the bodies' spin.
      p.velA = ToVector(ba->GetLinearVelocityFromWorldPoint(point));
      p.velB = ToVector(bb->GetLinearVelocityFromWorldPoint(point));
    } else {
      // Sensors have no manifold, so the point is halfway between the centres of the two bounds
      // and the normal stays zero.
      p.point = ToVector(0.5f * (fa->GetAABB(0).GetCenter() + fb->GetAABB(0).GetCenter()));
      p.velA = ToVector(ba->GetLinearVelocity());
      p.velB = ToVector(bb->GetLinearVelocity());
    }
    world_.pending_.push_back(std::move(p));
  }

 private:
  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)) {
  // Each layer starts out colliding with all 32; this must come before Configure, which clears
  // bits for the ignored pairs.
  collides_.fill(0xFFFFFFFFu);
  world_->SetContactListener(listener_.get());
  bodies_.reserve(256);
  colliders_.reserve(256);
  pending_.reserve(128);
  delivering_.reserve(128);
  const auto& settings = scene.Settings();
  if (settings.is_object() && settings.contains("physics")) Configure(settings["physics"]);
  scene.engine().AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
  scene_.engine().RemoveSystem(this);
  // Whatever still refers to the world must not reach it any more.
  for (auto* c : colliders_) {
    c->fixture_ = nullptr;
    c->ownBody_ = nullptr;
    c->rigidbody_ = nullptr;
    c->worldIndex_ = -1;
  }
  // The b2World frees its bodies by itself, so the pointers are just cleared. A rigid body
  // destroyed later finds body_ null and leaves the world alone.
  for (auto* b : bodies_) {
    b->body_ = nullptr;
    b->world_ = nullptr;
    b->worldIndex_ = -1;
  }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  return scene.Extension<PhysicsWorld>();
}

// Settings take effect in the order read. An exception ends the reading and is logged: what came
// before it stays applied, the rest keeps its current value. An unknown layer name skips just its
// own pair.
void PhysicsWorld::Configure(const nlohmann::json& physics) {
  if (!physics.is_object()) {
    Log::Errorf("{}: physics settings must be an object", scene_.name());
    return;
  }
  try {
    if (physics.contains("gravity")) {
      const auto& g = physics["gravity"];
      const Vector2 gravity = g.get<Vector2>();
      if (std::fabs(gravity.x) > kMaxPhysicsValue || std::fabs(gravity.y) > kMaxPhysicsValue)
        throw nlohmann::json::other_error::create(501, "gravity beyond 1e6", nullptr);
      SetGravity(gravity);
    }
    if (physics.contains("ignore")) {
      for (const auto& pair : physics["ignore"]) {
        const int a = scene_.LayerIndex(pair.at(0).get<std::string>());
        const int b = scene_.LayerIndex(pair.at(1).get<std::string>());
        if (a < 0 || b < 0) {
          Log::Errorf("{}: physics ignore names an unknown layer in {}", scene_.name(), pair.dump());
          continue;
        }
        IgnoreLayerCollision(a, b, true);
      }
    }
    // Counts of work per frame: whole numbers in a range that cannot stall a frame.
    auto count = [&](const char* key, int current) {
      if (!physics.contains(key)) return current;
      const auto& v = physics[key];
      if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > 100)
        throw nlohmann::json::other_error::create(
            501, std::string(key) + " must be a whole number from 1 to 100", nullptr);
      return v.get<int>();
    };
    SetMaxStepsPerFrame(count("maxStepsPerFrame", maxStepsPerFrame_));
    velocityIterations_ = count("velocityIterations", velocityIterations_);
    positionIterations_ = count("positionIterations", positionIterations_);
    queriesHitTriggers_ = physics.value("queriesHitTriggers", queriesHitTriggers_);
  } catch (const nlohmann::json::exception& e) {
    Log::Errorf("{}: physics settings: {}", scene_.name(), e.what());
  }
}

Vector2 PhysicsWorld::Gravity() const {
  return ToVector(world_->GetGravity());
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
  world_->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  const int a = Index(layerA), b = Index(layerB);
  if (ignore) {
    // Both rows change so that either layer gives the same answer: ignoring 3 and 5 clears bit 5
    // of row 3 and bit 3 of row 5.
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  }
  // Pairs already touching are judged again at the next step.
  for (auto* c : colliders_)
    if (c->fixture_ && (c->object().layer == a || c->object().layer == b)) {
      c->filterLayer_ = c->object().layer;
      c->fixture_->SetFilterData(FilterFor(c->filterLayer_));
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return (collides_[Index(layerA)] & (1u << Index(layerB))) == 0;
}

bool PhysicsWorld::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
  const int la = Index(a.object().layer), lb = Index(b.object().layer);
  return (collides_[la] & (1u << lb)) != 0;
}

b2Filter PhysicsWorld::FilterFor(int layer) const {
  b2Filter filter;
  const int i = Index(layer);
  if (i >= 16) return filter;  // judged by ShouldCollide
  // With layers 3 and 5 ignoring each other, layer 3 gets category 0x0008 and mask 0xFFDF. Box2D's
  // default filter wants each side's mask to hold the other's category.
  filter.categoryBits = static_cast<std::uint16_t>(1u << i);
  filter.maskBits = static_cast<std::uint16_t>(collides_[i] & 0xFFFFu);
  return filter;
}

void PhysicsWorld::SyncFilter(Collider2D& c) {
  // One collider on layer 16 or above switches the whole world to the matrix lookup, since the
  // bits cannot express its pairs.
  if (Index(c.object().layer) >= 16 && !layerCallback_) {
    layerCallback_ = true;
    world_->SetContactFilter(listener_.get());
  }
  if (c.object().layer == c.filterLayer_) return;
  // The object moved to another layer: pairs it meets from now on are judged by the new one, those
  // already touching go on (set in place; Box2D's setter would judge them again).
  c.filterLayer_ = c.object().layer;
  const_cast<b2Filter&>(c.fixture_->GetFilterData()) = FilterFor(c.filterLayer_);
}

std::size_t PhysicsWorld::BodyCount() const {
  return static_cast<std::size_t>(world_->GetBodyCount());
}

void PhysicsWorld::AddBody(RigidBody2D& body) {
  body.worldIndex_ = static_cast<std::int32_t>(bodies_.size());
  bodies_.push_back(&body);
}

// The last body takes the freed place, so nothing shifts: removing B from A, B, C, D leaves A, D,
// C. A second call finds the index at -1 and does nothing.
void PhysicsWorld::RemoveBody(RigidBody2D& body) {
  const std::int32_t i = body.worldIndex_;
  if (i < 0 || static_cast<std::size_t>(i) >= bodies_.size() || bodies_[i] != &body) return;
  bodies_[i] = bodies_.back();
  bodies_[i]->worldIndex_ = i;
  bodies_.pop_back();
  // Comes last: when the body is itself the last one, the swap above has just written i into it.
  body.worldIndex_ = -1;
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
  collider.worldIndex_ = static_cast<std::int32_t>(colliders_.size());
  colliders_.push_back(&collider);
  // A collider on a high layer needs the contact filter in place before the next step.
  SyncFilter(collider);
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
  const std::int32_t i = collider.worldIndex_;
  if (i < 0 || static_cast<std::size_t>(i) >= colliders_.size() || colliders_[i] != &collider) return;
  colliders_[i] = colliders_.back();
  colliders_[i]->worldIndex_ = i;
  colliders_.pop_back();
  collider.worldIndex_ = -1;
}

void PhysicsWorld::Physics(Engine& engine) {
  if (engine.scene() != &scene_) return;
  const Time& t = engine.time();
  const double step = t.fixedDeltaTime;
  if (step <= 0.0) return;
  // With steps of 0.02, a frame of 0.05 runs two and carries 0.01 over to the next.
  accumulator_ += t.deltaTime;
  int n = 0;
  // The tolerance keeps a frame of exactly one step from waiting a frame on rounding.
  while (accumulator_ + 1e-7 >= step && n < maxStepsPerFrame_) {
    Simulate(static_cast<float>(step));
    accumulator_ -= step;
    ++n;
  }
  // A whole step left over means the cap was reached, and all the time left is dropped: 0.21 with
  // five steps of 0.02 loses 0.11. A negative rest comes from the tolerance and goes back to zero.
  if (accumulator_ >= step || accumulator_ < 0.0) accumulator_ = 0.0;
}

// Transforms are written before delivery so that handlers find the objects where the step left
// them. Delivery comes last because bodies cannot be created or destroyed while Box2D is stepping.
void PhysicsWorld::Simulate(float seconds) {
  TakeTransforms();
  world_->Step(seconds, velocityIterations_, positionIterations_);
  ++steps_;
  WriteTransforms();
  Deliver();
}

void PhysicsWorld::TakeTransforms() {
  for (auto* rb : bodies_) {
    b2Body* body = rb->body_;
    if (!body || !body->IsEnabled()) continue;
    const Transform& t = rb->transform();
    const Vector3 p = t.Position();
    const float r = t.Rotation();
    // An exact comparison works since the synced values are what the transform itself returned at
    // the last sync; a difference is a move made outside.
    if (p.x != rb->syncedPosition_.x || p.y != rb->syncedPosition_.y || r != rb->syncedRotation_) {
      body->SetTransform(b2Vec2(p.x, p.y), r * Mathf::kDeg2Rad);
      // A body put somewhere must meet what rests there (two sleeping bodies never touch).
      body->SetAwake(true);
      rb->syncedPosition_ = p;
      rb->syncedRotation_ = r;
    }
  }
  for (auto* c : colliders_) {
    SyncFilter(*c);
    const Vector3 s = c->transform().LossyScale();
    if (s.x != c->builtScale_.x || s.y != c->builtScale_.y) c->Rebuild();
    if (!c->ownBody_) continue;
    const Transform& t = c->transform();
    const Vector3 p = t.Position();
    const float r = t.Rotation();
    if (p.x != c->syncedPosition_.x || p.y != c->syncedPosition_.y || r != c->syncedRotation_) {
      c->ownBody_->SetTransform(b2Vec2(p.x, p.y), r * Mathf::kDeg2Rad);
      c->syncedPosition_ = p;
      c->syncedRotation_ = r;
      // After SetTransform, which moves the fixture's bounds, so the query covers the new place.
      WakeAround(*c->fixture_);
    }
  }
}

namespace {
class WakeQuery : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    fixture->GetBody()->SetAwake(true);
    return true;
  }
};
}  // namespace

void PhysicsWorld::WakeAround(b2Fixture& fixture) {
  // A static collider that moves wakes the sleeping bodies it now overlaps, or they would never meet.
  WakeQuery query;
  world_->QueryAABB(&query, fixture.GetAABB(0));
}

void PhysicsWorld::WriteTransforms() {
  for (auto* rb : bodies_) {
    b2Body* body = rb->body_;
    if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody || !body->IsAwake()) continue;
    Transform& t = rb->transform();
    const b2Vec2 bp = body->GetPosition();
    // Starts from the transform's own position to keep its z, which Box2D does not know.
    Vector3 p = t.Position();
    p.x = bp.x;
    p.y = bp.y;
    t.SetPosition(p);
    if (!body->IsFixedRotation()) t.SetRotation(body->GetAngle() * Mathf::kRad2Deg);
    // Read back from the transform rather than the body: a value rounded on the way must not look
    // like a move to TakeTransforms.
    rb->syncedPosition_ = t.Position();
    rb->syncedRotation_ = t.Rotation();
  }
}

namespace {
bool StillInWorld(Collider2D* c, std::uint32_t generation) {
  return c && c->InWorld() && c->Generation() == generation && c->IsActiveAndEnabled();
}

// The components of the collider's object, and of its body's object when that is another one.
template <typename Valid, typename Call>
void ForReceivers(Collider2D& c, const Valid& valid, const Call& call) {
  SceneObject* objects[2] = {&c.object(), nullptr};
  if (RigidBody2D* rb = c.AttachedRigidbody(); rb && &rb->object() != &c.object()) objects[1] = &rb->object();
  for (SceneObject* o : objects) {
    if (!o) continue;
    const auto& comps = o->Components();
    // Indexed, with the size read anew each time, because a handler may add components and move
    // the vector's storage. valid runs before each call since the one before may have taken a
    // collider out of the world.
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (!valid(nullptr)) return;
      Component* comp = comps[i].get();
      if (comp->IsActiveAndEnabled()) call(comp);
    }
  }
}
}  // namespace

void PhysicsWorld::Deliver() {
  if (pending_.empty()) return;
  // delivering_ was cleared at the end of the last run, so pending_ comes out empty for the next
  // step and both vectors keep their storage.
  delivering_.swap(pending_);
  for (Pending& p : delivering_) {
    Collider2D* a = p.a.Get();
    Collider2D* b = p.b.Get();
    auto valid = [&](Component*) -> bool { return StillInWorld(a, p.genA) && StillInWorld(b, p.genB); };
    if (!valid(nullptr)) continue;
    if (p.trigger) {
      ForReceivers(*a, valid, [&](Component* c) { c->OnTriggerEnter2D(*b); });
      // The handlers of a may have deactivated either object.
      if (!valid(nullptr)) continue;
      ForReceivers(*b, valid, [&](Component* c) { c->OnTriggerEnter2D(*a); });
      continue;
    }
    // Velocity and normal are given from the receiver's side. With velA (3, 0) and velB (-1, 0), a
    // is told (-4, 0) and a normal towards b; b is told (4, 0) and the reverse normal.
    Collision2D forA{b,       a,        &b->object(),   b->AttachedRigidbody(), b->object().layer,
                     p.point, p.normal, p.velB - p.velA};
    ForReceivers(*a, valid, [&](Component* c) { c->OnCollisionEnter2D(forA); });
    if (!valid(nullptr)) continue;
    Collision2D forB{a,       b,         &a->object(),   a->AttachedRigidbody(), a->object().layer,
                     p.point, -p.normal, p.velA - p.velB};
    ForReceivers(*b, valid, [&](Component* c) { c->OnCollisionEnter2D(forB); });
  }
  delivering_.clear();
}

}  // namespace engine
