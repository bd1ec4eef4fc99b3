#include "services/SdkInitializer.h"

#include <string>
#include <string_view>

#include <engine/core/Engine.h>
#include <engine/render/Screen.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/TextRenderer.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/storage/PreferenceStore.h>

#include "audio/SoundManager.h"
#include "base/PrefKeys.h"
#include "progression/CustomizationManager.h"
#include "scenes/GameScenes.h"
#include "scenes/TextWarmUp.h"

namespace zamborra {

void SdkInitializer::Awake() {
  // The game scene opens on the skyline in use: the largest picture, made first while the splash shows
  // (the others wait until they are chosen).
  const int skyline = PrefKeys::kCurrSkyline.Get(engine::PreferenceStore::Of(engine()));
  auto& atlas = engine::SpriteAtlas::Of(engine());
  auto art = [](int k, std::string_view part) {
    return std::string(PrefKeys::kSkylinePrefix) + std::to_string(k) + std::string(part);
  };
  atlas.PreloadFirst(art(skyline, ""));
  // Art of screens that are not open holds no texture: the shop's thumbnails are made when it opens,
  // the other skylines' floors and logos with their skyline when it is chosen.
  for (int k = 0; atlas.Find(art(k, "")); ++k) {
    atlas.PreloadLater(art(k, "_thumb"));
    if (k == skyline) continue;
    atlas.PreloadLater(art(k, "_floor"));
    atlas.PreloadLater(art(k, "_logo"));
  }
  // A tank part is drawn only once it is unlocked, and it is unlocked in the shop.
  const auto& prefs = engine::PreferenceStore::Of(engine());
  for (const bool isTop : {true, false})
    for (int n = 2; atlas.Find(CustomizationManager::TankSkinName(n, isTop)); ++n)
      if (prefs.GetInt(CustomizationManager::TankPartKey(n, isTop), 0) != 1)
        atlas.PreloadLater(CustomizationManager::TankSkinName(n, isTop));
  // Listed pieces of the title logo that no screen draws.
  for (const char* unused : {"logo_part_1", "logo_part_2"}) atlas.PreloadLater(unused);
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
  if (atlas.PreloadPending()) {
    atlas.PreloadSome(kSplashPreloadMs);
    return;
  }
  // What opening the game scene would do besides building it, each piece in a frame of its own.
  switch (readyStep_++) {
    case 0:
      SoundManager::LoadClipsEarly(engine());
      return;
    case 1:
      GameScenes::Prepare(engine(), kGameScene);
      return;
    case 2:
      if (!textWarmUp_) {
        const auto* scene = GameScenes::Prepared(engine(), kGameScene);
        if (!scene) return;
        const auto& screen = engine::Screen::Of(engine());
        textWarmUp_ = std::make_unique<TextWarmUp>(
            engine::TextRenderer::Of(engine()), *scene,
            engine::Vector2{static_cast<float>(screen.width), static_cast<float>(screen.height)});
      }
      if (!textWarmUp_->Step(kSplashPreloadMs)) --readyStep_;  // more next frame
      return;
    default:
      waitingForArt_ = false;
      engine().LoadScene(kGameScene);
  }
}

void SdkInitializer::OnDestroy() {
  initialized_.Reset();
}

void SdkInitializer::OnInitializationCompleted() {
  initialized_.Reset();
  // No frame of play makes a texture: the window's art is made before the game scene opens (and what
  // else its first frames would do).
  if (engine::SpriteAtlas::Of(engine()).Preloading()) {
    waitingForArt_ = true;
    return;
  }
  engine().LoadScene(kGameScene);
}

}  // namespace zamborra
