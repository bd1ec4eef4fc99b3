/*
 * Sets up the engine the tests run on and puts scenes into it. Both loaders build a scene with
 * this object's registry and hand it to the engine, so the component types are registered in the
 * constructor, before any load.
 */
#include "support/GameTestScene.h"

#include <nlohmann/json.hpp>

#include <engine/core/SceneLoader.h>
#include <engine/skeleton/SkeletonLibrary.h>

#include "base/GamePaths.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"

namespace zamborra::testing {

GameTestScene::GameTestScene(std::uint64_t seed)
    : engine_(std::make_unique<engine::Engine>(engine::EngineOptions{.seed = seed, .headless = true})) {
  RegisterGameComponents(registry_);
  GamePaths::Of(*engine_).SetAssets(Assets());
  // The skeleton library has a root of its own, which must be the same asset folder.
  engine::SkeletonLibrary::Of(*engine_).SetAssetRoot(Assets());
}

// The engine tears its scene down before its extensions (the store).
GameTestScene::~GameTestScene() = default;

engine::Scene& GameTestScene::LoadJson(std::string_view text) {
  // Text that is not valid JSON throws here, before the engine's current scene is touched.
  auto doc = nlohmann::json::parse(text);
  return engine_->SetScene(engine::SceneLoader::LoadJson(*engine_, doc, "test scene", 1, registry_));
}

engine::Scene& GameTestScene::LoadGameScene() {
  return LoadFile(GameScenes::FileFor(Assets(), GameScenes::kGame), GameScenes::kGame);
}

engine::Scene& GameTestScene::LoadFile(const std::filesystem::path& file, int buildIndex) {
  return engine_->SetScene(engine::SceneLoader::LoadFile(*engine_, file, buildIndex, registry_));
}

}  // namespace zamborra::testing
