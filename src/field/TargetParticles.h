#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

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
