/*
 * Gates haptic requests by the player's switch and a cooldown counted down in Update. A request
 * that passes closes the gate and starts the timer, and Update opens it again.
 */
#include "audio/VibrationsManager.h"

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Time.h>
#include <engine/sdk/Haptics.h>
#include <engine/storage/PreferenceStore.h>

#include "base/PrefKeys.h"
#include "ui/TarvoSettings.h"

namespace zamborra {

void VibrationsManager::Deserialize(const engine::Fields& f) {
  f.Get("vibrationCooldown", vibrationCooldown);
}

void VibrationsManager::Awake() {
  SingletonBehaviour<VibrationsManager>::Awake();
  if (IsDuplicate()) return;
  engine::Haptics::Of(engine()).Initialize();
  // The gate starts closed, so a request before this point counts as dropped by the cooldown.
  allowVibrate = true;
}

void VibrationsManager::Update() {
  // The gate opens on the update after the timer runs out: with a cooldown of 1 and frames of 0.5,
  // the third update opens it.
  const float t = timer;
  if (t > 0.0f && countDown) {
    timer = t - time().deltaTime;
  } else if (t <= 0.0f && countDown) {
    countDown = false;
    allowVibrate = true;
  }
}

bool VibrationsManager::VibrationOn() const {
  // The panel's switch; a scene without the panel goes by the stored setting.
  if (const TarvoSettings* settings = TarvoSettings::Instance) return settings->vibrationOnOff;
  return PrefKeys::kSettingsVibration.Get(engine::PreferenceStore::Of(engine())) == 1;
}

void VibrationsManager::Vibrate(engine::HapticType kind) {
  Counts& counts = counts_[static_cast<int>(kind)];
  ++counts.requested;
  // Tested before the cooldown, so each request lands in exactly one of the three outcome counts.
  if (!VibrationOn()) {
    ++counts.switchedOff;
    return;
  }
  if (!allowVibrate) {
    ++counts.droppedByCooldown;
    return;
  }
  allowVibrate = false;
  engine::Haptics::Of(engine()).Play(kind);
  ++counts.given;
  countDown = true;
  timer = vibrationCooldown;
}

}  // namespace zamborra
