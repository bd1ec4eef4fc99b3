#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace zamborra {

// The start-up scene's one job: when the publisher SDK says it has finished starting, open the game
// scene. There is no time limit: until then the splash stays on screen.
class SdkInitializer : public engine::Component {
 public:
  static constexpr int kGameScene = 1;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnInitializationCompleted();

 private:
  engine::Subscription initialized_;
  bool loadOnUpdate_ = false;
};

}  // namespace zamborra
