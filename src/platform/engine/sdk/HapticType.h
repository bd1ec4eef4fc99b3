#pragma once

#include <cstdint>

namespace engine {

// The feedback kinds of a phone's haptics engine.
enum class HapticType : std::uint8_t {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
};

inline constexpr int kHapticTypeCount = 7;

// "warning", "lightImpact", ...: the names the state snapshot uses.
const char* HapticTypeName(HapticType type);

}  // namespace engine
