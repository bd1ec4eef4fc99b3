#pragma once

#include <cstdint>

namespace engine {

// The kinds of advertisement the publisher SDK reports. The game only shows rewarded videos.
enum class AdType : std::uint8_t { RewardedVideo, Interstitial, MoreApps, Banner, None };

}  // namespace engine
