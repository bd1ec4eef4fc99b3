#include <engine/render/SvgLibrary.h>

namespace engine {

// The page has no SVG renderer: its art comes rasterised (see SpritePicture).
bool SvgLibrary::Render(const std::filesystem::path&, cairo_t*, int, int, std::string& error) {
  error = "SVG files are not drawn in the browser";
  return false;
}

void SvgLibrary::LoadAhead() {}

}  // namespace engine
