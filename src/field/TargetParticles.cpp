/*
 * Emits a small burst of random size from the particle system on its own object.
 */
#include "field/TargetParticles.h"

#include <engine/core/Engine.h>
#include <engine/core/SceneObject.h>
#include <engine/render/ParticleSystem.h>

namespace zamborra {

void TargetParticles::Awake() {
  particles = object().GetComponent<engine::ParticleSystem>();
}

void TargetParticles::EmitParticle(engine::Vector3 position, engine::Color color) {
  // Before Awake, or on an object with no particle system, the call does nothing.
  if (!particles) return;
  const int count = engine().random().Range(2, 4);
  // Particles take colours of 8 bits per channel.
  auto byte = [](float c) { return static_cast<float>(engine::Color::ToByte(c)) / 255.0f; };
  // Each channel lands on a step of 1/255.
  particles->Emit(count, position, {byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
}

}  // namespace zamborra
