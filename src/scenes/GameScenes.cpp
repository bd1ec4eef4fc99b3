#include "scenes/GameScenes.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneLoader.h"
#include "platform/skeleton/SkeletonLibrary.h"
#include "scenes/GameComponents.h"
#include "scenes/GamePaths.h"

namespace zamborra {

std::filesystem::path GameScenes::FileFor(const std::filesystem::path& assets, int buildIndex) {
  switch (buildIndex) {
    case kStartup:
      return assets / "scenes" / "startup.json";
    case kGame:
      return assets / "scenes" / "game.json";
    default:
      throw engine::SceneError("no scene with build index " + std::to_string(buildIndex));
  }
}

void GameScenes::Install(engine::Engine& engine, const std::filesystem::path& assets) {
  RegisterGameComponents();
  GamePaths::Of(engine).SetAssets(assets);
  engine::SkeletonLibrary::Of(engine).SetAssetRoot(assets);
  engine.SetSceneFactory([](engine::Engine& e, int buildIndex) { return Load(e, buildIndex); });
}

std::unique_ptr<engine::Scene> GameScenes::Load(engine::Engine& engine, int buildIndex) {
  return engine::SceneLoader::LoadFile(engine, FileFor(GamePaths::Of(engine).Assets(), buildIndex),
                                       buildIndex);
}

}  // namespace zamborra
