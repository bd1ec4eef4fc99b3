#pragma once

#include <vector>

#include "base/TargetSize.h"

namespace zamborra {

// One authored level (assets/levels.json), in play order.
struct Level {
  int scoreForLevel = 0;     // points budget: the sum of size x hp over the target list
  int maxHPForTarget = 0;    // highest starting hit points of a target
  int largestHPInlevel = 0;  // not authored: the highest hp of the list last built
  int maxTargets = 3;        // release only while fewer targets are on the field
  int maxPointsInPlay = 0;   // release only while the field holds fewer hit points; 0: no limit
  std::vector<TargetSize> toExclude;
};

}  // namespace zamborra
