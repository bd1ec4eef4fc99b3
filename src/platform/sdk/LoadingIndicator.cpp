/*
 * Advances the object's rotation each update by speed times unscaled frame time.
 */
#include "platform/sdk/LoadingIndicator.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

void LoadingIndicator::Deserialize(const Fields& f) {
  f.Get("degreesPerSecond", degreesPerSecond);
}

void LoadingIndicator::Update() {
  float& r = transform().localRotation;
  // Wrapping keeps the angle small, so float precision holds over long waits.
  r = std::fmod(r + degreesPerSecond * time().unscaledDeltaTime, 360.0f);
}

}  // namespace engine
