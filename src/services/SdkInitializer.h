#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace zamborra {

// The start-up scene's one job: when the publisher SDK says it has finished starting and the window has
// made the game's art, open the game scene. There is no time limit: until then the splash stays on
// screen.
class SdkInitializer : public engine::Component {
 public:
  static constexpr int kGameScene = 1;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnInitializationCompleted();
  static constexpr double kSplashPreloadMs = 10.0;

 private:
  engine::Subscription initialized_;
  void OpenGameSceneOnceArtIsMade();
  bool loadOnUpdate_ = false;
  bool waitingForArt_ = false;
};

}  // namespace zamborra
