#pragma once

#include <engine/core/Color.h>
#include <engine/core/Component.h>
#include <engine/core/Vector3.h>

namespace engine {
class ParticleSystem;
}

namespace zamborra {

// Small bursts of sparks where bullets hit a ball.
class TargetParticles : public engine::Component {
 public:
  engine::ParticleSystem* particles = nullptr;

  void Awake() override;

  void EmitParticle(engine::Vector3 position, engine::Color color);
};

}  // namespace zamborra
