/*
 * Answers a request by name from a cache first; on a miss it checks the name, loads the file and
 * remembers the result.
 */
#include <engine/core/Engine.h>
#include <engine/core/SceneError.h>
#include <engine/skeleton/SkeletonLibrary.h>

namespace engine {

SkeletonLibrary::SkeletonLibrary(Engine&) : root_("assets") {}

SkeletonLibrary& SkeletonLibrary::Of(Engine& engine) {
  return engine.Installed<SkeletonLibrary>();
}

void SkeletonLibrary::SetAssetRoot(std::filesystem::path root) {
  // Entries are keyed by name alone, so a new root must empty the cache or old files would keep
  // answering. Holders of earlier data keep it alive through their shared pointers.
  if (root == root_) return;
  root_ = std::move(root);
  cache_.clear();
}

std::filesystem::path SkeletonLibrary::FileFor(std::string_view name) const {
  return root_ / "animations" / (std::string(name) + ".json");
}

std::shared_ptr<const SkeletonData> SkeletonLibrary::Get(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  // Names come from scene files: keep them inside the animations folder.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..")
    throw SceneError("skeleton \"" + std::string(name) +
                     "\": not a skeleton name (expected a file name under " +
                     (root_ / "animations").string() + ")");
  // If loading throws, nothing is cached, so the next call tries the file again.
  auto data = SkeletonData::LoadFile(FileFor(name));
  cache_.emplace(std::string(name), data);
  return data;
}

}  // namespace engine
