#pragma once

#include <filesystem>

#include <engine/core/Extension.h>

namespace engine {
class Engine;
}

namespace zamborra {

// The folders of this run: the game's data files (the build's assets folder unless --assets says
// otherwise), the saved data and the cache (the share picture). Components that read a data file by
// path resolve it with Asset().
class GamePaths : public engine::Extension {
 public:
  explicit GamePaths(engine::Engine&);
  static GamePaths& Of(engine::Engine& engine);

  const std::filesystem::path& Assets() const { return assets_; }
  std::filesystem::path Asset(const std::filesystem::path& relative) const { return assets_ / relative; }
  const std::filesystem::path& Data() const { return data_; }
  const std::filesystem::path& Cache() const { return cache_; }

  void SetAssets(std::filesystem::path dir) { assets_ = std::move(dir); }
  void SetData(std::filesystem::path dir) { data_ = std::move(dir); }
  void SetCache(std::filesystem::path dir) { cache_ = std::move(dir); }

 private:
  std::filesystem::path assets_;
  std::filesystem::path data_;
  std::filesystem::path cache_;
};

}  // namespace zamborra
