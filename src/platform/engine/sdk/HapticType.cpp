/*
 * Looks the name up by the enum's number, so the table must keep the order of HapticType.
 */
#include <engine/sdk/HapticType.h>

namespace engine {

const char* HapticTypeName(HapticType type) {
  static constexpr const char* kNames[kHapticTypeCount] = {
      "selection", "success", "warning", "failure", "lightImpact", "mediumImpact", "heavyImpact"};
  return kNames[static_cast<int>(type)];
}

}  // namespace engine
