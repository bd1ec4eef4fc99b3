#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The pixels of a piece of art at w x h: straight-alpha ARGB, rows from the top. The desktop renders
// the SVG file itself; the browser page loads the PNG its build rasterised from it (its data package's
// sprite list names them), scaled to the size asked for. False with `error` set when it
// cannot.
class SpritePicture {
 public:
  static bool Make(const std::filesystem::path& file, int w, int h, std::vector<std::uint32_t>& pixels,
                   std::string& error);
};

}  // namespace engine
