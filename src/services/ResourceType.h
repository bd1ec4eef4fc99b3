#pragma once

namespace zamborra {

// Where gained coins came from, reported to analytics by name.
enum class ResourceType { Gameplay, Offline, GamePlayAdReward, OfflineAdReward };

// "Gameplay", "Offline", "GamePlayAdReward", "OfflineAdReward"; "" for any other.
const char* ResourceTypeName(ResourceType type);

}  // namespace zamborra
