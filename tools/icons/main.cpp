// Rasterises the game's emblem into the desktop's icon theme layout:
//   zamborra-icons EMBLEM.svg OUTDIR SIZE...  ->  OUTDIR/<SIZE>x<SIZE>/apps/zamborra.png
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <engine/render/SpritePicture.h>

namespace fs = std::filesystem;

// Returns 2 for bad arguments and 1 when an icon cannot be made or written. Sizes are checked one
// by one as they are reached, so icons already written stay: with "48 5000" the 48 icon exists
// when 5000 is refused.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: zamborra-icons EMBLEM.svg OUTDIR SIZE...\n");
    return 2;
  }
  const fs::path svg = argv[1];
  const fs::path out = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string_view arg = argv[i];
    int size = 0;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
    // from_chars stops at the first character that is no digit and still reports success: "48px"
    // yields 48 with end at the "p", so only the comparison with the end of the argument refuses
    // it.
    if (ec != std::errc{} || end != arg.data() + arg.size() || size < 8 || size > 1024) {
      std::fprintf(stderr, "zamborra-icons: %s is not an icon size (8 to 1024)\n", argv[i]);
      return 2;
    }
    std::vector<std::uint32_t> pixels;
    std::string error;
    if (!engine::SpritePicture::Make(svg, size, size, pixels, error)) {
      std::fprintf(stderr, "zamborra-icons: %s: %s\n", svg.c_str(), error.c_str());
      return 1;
    }
    const fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code fsError;
    // With an error code the call does not throw; a folder that could not be made shows up as a
    // failed save below.
    fs::create_directories(dir, fsError);
    // The surface borrows the pixels instead of copying them, so the vector must outlive it. A row
    // is size * 4 bytes, 192 for a 48 icon.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    const fs::path png = dir / "zamborra.png";
    if (!surface || IMG_SavePNG(surface, png.c_str()) != 0) {
      std::fprintf(stderr, "zamborra-icons: %s: cannot write the icon (%s)\n", png.c_str(), SDL_GetError());
      if (surface) SDL_FreeSurface(surface);
      return 1;
    }
    SDL_FreeSurface(surface);
  }
  return 0;
}
