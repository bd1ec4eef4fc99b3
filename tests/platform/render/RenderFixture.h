#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>

namespace render_test {

// A scratch folder with a tiny sprite list: "white" (a plain square), "ring_half" (left half
// opaque red, right half transparent) and a listed sprite whose file does not exist.
inline std::filesystem::path WriteSpriteFixture(const std::string& name) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("zamborra_render_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "white.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#fff"/></svg>)";
  std::ofstream(dir / "half.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="50" height="100" fill="#f00"/></svg>)";
  std::ofstream(dir / "sprites.json") << R"({"sprites": [
    {"name": "white", "file": "white.svg", "size": [100, 100], "pivot": [0.5, 0.5]},
    {"name": "half", "file": "half.svg", "size": [100, 100]},
    {"name": "panel", "file": "white.svg", "size": [100, 100], "slice": [20, 20, 20, 20]},
    {"name": "gone", "file": "no_such_file.svg", "size": [10, 10]}
  ]})";
  return dir;
}

struct Pixel {
  int r, g, b;
};

// A PNG read back, pixels addressed from the top left as in the file.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Pixel At(int x, int y) const {
    const auto p = static_cast<const std::uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

inline bool Near(Pixel p, Pixel q, int tolerance = 12) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
         std::abs(p.b - q.b) <= tolerance;
}

}  // namespace render_test
