#pragma once

#include <array>

#include <engine/sdk/HapticType.h>

#include "base/SingletonBehaviour.h"

namespace zamborra {

// The one way into haptic feedback: a request is given only when the player's vibration switch is on
// and no cooldown runs; a request during the cooldown is dropped, not queued.
class VibrationsManager : public SingletonBehaviour<VibrationsManager> {
 public:
  // What became of the requests of one kind, for the state snapshot.
  struct Counts {
    int requested = 0;
    int given = 0;
    int droppedByCooldown = 0;
    int switchedOff = 0;
  };

  float vibrationCooldown = 1.0f;
  bool allowVibrate = false;
  float timer = 1.0f;
  bool countDown = false;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Update() override;

  void Vibrate(engine::HapticType kind);

  const Counts& CountsFor(engine::HapticType kind) const { return counts_[static_cast<int>(kind)]; }

 private:
  bool VibrationOn() const;

  std::array<Counts, engine::kHapticTypeCount> counts_{};
};

}  // namespace zamborra
