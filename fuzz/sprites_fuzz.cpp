// libFuzzer target: the sprite list (assets/art/sprites.json), loaded beside the game's own art and
// the first few sprites rasterised into textures, as the first frames draw them.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <engine/render/SpriteAtlas.h>

#include "FuzzFile.h"

namespace {
constexpr int kDrawn = 4;  // sprites rasterised per input, in the list's order
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile files("sprites");
  static SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  static SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  const auto file = files.Write("sprites.json", data, size);
  // The list names files relative to its folder: the game's art folders are linked in beside it.
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ZAMBORRA_ASSETS) / "art"))
    if (entry.is_directory())
      std::filesystem::create_directory_symlink(entry.path(), files.dir() / entry.path().filename(), ec);
  engine::SpriteAtlas atlas;
  try {
    atlas.Load(file);
  } catch (const std::runtime_error&) {
    return 0;
  }
  atlas.Attach(renderer);
  atlas.SetPixelScale(0.25f);
  std::vector<std::string> names;
  atlas.ForEach([&names](const engine::Sprite& s) {
    if (names.size() < kDrawn) names.push_back(s.name);
  });
  for (const auto& name : names) (void)atlas.Get(name);
  (void)atlas.Get("not listed");
  atlas.Attach(nullptr);
  return 0;
}
