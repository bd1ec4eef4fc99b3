#include "services/SdkInitializer.h"

#include "platform/core/Engine.h"
#include "platform/sdk/PublisherSdk.h"

namespace zamborra {

void SdkInitializer::Awake() {
  auto& sdk = engine::PublisherSdk::Of(engine());
  initialized_ = sdk.InitializationCompleted.Subscribe([this] { OnInitializationCompleted(); });
  // Back in the start-up scene after the SDK already started (it reports that once): go on in the first
  // frame, not while this scene is still being built.
  if (sdk.IsInitialized()) loadOnUpdate_ = true;
}

void SdkInitializer::Update() {
  if (!loadOnUpdate_) return;
  loadOnUpdate_ = false;
  OnInitializationCompleted();
}

void SdkInitializer::OnDestroy() {
  initialized_.Reset();
}

void SdkInitializer::OnInitializationCompleted() {
  initialized_.Reset();
  engine().LoadScene(kGameScene);
}

}  // namespace zamborra
