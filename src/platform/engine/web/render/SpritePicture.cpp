/*
 * Loads a PNG and delivers it as w by h ARGB8888 pixels without row padding, converting and
 * scaling as needed. Failures return false with a message in error and leave pixels untouched.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include <engine/render/SpritePicture.h>

namespace engine {

bool SpritePicture::Make(const std::filesystem::path& file, int w, int h, std::vector<std::uint32_t>& pixels,
                         std::string& error) {
  // The page's sprite list names the PNGs the desktop's renderer made of the SVGs at build time; an SVG
  // named elsewhere (the window's emblem) has its PNG beside it.
  std::filesystem::path png = file;
  if (png.extension() == ".svg") png.replace_extension(".png");
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) {
    error = std::string("cannot read the rasterised picture ") + png.string() + " (" + IMG_GetError() + ")";
    return false;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    error = std::string("cannot convert ") + png.string() + " (" + SDL_GetError() + ")";
    return false;
  }
  // Aliases argb when the size already fits, so exactly one surface remains to be freed at the
  // end.
  SDL_Surface* sized = argb;
  if (argb->w != w || argb->h != h) {
    sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The stretch needs both surfaces in the same 32-bit format, hence the conversion first.
    if (!sized || SDL_SoftStretchLinear(argb, nullptr, sized, nullptr) != 0) {
      error = std::string("cannot scale ") + png.string() + " (" + SDL_GetError() + ")";
      if (sized) SDL_FreeSurface(sized);
      SDL_FreeSurface(argb);
      return false;
    }
    SDL_FreeSurface(argb);
  }
  pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Copied row by row because pitch counts bytes and may include padding: with w = 100, row 2 goes
  // to pixel 200 but is read from byte 2 * pitch.
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                static_cast<const std::uint8_t*>(sized->pixels) + static_cast<std::size_t>(y) * sized->pitch,
                static_cast<std::size_t>(w) * sizeof(std::uint32_t));
  SDL_FreeSurface(sized);
  return true;
}

}  // namespace engine
