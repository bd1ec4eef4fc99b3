#include "services/SdkInitializer.h"

#include <string>

#include "game/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/storage/PreferenceStore.h"

namespace zamborra {

void SdkInitializer::Awake() {
  // The game scene opens on the skyline in use: the largest picture, made first while the splash shows
  // (the others wait until they are chosen).
  const int skyline = PrefKeys::kCurrSkyline.Get(engine::PreferenceStore::Of(engine()));
  engine::SpriteAtlas::Of(engine()).PreloadFirst(std::string(PrefKeys::kSkylinePrefix) +
                                                 std::to_string(skyline));
  auto& sdk = engine::PublisherSdk::Of(engine());
  initialized_ = sdk.InitializationCompleted.Subscribe([this] { OnInitializationCompleted(); });
  // Back in the start-up scene after the SDK already started (it reports that once): go on in the first
  // frame, not while this scene is still being built.
  if (sdk.IsInitialized()) loadOnUpdate_ = true;
}

void SdkInitializer::Update() {
  if (waitingForArt_) return OpenGameSceneOnceArtIsMade();
  if (!loadOnUpdate_) return;
  loadOnUpdate_ = false;
  OnInitializationCompleted();
}

void SdkInitializer::OpenGameSceneOnceArtIsMade() {
  // Nothing else moves on the splash, so its frames can spend more of their time on the art.
  auto& atlas = engine::SpriteAtlas::Of(engine());
  if (atlas.PreloadPending()) atlas.PreloadSome(kSplashPreloadMs);
  waitingForArt_ = atlas.PreloadPending();
  if (!waitingForArt_) engine().LoadScene(kGameScene);
}

void SdkInitializer::OnDestroy() {
  initialized_.Reset();
}

void SdkInitializer::OnInitializationCompleted() {
  initialized_.Reset();
  // No frame of play makes a texture: the window's art is made before the game scene opens.
  if (engine::SpriteAtlas::Of(engine()).PreloadPending()) {
    waitingForArt_ = true;
    return;
  }
  engine().LoadScene(kGameScene);
}

}  // namespace zamborra
