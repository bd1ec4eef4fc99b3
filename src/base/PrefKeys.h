#pragma once

#include <climits>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

// Every key the game keeps in the preference store, and the value its owner assumes when the key is
// absent. Owners read through that value and never ask whether a key exists; a new key joins here.
namespace zamborra::PrefKeys {

// An integer key, its value when absent and the range the game can reach: a stored value outside it
// (edited by hand, or damaged) is read as the nearest end. Flags are on at 1 and off at any other value.
struct IntPref {
  const char* key;
  int absent;
  int lo = INT_MIN;
  int hi = INT_MAX;

  int Get(const engine::PreferenceStore& store) const;
  void Set(engine::PreferenceStore& store, int value) const;
};

// Currencies, score, progress.
inline constexpr IntPref kTotalCoins{"totalCoins", 0, 0};
inline constexpr IntPref kTotalDiamonds{"totalDiamonds", 0, 0};
inline constexpr IntPref kHighScore{"HighScore", 0, 0};
// Zero-based index of the furthest level reached.
inline constexpr IntPref kLevel{"Level", 0, 0, 1'000'000'000};
// The key's spelling is the stored one.
inline constexpr IntPref kTimesPlayed{"TimesPLayed", 0, 0};

// Upgrades: current value, price of the next step, steps bought with a diamond.
// "FireRateUpgrade" holds fire power; the key keeps its stored name.
// Each upgrade ends after kUpgradeSteps steps, where its price list reaches kMaxUpgradePrice: far past
// any game played, and it keeps every value and price an int with room for one more step.
inline constexpr int kUpgradeSteps = 10'000'000;
inline constexpr int kMaxUpgradePrice = 2'000'000'000;
inline constexpr IntPref kBulletsPerSecUpgrade{"BulletsPerSecUpgrade", 3, 3, 3 + kUpgradeSteps};
inline constexpr IntPref kFireRateUpgrade{"FireRateUpgrade", 100, 100, 100 + 10 * kUpgradeSteps};
inline constexpr IntPref kCoinsUpgrade{"CoinsUpgrade", 100, 100, 100 + 10 * kUpgradeSteps};
inline constexpr IntPref kOfflineUpgrade{"OfflineUpgrade", 100, 100, 100 + 10 * kUpgradeSteps};
inline constexpr IntPref kBulletsPerSecUpgradeCost{"BulletsPerSecUpgradeCost", 1, 1, kMaxUpgradePrice};
inline constexpr IntPref kFireRateUpgradeCost{"FireRateUpgradeCost", 1, 1, kMaxUpgradePrice};
inline constexpr IntPref kCoinsUpgradeCost{"CoinsUpgradeCost", 1, 1, kMaxUpgradePrice};
inline constexpr IntPref kOfflineUpgradeCost{"OfflineUpgradeCost", 1, 1, kMaxUpgradePrice};
inline constexpr IntPref kDiamondsSpentBPS{"diamondsSpentBPS", 0, 0, kUpgradeSteps};
inline constexpr IntPref kDiamondsSpentFirePower{"diamondsSpentFirePower", 0, 0, kUpgradeSteps};
inline constexpr IntPref kDiamondsSpentCoins{"diamondsSpentCoins", 0, 0, kUpgradeSteps};
inline constexpr IntPref kDiamondsSpentOffline{"diamondsSpentOffline", 0, 0, kUpgradeSteps};

// Settings: on (1) or off (0).
inline constexpr IntPref kSettingsSound{"settings_sound", 1};
inline constexpr IntPref kSettingsVibration{"settings_vibration", 1};

// Customization: parts and skyline in use (their owner checks them against its catalogue), the screen's
// last tab (0 tank parts, 1 skylines), shuffle flags.
inline constexpr IntPref kCurrTankTop{"currTankTop", 1};
inline constexpr IntPref kCurrTankBottom{"currTankBottom", 1};
inline constexpr IntPref kCurrSkyline{"currSkyline", 0};
inline constexpr IntPref kLastOpenedTab{"lastOpenedTab", 0};
inline constexpr IntPref kShuffleTank{"shuffleTank", 0};
inline constexpr IntPref kShuffleSkyline{"shuffleSkyline", 0};

// Daily challenges: the bonus for completing all three of the period has been paid.
inline constexpr IntPref kRewardForCompleteAllClaimed{"rewardForCompleteAllClaimed", 0};

// Every integer key above.
inline constexpr IntPref kIntPrefs[] = {kTotalCoins,
                                        kTotalDiamonds,
                                        kHighScore,
                                        kLevel,
                                        kTimesPlayed,
                                        kBulletsPerSecUpgrade,
                                        kFireRateUpgrade,
                                        kCoinsUpgrade,
                                        kOfflineUpgrade,
                                        kBulletsPerSecUpgradeCost,
                                        kFireRateUpgradeCost,
                                        kCoinsUpgradeCost,
                                        kOfflineUpgradeCost,
                                        kDiamondsSpentBPS,
                                        kDiamondsSpentFirePower,
                                        kDiamondsSpentCoins,
                                        kDiamondsSpentOffline,
                                        kSettingsSound,
                                        kSettingsVibration,
                                        kCurrTankTop,
                                        kCurrTankBottom,
                                        kCurrSkyline,
                                        kLastOpenedTab,
                                        kShuffleTank,
                                        kShuffleSkyline,
                                        kRewardForCompleteAllClaimed};

// Text keys; an absent or empty text means the owner's default (no time stamp, a fresh record).
// Local date-times: the run's start (never read back) and the last time the game left the screen.
inline constexpr const char* kStartTime = "StartTime";
inline constexpr const char* kEndTime = "EndTime";
// Universal date-time of the challenge period's start, and the time span elapsed in it.
inline constexpr const char* kChallengeStartTime = "startTime";
inline constexpr const char* kChallengeCurrTime = "currTime";
// Universal date-time: the latest moment the game has counted; time before it is never counted again.
inline constexpr const char* kClockMark = "latestTimeSeen";
// The play statistics record (JSON).
inline constexpr const char* kGameData = "gamedata";

// Key families: a prefix joined to a number or a name without a separator. Unlock flags are 0 when absent.
inline constexpr std::string_view kTankBodyPrefix = "tank_body_";
inline constexpr std::string_view kTankWheelsPrefix = "tank_wheels_";
inline constexpr std::string_view kSkylinePrefix = "skyline_";
inline constexpr std::string_view kThemePrefix = "theme_";
inline constexpr int kUnlockedAbsent = 0;

// Tank body or wheels number n (from 2; number 1 is always unlocked and has no key).
std::string TankBodyKey(int n);
std::string TankWheelsKey(int n);
// The skyline with this display name (the first skyline is always unlocked and has no key).
std::string SkylineKey(std::string_view displayName);
std::string ThemeKey(std::string_view displayName);
// The daily challenge in slot 0, 1 or 2 (a JSON record); the prefix is the challenge manager's.
std::string ChallengeSlotKey(std::string_view savePrefix, int slot);

}  // namespace zamborra::PrefKeys
