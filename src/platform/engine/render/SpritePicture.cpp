#include <cairo.h>

#include <algorithm>

#include <engine/render/SpritePicture.h>
#include <engine/render/SvgLibrary.h>

namespace engine {

namespace {

// Cairo keeps premultiplied alpha; SDL blends straight alpha (the software renderer has no
// premultiplied blend mode), so the pixels are divided back.
void Unpremultiply(std::uint32_t* pixels, int count) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = pixels[i];
    const std::uint32_t a = p >> 24;
    if (a == 0 || a == 255) continue;
    auto ch = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    pixels[i] = (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
  }
}

}  // namespace

bool SpritePicture::Make(const std::filesystem::path& file, int w, int h, std::vector<std::uint32_t>& pixels,
                         std::string& error) {
  // Drawn straight into the pixels: a separate surface and its copy would hold a whole-screen picture
  // twice at the peak of its rendering.
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, w, h,
      w * static_cast<int>(sizeof(std::uint32_t)));
  cairo_t* cr = cairo_create(surface);
  const bool ok = SvgLibrary::Render(file, cr, w, h, error);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  if (!ok) return false;
  Unpremultiply(pixels.data(), w * h);
  return true;
}

}  // namespace engine
