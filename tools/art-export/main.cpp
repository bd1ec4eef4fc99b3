// Rasterises every sprite of the list with the game's own SVG renderer, for the browser page (which has
// none): zamborra-art-export SPRITES.json OUTDIR [SCALE]
//   -> OUTDIR/<file of the sprite, .png for .svg>, at the sprite's reference size x SCALE (default 1:
// the 1080-wide art a phone's screen needs), and OUTDIR/sprites.json, the list naming those PNGs.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <engine/render/SpriteAtlas.h>
#include <engine/render/SpritePicture.h>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: zamborra-art-export SPRITES.json OUTDIR [SCALE]\n");
    return 2;
  }
  const fs::path list = argv[1];
  const fs::path out = argv[2];
  char* end = nullptr;
  const double scale = argc == 4 ? std::strtod(argv[3], &end) : 1.0;
  if (argc == 4 && (*end != '\0' || !(scale > 0.0 && scale <= 4.0))) {
    std::fprintf(stderr, "zamborra-art-export: %s is not a scale (above 0, up to 4)\n", argv[3]);
    return 2;
  }
  engine::SpriteAtlas atlas;
  try {
    atlas.Load(list);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zamborra-art-export: %s\n", e.what());
    return 1;
  }
  if (!atlas.MissingFiles().empty()) return 1;  // each is named in the log
  int failed = 0;
  std::error_code ec;
  fs::create_directories(out, ec);
  {
    std::ifstream in(list);
    nlohmann::json doc = nlohmann::json::parse(in);  // read once already by the atlas
    for (auto& entry : doc["sprites"]) {
      fs::path file = entry["file"].get<std::string>();
      entry["file"] = file.replace_extension(".png").generic_string();
    }
    std::ofstream listOut(out / list.filename());
    listOut << doc.dump(2) << "\n";
    if (!listOut) {
      std::fprintf(stderr, "zamborra-art-export: %s: cannot write the list\n",
                   (out / list.filename()).c_str());
      return 1;
    }
  }
  atlas.ForEach([&](const engine::Sprite& s) {
    const int w = std::max(1, static_cast<int>(std::lround(s.size.x * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(s.size.y * scale)));
    std::vector<std::uint32_t> pixels;
    std::string error;
    if (!engine::SpritePicture::Make(s.file, w, h, pixels, error)) {
      std::fprintf(stderr, "zamborra-art-export: %s: %s\n", s.file.c_str(), error.c_str());
      ++failed;
      return;
    }
    fs::path png = out / fs::relative(s.file, list.parent_path());
    png.replace_extension(".png");
    std::error_code dirError;
    fs::create_directories(png.parent_path(), dirError);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface || IMG_SavePNG(surface, png.c_str()) != 0) {
      std::fprintf(stderr, "zamborra-art-export: %s: cannot write the picture (%s)\n", png.c_str(),
                   SDL_GetError());
      ++failed;
    }
    if (surface) SDL_FreeSurface(surface);
  });
  return failed == 0 ? 0 : 1;
}
