#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <engine/core/Extension.h>
#include <engine/skeleton/SkeletonData.h>

namespace engine {

class Engine;

// The engine's skeleton files, read once and shared by every component that uses them (a pool of
// fifteen explosions reads explosion.json once). Files are <asset root>/animations/<name>.json.
class SkeletonLibrary : public Extension {
 public:
  explicit SkeletonLibrary(Engine&);
  static SkeletonLibrary& Of(Engine& engine);

  // The game sets this to its assets folder at start-up; "assets" under the working folder until then.
  void SetAssetRoot(std::filesystem::path root);
  const std::filesystem::path& AssetRoot() const { return root_; }
  std::filesystem::path FileFor(std::string_view name) const;

  // Throws SceneError for a missing or malformed file, or a name that is not a plain file name.
  std::shared_ptr<const SkeletonData> Get(std::string_view name);

 private:
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache_;
};

}  // namespace engine
