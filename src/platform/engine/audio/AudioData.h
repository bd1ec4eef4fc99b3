#pragma once

#include <string>
#include <vector>

namespace engine {

// One entry of the sound table: a sound name and the clips it may play, by clip name.
struct AudioData {
  std::vector<std::string> clips;  // at least one
  float volume = 1.0f;             // 0..1
  float pitch = 1.0f;
  bool randomPitch = false;  // the player draws a pitch instead of using `pitch`
  std::string AudioName;
};

}  // namespace engine
