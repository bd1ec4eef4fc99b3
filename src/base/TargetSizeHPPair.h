#pragma once

#include "base/TargetSize.h"

namespace zamborra {

// One target of a level's list: its size and starting hit points.
struct TargetSizeHPPair {
  TargetSizeHPPair(TargetSize size, int hp) : size(size), hp(hp) {}

  TargetSize size;
  int hp;

  bool operator==(const TargetSizeHPPair&) const = default;
};

}  // namespace zamborra
