#pragma once

namespace zamborra {

// The four upgrades; the numbers are the rows of the upgrade menu and are bound to its controls.
enum class UpgradeType { BPS = 0, FirePower = 1, Coins = 2, Offline = 3 };

inline constexpr int kUpgradeTypeCount = 4;

// "BPS", "FirePower", "Coins", "Offline" (analytics item ids, the state snapshot); "" for any other.
const char* UpgradeTypeName(UpgradeType type);

}  // namespace zamborra
