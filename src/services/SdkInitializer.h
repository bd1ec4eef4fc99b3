#pragma once

#include <memory>

#include <engine/core/Component.h>
#include <engine/core/Event.h>

#include "scenes/TextWarmUp.h"

namespace zamborra {

// The start-up scene's one job: when the publisher SDK says it has finished starting and the window has
// made the game's art, open the game scene. There is no time limit: until then the splash stays on
// screen. A window's splash also decodes the sounds, reads the game scene's file and lays out its first
// texts (their glyphs), one piece a frame, and the frame that opens the game scene does nothing else.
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
  int readyStep_ = 0;  // of the work after the art
  std::unique_ptr<TextWarmUp> textWarmUp_;
};

}  // namespace zamborra
