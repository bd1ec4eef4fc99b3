// libFuzzer target: a scene file built with every component of the game and its interface, as the
// game's scenes are, and run for a few frames. It lies beside links to the game's scene files, so it
// may include them as game.json does. The loader's own errors are the only ones allowed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include <engine/core/ComponentRegistry.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneLoader.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/skeleton/SkeletonLibrary.h>

#include "FuzzFile.h"
#include "base/GamePaths.h"
#include "scenes/GameComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile files("game_scene");
  static const engine::ComponentRegistry& registry = [] {
    static engine::ComponentRegistry r;
    zamborra::RegisterGameComponents(r);
    return std::ref(r);
  }();
  engine::Engine engine({.seed = 1, .headless = true});
  zamborra::GamePaths::Of(engine).SetAssets(ZAMBORRA_ASSETS);
  engine::SkeletonLibrary::Of(engine).SetAssetRoot(ZAMBORRA_ASSETS);
  engine::PublisherSdk::Of(engine).SetAutoConsent(true);
  const auto file = files.Write("fuzz-scene.json", data, size);
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ZAMBORRA_ASSETS) / "scenes"))
    std::filesystem::create_symlink(entry.path(), files.dir() / entry.path().filename(), ec);
  try {
    engine.SetScene(engine::SceneLoader::LoadFile(engine, file, 1, registry));
    engine.Advance(3);
  } catch (const engine::SceneError&) {
  }
  return 0;
}
