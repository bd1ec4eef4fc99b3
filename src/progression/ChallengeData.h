#pragma once

#include <string>
#include <utility>

#include "progression/ChallengeProgressType.h"
#include "progression/ChallengeType.h"

namespace zamborra {

// One daily challenge as stored under its slot's key ("0", "1", "2").
struct ChallengeData {
  std::string name;
  std::string description;
  int reward = 0;
  ChallengeType type = ChallengeType::ReachLevel;
  bool completed = false;
  bool claimed = false;
  ChallengeProgressType progressType = ChallengeProgressType::Single;
  // Percent of the target; may pass 100.
  float progress = 0.0f;
  // Held at the target once a Count challenge reaches it.
  int progressCount = 0;
  int maxProgressCount = 0;
  // ReachLevel only: the level index to win.
  int levelTarget = 0;

  ChallengeData() = default;
  ChallengeData(std::string name, std::string description)
      : name(std::move(name)), description(std::move(description)) {}

  bool operator==(const ChallengeData&) const = default;

  // The stored order of the members.
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("description", description);
    v("reward", reward);
    v("type", type);
    v("completed", completed);
    v("claimed", claimed);
    v("progressType", progressType);
    v("progress", progress);
    v("progressCount", progressCount);
    v("maxProgressCount", maxProgressCount);
    v("levelTarget", levelTarget);
  }
};

}  // namespace zamborra
