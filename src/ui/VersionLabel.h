#pragma once

#include <engine/core/Component.h>

namespace zamborra {

// Writes "v" and the program's version into the text on its object.
class VersionLabel : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace zamborra
