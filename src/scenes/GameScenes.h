#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace zamborra {

// The game's scenes by build index: 0 the start-up scene, 1 the game scene, both read from
// <assets>/scenes/. A file that cannot be used throws engine::SceneError naming it.
class GameScenes {
 public:
  static constexpr int kStartup = 0;
  static constexpr int kGame = 1;

  static std::filesystem::path FileFor(const std::filesystem::path& assets, int buildIndex);
  // Registers the component types and hands the engine its scene factory.
  static void Install(engine::Engine& engine, const std::filesystem::path& assets);
  static std::unique_ptr<engine::Scene> Load(engine::Engine& engine, int buildIndex);
  // Reads and parses a scene's file ahead of its load (while a splash shows), so the frame that opens
  // it only builds it. A file that cannot be read is left for the load to report.
  static void Prepare(engine::Engine& engine, int buildIndex);
  // The file Prepare read, until the load uses it; null when there is none.
  static const nlohmann::json* Prepared(engine::Engine& engine, int buildIndex);
};

}  // namespace zamborra
