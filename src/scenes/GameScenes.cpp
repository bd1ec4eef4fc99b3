/*
 * Maps build indices to scene files and builds scenes from them for the engine. Install comes
 * first: it stores the asset root that Load and Prepare look up later. Prepare parks a parsed file
 * in a per-engine extension, and Load takes it from there or else reads the file itself.
 */
#include "scenes/GameScenes.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneLoader.h>
#include <engine/skeleton/SkeletonLibrary.h>

#include "base/GamePaths.h"
#include "scenes/GameComponents.h"

namespace zamborra {

namespace {
// Scene files read ahead of their load, by build index; each is used once.
struct PreparedScenes : engine::Extension {
  explicit PreparedScenes(engine::Engine&) {}
  std::map<int, nlohmann::json> docs;
};
}  // namespace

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
  // Captures nothing: Load gets the asset root back from the engine, so the factory does not
  // depend on the lifetime of `assets`.
  engine.SetSceneFactory([](engine::Engine& e, int buildIndex) { return Load(e, buildIndex); });
}

std::unique_ptr<engine::Scene> GameScenes::Load(engine::Engine& engine, int buildIndex) {
  const std::filesystem::path file = FileFor(GamePaths::Of(engine).Assets(), buildIndex);
  auto& prepared = engine.Extension<PreparedScenes>().docs;
  if (auto it = prepared.find(buildIndex); it != prepared.end()) {
    const nlohmann::json doc = std::move(it->second);
    // Removed before the build, so a second load of the same index reads the file again, even if
    // this build throws.
    prepared.erase(it);
    return engine::SceneLoader::LoadJson(engine, doc, file.string(), buildIndex);
  }
  return engine::SceneLoader::LoadFile(engine, file, buildIndex);
}

void GameScenes::Prepare(engine::Engine& engine, int buildIndex) {
  try {
    // The right side is evaluated first, so a failed read leaves no empty entry for Load to
    // mistake for a scene.
    engine.Extension<PreparedScenes>().docs[buildIndex] =
        engine::SceneLoader::ReadJsonFile(FileFor(GamePaths::Of(engine).Assets(), buildIndex));
  } catch (const engine::SceneError&) {
    // The load reads it again and reports what is wrong.
  }
}

// The pointer refers into the map: Load's erase invalidates it, and another Prepare of the same
// index changes what it shows.
const nlohmann::json* GameScenes::Prepared(engine::Engine& engine, int buildIndex) {
  const auto& prepared = engine.Extension<PreparedScenes>().docs;
  const auto it = prepared.find(buildIndex);
  return it == prepared.end() ? nullptr : &it->second;
}

}  // namespace zamborra
