#include <engine/render/ArtCache.h>

namespace engine {

// The page keeps no art between visits: its art comes rasterised in the data package, and a copy in
// the browser's storage would only take room.

ArtCache::~ArtCache() = default;

void ArtCache::SetFolder(std::filesystem::path, std::uintmax_t) {}

void ArtCache::Wait() {}

std::string ArtCache::SetName(int viewHeight) {
  return "h" + std::to_string(viewHeight);
}

void ArtCache::Use(int) {}

bool ArtCache::Read(const std::filesystem::path&, const std::string&, int, int, int,
                    std::vector<std::uint32_t>&) const {
  return false;
}

void ArtCache::Write(const std::filesystem::path&, const std::string&, int, int, int,
                     const std::vector<std::uint32_t>&) const {}

}  // namespace engine
