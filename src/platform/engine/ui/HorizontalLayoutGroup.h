#pragma once

#include <engine/ui/LayoutGroup.h>

namespace engine {

// Children side by side, left to right.
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(0) {}
};

}  // namespace engine
