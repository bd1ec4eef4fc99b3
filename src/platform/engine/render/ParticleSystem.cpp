/*
 * Simulates and draws short-lived sprites held in one flat vector. Each frame Update picks the
 * scaled or unscaled clock and hands the step to Simulate, which ages, retires and moves the
 * living particles, then emits new ones from the rate. Draw derives size and alpha from each
 * particle's age. Both ways of emitting end in the overload that takes a point, where the cap is
 * applied. Retiring reorders the vector, so an index or pointer to a particle must not be kept
 * from one step to the next.
 */
#include <algorithm>
#include <cmath>

#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/SceneObject.h>
#include <engine/core/Time.h>
#include <engine/core/Transform.h>
#include <engine/render/DrawContext.h>
#include <engine/render/ParticleSystem.h>
#include <engine/render/RenderWorld.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/SpriteRenderer.h>

namespace engine {

float ParticleSystem::Random01() {
  // Its own generator: effects must not shift the game's seeded random sequence.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is just below 1 and never rounds up
  // to it.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Reserve() {
  // A negative limit would turn into a huge number in the casts to size_t, here and in Emit.
  maxParticles = std::max(0, maxParticles);
  if (particles_.capacity() < static_cast<std::size_t>(maxParticles))
    particles_.reserve(static_cast<std::size_t>(maxParticles));
}

void ParticleSystem::Emit(int count) {
  const Vector3 p = transform().Position();
  for (int i = 0; i < count; ++i) {
    // Half the box goes to either side of the object: a width of 4 gives offsets from -2 to 2.
    const Vector3 at{p.x + RandomRange(emitBox.x * 0.5f), p.y + RandomRange(emitBox.y * 0.5f), p.z};
    Emit(1, at, startColor);
  }
}

void ParticleSystem::Emit(int count, Vector3 position, Color color) {
  // maxParticles is public and may have been raised since the last call, so the capacity is
  // checked again.
  Reserve();
  for (int i = 0; i < count && particles_.size() < static_cast<std::size_t>(maxParticles); ++i) {
    Particle q;
    q.position = position;
    const float angle = (directionAngle + RandomRange(spreadAngle * 0.5f)) * Mathf::kDeg2Rad;
    const float speed = std::max(0.0f, startSpeed + RandomRange(speedRandom));
    q.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    q.color = color;
    // The floor keeps lifetime above zero, because Draw divides by it.
    q.lifetime = std::max(0.01f, startLifetime + RandomRange(lifetimeRandom));
    q.size = std::max(0.0f, startSize + RandomRange(sizeRandom));
    q.rotation = Random01() * 360.0f;
    q.spin = RandomRange(startSpin);
    particles_.push_back(q);
  }
}

void ParticleSystem::Play() {
  playing_ = true;
  Reserve();
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitAccumulator_ = 0.0f;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& q = particles_[i];
    q.age += dt;
    if (q.age >= q.lifetime) {
      // Order among particles does not matter: swap the last one in.
      q = particles_.back();
      // The index stays put: the slot now holds a particle that has not been aged in this step.
      particles_.pop_back();
      continue;
    }
    q.velocity.y -= gravity * dt;
    // Without the clamp a long step would reverse the motion: drag 5 with dt 0.25 gives a factor
    // of -0.25, which becomes 0.
    if (drag > 0.0f) q.velocity *= std::max(0.0f, 1.0f - drag * dt);
    q.position.x += q.velocity.x * dt;
    q.position.y += q.velocity.y * dt;
    q.rotation += q.spin * dt;
    ++i;
  }
  if (playing_ && rateOverTime > 0.0f) {
    // The fraction carries over: 10 per second at 0.0625 s adds 0.625, so the first step emits
    // none and the second reaches 1.25, emits one and keeps 0.25.
    emitAccumulator_ += rateOverTime * dt;
    const int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    Emit(n);
  }
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime ? time().unscaledDeltaTime : time().deltaTime);
}

void ParticleSystem::Draw(DrawContext& context) {
  const Sprite* info = context.Atlas().Find(sprite);
  const float widthPerHeight = info && info->size.y > 0.0f ? info->size.x / info->size.y : 1.0f;
  for (const Particle& q : particles_) {
    const float t = q.age / q.lifetime;
    const float size = q.size * Mathf::LerpUnclamped(1.0f, sizeOverLifetimeEnd, t);
    Color c = q.color;
    c.a *= Mathf::LerpUnclamped(1.0f, alphaOverLifetimeEnd, t);
    if (size <= 0.0f || c.a <= 0.0f) continue;
    // The sprite's up axis is 90 degrees in atan2's terms, so motion straight up gives rotation 0.
    // A nearly still particle has no usable direction and keeps its own rotation.
    const float rotation = alignToVelocity && q.velocity.SqrLength() > 1e-8f
                               ? std::atan2(q.velocity.y, q.velocity.x) * Mathf::kRad2Deg - 90.0f
                               : q.rotation;
    context.DrawWorldSprite(sprite, q.position, {size * widthPerHeight, size}, rotation, c);
  }
}

void ParticleSystem::Deserialize(const Fields& f) {
  f.Get("sprite", sprite);
  f.Get("startColor", startColor);
  f.Get("startLifetime", startLifetime);
  f.Get("lifetimeRandom", lifetimeRandom);
  f.Get("startSpeed", startSpeed);
  f.Get("speedRandom", speedRandom);
  f.Get("startSize", startSize);
  f.Get("sizeRandom", sizeRandom);
  f.Get("sizeOverLifetimeEnd", sizeOverLifetimeEnd);
  f.Get("alphaOverLifetimeEnd", alphaOverLifetimeEnd);
  f.Get("gravity", gravity);
  f.Get("drag", drag);
  f.Get("directionAngle", directionAngle);
  f.Get("spreadAngle", spreadAngle);
  f.Get("startSpin", startSpin);
  f.Get("alignToVelocity", alignToVelocity);
  f.Get("rateOverTime", rateOverTime);
  f.Get("emitBox", emitBox);
  f.Get("maxParticles", maxParticles);
  f.Get("playOnAwake", playOnAwake);
  f.Get("useUnscaledTime", useUnscaledTime);
  ReadSorting(f);
}

void ParticleSystem::Awake() {
  Reserve();
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  RegisterSorted(scene());
}

void ParticleSystem::OnDisable() {
  UnregisterDrawable();
}

}  // namespace engine
