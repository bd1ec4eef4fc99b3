/*
 * Gives each coin source the fixed text its analytics events carry.
 */
#include "services/ResourceType.h"

namespace zamborra {

const char* ResourceTypeName(ResourceType type) {
  switch (type) {
    case ResourceType::Gameplay:
      return "Gameplay";
    case ResourceType::Offline:
      return "Offline";
    case ResourceType::GamePlayAdReward:
      return "GamePlayAdReward";
    case ResourceType::OfflineAdReward:
      return "OfflineAdReward";
  }
  // Reached only by a value outside the listed four.
  return "";
}

}  // namespace zamborra
