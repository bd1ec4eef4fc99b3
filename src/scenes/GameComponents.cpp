#include "scenes/GameComponents.h"

#include <mutex>

#include <engine/audio/AudioComponents.h>
#include <engine/core/ComponentRegistry.h>
#include <engine/physics/PhysicsComponents.h>
#include <engine/render/RenderComponents.h>
#include <engine/sdk/SdkComponents.h>
#include <engine/skeleton/SkeletonComponents.h>
#include <engine/ui/UiActions.h>
#include <engine/ui/UiComponents.h>

#include "audio/SoundManager.h"
#include "audio/VibrationsManager.h"
#include "field/AspectRatioCheck.h"
#include "field/Bullet.h"
#include "field/BulletManager.h"
#include "field/Coin.h"
#include "field/CoinManager.h"
#include "field/CoinStackSparkles.h"
#include "field/ColorManager.h"
#include "field/FloorFit.h"
#include "field/FreezeRotation.h"
#include "field/LabelManager.h"
#include "field/Parallax.h"
#include "field/Player.h"
#include "field/Skyline.h"
#include "field/Target.h"
#include "field/TargetManager.h"
#include "field/TargetParticles.h"
#include "field/WallColliders.h"
#include "game/GameManager.h"
#include "game/InputManager.h"
#include "game/LevelManager.h"
#include "progression/ProgressionComponents.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/SdkInitializer.h"
#include "social/SocialComponents.h"
#include "ui/UiComponents.h"

namespace zamborra {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // Engine folders.
  engine::RegisterRenderComponents(registry);
  engine::RegisterUiComponents(registry);
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterSkeletonComponents(registry);
  engine::RegisterAudioComponents(registry);
  engine::RegisterSdkComponents(registry);

  // Game flow.
  registry.Add<GameManager>("GameManager");
  registry.Add<InputManager>("InputManager");
  registry.Add<LevelManager>("LevelManager");
  // The action table is global and outlives every registry: fill it once.
  static std::once_flag once;
  std::call_once(once, [] {
    auto& a = engine::UiActions::Global();
    a.Add<GameManager>("GameManager", "Pause", &GameManager::Pause);
    a.Add<GameManager>("GameManager", "PauseGame", &GameManager::PauseGame);
    a.Add<GameManager>("GameManager", "Retry", &GameManager::Retry);
  });

  // Play field: the tank, bullets, coins and labels.
  registry.Add<Player>("Player");
  registry.Add<Bullet>("Bullet");
  registry.Add<BulletManager>("BulletManager");
  registry.Add<Coin>("Coin");
  registry.Add<CoinManager>("CoinManager");
  registry.Add<CoinStackSparkles>("CoinStackSparkles");
  registry.Add<LabelManager>("LabelManager");

  // Play field: the arena, the balls, their spawner and effects.
  registry.Add<WallColliders>("WallColliders");
  registry.Add<AspectRatioCheck>("AspectRatioCheck");
  registry.Add<Parallax>("Parallax");
  registry.Add<Skyline>("Skyline");
  registry.Add<FloorFit>("FloorFit");
  registry.Add<FreezeRotation>("FreezeRotation");
  registry.Add<Target>("Target");
  registry.Add<TargetManager>("TargetManager");
  registry.Add<ColorManager>("ColorManager");
  registry.Add<TargetParticles>("TargetParticles");

  // Screens: one view per screen, the upgrade menu and the flow between them.
  RegisterGameUiComponents(registry);

  // Ads: the start-up hand-over and the advertising front.
  registry.Add<SdkInitializer>("SdkInitializer");
  registry.Add<AdManager>("AdManager");
  registry.Add<AnalyticsManager>("AnalyticsManager");

  // Economy: upgrades and offline earnings.
  RegisterProgressionComponents(registry);

  // Sound and haptics.
  registry.Add<SoundManager>("SoundManager");
  registry.Add<VibrationsManager>("VibrationsManager");

  // Social: the game services and sharing.
  RegisterSocialComponents(registry);
}

void RegisterGameComponents() {
  RegisterGameComponents(engine::ComponentRegistry::Global());
}

}  // namespace zamborra
