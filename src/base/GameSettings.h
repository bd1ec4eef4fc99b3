#pragma once

#include <filesystem>
#include <string>

#include <engine/core/Extension.h>

namespace engine {
class Engine;
}

namespace zamborra {

// The studio's settings of this build, kept out of the code: the analytics game key and the store link
// at the end of the share texts. Read from settings.json in the assets folder, then settings.json in
// the data folder, then the environment (ZAMBORRA_ANALYTICS_GAME_KEY, ZAMBORRA_STORE_LINK); each later
// source overrides the earlier ones.
class GameSettings : public engine::Extension {
 public:
  static constexpr const char* kFileName = "settings.json";
  static constexpr const char* kGameKeyVariable = "ZAMBORRA_ANALYTICS_GAME_KEY";
  static constexpr const char* kStoreLinkVariable = "ZAMBORRA_STORE_LINK";

  explicit GameSettings(engine::Engine&);
  static GameSettings& Of(engine::Engine& engine);

  std::string analyticsGameKey;
  std::string storeLink;
  std::string build = ZAMBORRA_VERSION;

  // Reads one settings file; a missing file changes nothing, a broken one throws std::runtime_error
  // naming it. Members it lacks keep their values.
  void Load(const std::filesystem::path& file);
  void LoadEnvironment();
};

}  // namespace zamborra
