#pragma once

#include "platform/core/Component.h"

namespace zamborra {

// The start-up scene's hand-over: loads the game scene on its first frame.
class LoadGameScene : public engine::Component {
 public:
  int sceneIndex = 1;

  void Deserialize(const engine::Fields& f) override;
  void Update() override;

 private:
  bool requested_ = false;
};

}  // namespace zamborra
