/*
 * Picks a fixed name in a switch without a default; a number outside the enum drops to the last
 * return.
 */
#include "progression/UpgradeType.h"

namespace zamborra {

const char* UpgradeTypeName(UpgradeType type) {
  switch (type) {
    case UpgradeType::BPS:
      return "BPS";
    case UpgradeType::FirePower:
      return "FirePower";
    case UpgradeType::Coins:
      return "Coins";
    case UpgradeType::Offline:
      return "Offline";
  }
  return "";
}

}  // namespace zamborra
