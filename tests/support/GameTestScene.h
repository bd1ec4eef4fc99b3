#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include <engine/core/ComponentRegistry.h>
#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/storage/PreferenceStore.h>

namespace zamborra::testing {

// A headless engine with a fixed 1/60 s step and a preference store kept in memory, with the game's
// component types registered (add fakes to registry() before loading). Loads a scene from JSON text or
// one of the real scene files.
//
//   GameTestScene t;
//   t.prefs().SetInt("Level", 3);
//   t.LoadJson(R"({"objects": [{"name": "GM", "components": [{"type": "GameManager"}]}]})");
//   t.Frames(1);  // Start has run
class GameTestScene {
 public:
  explicit GameTestScene(std::uint64_t seed = 1);
  ~GameTestScene();
  GameTestScene(const GameTestScene&) = delete;
  GameTestScene& operator=(const GameTestScene&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::PreferenceStore& prefs() { return engine::PreferenceStore::Of(*engine_); }
  engine::ComponentRegistry& registry() { return registry_; }
  engine::Scene& scene() { return *engine_->scene(); }

  // Builds the scene (Awake has run when this returns; Start runs in the first frame).
  engine::Scene& LoadJson(std::string_view text);
  // assets/scenes/game.json (build index 1) with the real level list.
  engine::Scene& LoadGameScene();
  engine::Scene& LoadFile(const std::filesystem::path& file, int buildIndex = 1);

  void Frames(int count) { engine_->Advance(count); }
  void Seconds(double seconds) { engine_->AdvanceSeconds(seconds); }

  static std::filesystem::path Assets() { return ZAMBORRA_ASSETS; }

 private:
  engine::ComponentRegistry registry_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace zamborra::testing
