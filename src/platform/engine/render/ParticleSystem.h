#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>
#include <engine/render/SortedDrawable.h>

namespace engine {

// Simple sprite particles in world space: hit sparks (Emit at a point with a colour) and ambient
// emitters (rate over time in a box, like the menu snow). Particles live in a fixed pool of
// maxParticles made once; emitting past it drops the extra particles. Simulated on scaled time.
class ParticleSystem final : public Component, public SortedDrawable {
 public:
  struct Particle {
    Vector3 position;
    Vector2 velocity;
    Color color;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;
    float spin = 0.0f;
  };

  std::string sprite = "spark";
  Color startColor{};
  float startLifetime = 1.0f;         // seconds
  float lifetimeRandom = 0.0f;        // ± seconds
  float startSpeed = 5.0f;            // world units per second
  float speedRandom = 0.0f;           // ± units per second
  float startSize = 0.3f;             // world units: the sprite's height (its width keeps the sprite's shape)
  float sizeRandom = 0.0f;            // ± units
  float sizeOverLifetimeEnd = 1.0f;   // size multiplier at the end of life (1 at birth, linear)
  float alphaOverLifetimeEnd = 1.0f;  // alpha multiplier at the end of life
  float gravity = 0.0f;               // world units per second², pulling down (negative pushes up)
  float drag = 0.0f;                  // fraction of speed lost per second
  float directionAngle = 90.0f;       // degrees; 90 is up
  float spreadAngle = 360.0f;         // full cone width in degrees
  float startSpin = 0.0f;             // ± degrees per second
  bool alignToVelocity = false;       // the sprite's up axis follows the motion (streaks, sparks)
  float rateOverTime = 0.0f;          // particles per second while playing
  Vector2 emitBox{};                  // size of the area ambient particles start in, around the object
  int maxParticles = 100;
  bool playOnAwake = false;
  bool useUnscaledTime = false;  // for emitters that move while the game is paused

  // Emits at the object's position (inside emitBox) with the start colour.
  void Emit(int count);
  void Emit(int count, Vector3 position, Color color);
  void Play();
  void Stop();   // no new particles; the living ones finish
  void Clear();  // removes every particle
  bool IsPlaying() const { return playing_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Advances the particles by dt seconds (called from Update with the frame time).
  void Simulate(float dt);

  // Drawable
  void Draw(DrawContext& context) override;

  void Deserialize(const Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Random01();
  float RandomRange(float spread) { return (Random01() * 2.0f - 1.0f) * spread; }
  void Reserve();

  std::vector<Particle> particles_;
  float emitAccumulator_ = 0.0f;
  std::uint32_t rng_ = 0x2545F491u;
  bool playing_ = false;
};

}  // namespace engine
