/*
 * Reads integer preferences through their default and range, and builds the keys of the numbered
 * or named families. Clamping happens on reading only: writes store the value as given.
 */
#include "base/PrefKeys.h"

#include <engine/storage/PreferenceStore.h>

namespace zamborra::PrefKeys {

int IntPref::Get(const engine::PreferenceStore& store) const {
  const int value = store.GetInt(key, absent);
  // With kLevel, a stored -5 reads as 0 and 2,000,000,000 as 1,000,000,000; the stored number
  // itself stays as it was.
  return value < lo ? lo : value > hi ? hi : value;
}

void IntPref::Set(engine::PreferenceStore& store, int value) const {
  store.SetInt(key, value);
}

namespace {

std::string Joined(std::string_view prefix, std::string_view rest) {
  std::string key(prefix);
  key += rest;
  return key;
}

}  // namespace

std::string TankBodyKey(int n) {
  return Joined(kTankBodyPrefix, std::to_string(n));
}

std::string TankWheelsKey(int n) {
  return Joined(kTankWheelsPrefix, std::to_string(n));
}

std::string SkylineKey(std::string_view displayName) {
  return Joined(kSkylinePrefix, displayName);
}

std::string ThemeKey(std::string_view displayName) {
  return Joined(kThemePrefix, displayName);
}

std::string ChallengeSlotKey(std::string_view savePrefix, int slot) {
  return Joined(savePrefix, std::to_string(slot));
}

}  // namespace zamborra::PrefKeys
