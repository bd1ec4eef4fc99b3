#pragma once

#include <string>

namespace engine {

// What the publisher SDK reports when a played advertisement ends.
struct AdResponse {
  static constexpr const char* kRewardVideo = "rewardVideo";
  static constexpr const char* kClose = "close";      // watched to the end, then closed
  static constexpr const char* kDismiss = "dismiss";  // left before the end

  std::string type;        // "rewardVideo" for a rewarded video
  std::string reason;      // "close", "dismiss", or something else when the video had no answer
  std::string location;    // as passed to play
  std::string rewardType;  // as passed to play
};

}  // namespace engine
