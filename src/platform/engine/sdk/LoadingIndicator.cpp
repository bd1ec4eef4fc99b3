/*
 * Advances the object's rotation by speed times unscaled frame time, wrapping it at a full turn.
 */
#include <cmath>

#include <engine/core/Fields.h>
#include <engine/core/Time.h>
#include <engine/core/Transform.h>
#include <engine/sdk/LoadingIndicator.h>

namespace engine {

void LoadingIndicator::Deserialize(const Fields& f) {
  f.Get("degreesPerSecond", degreesPerSecond);
}

void LoadingIndicator::Update() {
  float& r = transform().localRotation;
  // fmod keeps the sign: -350 with a step of -27 makes -377, stored as -17.
  r = std::fmod(r + degreesPerSecond * time().unscaledDeltaTime, 360.0f);
}

}  // namespace engine
