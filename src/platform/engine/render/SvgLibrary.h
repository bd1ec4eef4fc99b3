#pragma once

#include <filesystem>
#include <string>

typedef struct _cairo cairo_t;

namespace engine {

// librsvg, and what it brings (pango, gio, ICU and more), is bound the first time a picture is drawn
// from an SVG file, not when the program starts: a start whose art is cached never loads it, and the
// GL driver, loaded while the window starts, resolves its symbols through fewer libraries.
class SvgLibrary {
 public:
  // Draws the SVG file over w x h pixels of `cr` (a picture whose shape differs from that by less
  // than a pixel fills it edge to edge). False with the reason, also when librsvg cannot be loaded.
  static bool Render(const std::filesystem::path& file, cairo_t* cr, int w, int h, std::string& error);
  // Starts loading it on a worker thread, so the first picture drawn does not wait for it.
  static void LoadAhead();
};

}  // namespace engine
