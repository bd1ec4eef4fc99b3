#include <cairo.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>

#include <engine/render/SvgLibrary.h>

namespace engine {
namespace {

// The functions used, bound from the library (its header gives only their types).
struct Api {
  decltype(&rsvg_handle_new_from_file) newFromFile = nullptr;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSize = nullptr;
  decltype(&rsvg_handle_render_document) renderDocument = nullptr;
  decltype(&g_object_unref) unref = nullptr;
  decltype(&g_error_free) freeError = nullptr;
  std::string error;  // why it could not be loaded
};

template <typename F>
bool Bind(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

Api Load() {
  Api api;
  // Kept to itself (RTLD_LOCAL): libraries loaded later do not search it. Never closed.
  void* library = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    api.error = std::string("librsvg cannot be loaded (") + (why ? why : "unknown error") + ")";
    return api;
  }
  if (!Bind(library, "rsvg_handle_new_from_file", api.newFromFile) ||
      !Bind(library, "rsvg_handle_get_intrinsic_size_in_pixels", api.intrinsicSize) ||
      !Bind(library, "rsvg_handle_render_document", api.renderDocument) ||
      !Bind(library, "g_object_unref", api.unref) || !Bind(library, "g_error_free", api.freeError)) {
    api.error = "librsvg lacks a function the game needs (version 2.52 or later is needed)";
    api.newFromFile = nullptr;
  }
  return api;
}

const Api& Loaded() {
  static const Api api = Load();
  return api;
}

std::mutex aheadMutex;
std::future<void> ahead;  // waited for when the program ends

}  // namespace

void SvgLibrary::LoadAhead() {
  std::lock_guard lock(aheadMutex);
  if (!ahead.valid()) ahead = std::async(std::launch::async, [] { Loaded(); });
}

bool SvgLibrary::Render(const std::filesystem::path& file, cairo_t* cr, int w, int h, std::string& error) {
  const Api& rsvg = Loaded();
  if (!rsvg.newFromFile) {
    error = rsvg.error;
    return false;
  }
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg.newFromFile(file.c_str(), &gerror);
  if (!handle) {
    error = std::string("cannot read the SVG (") + (gerror ? gerror->message : "unknown error") + ")";
    if (gerror) rsvg.freeError(gerror);
    return false;
  }
  RsvgRectangle viewport{0.0, 0.0, static_cast<double>(w), static_cast<double>(h)};
  // A picture whose shape differs from the texture's by less than a pixel (whole pixels round it)
  // fills it edge to edge: fitted, it would leave a sliver of transparent rows that make an opaque
  // picture blend.
  double iw = 0.0, ih = 0.0;
  if (rsvg.intrinsicSize(handle, &iw, &ih) && iw > 0.0 && ih > 0.0) {
    const double sx = w / iw, sy = h / ih;
    if (sx != sy && std::fabs(sx - sy) * std::max(iw, ih) < 1.0) {
      cairo_scale(cr, sx, sy);
      viewport = {0.0, 0.0, iw, ih};
    }
  }
  const bool ok = rsvg.renderDocument(handle, cr, &viewport, &gerror);
  rsvg.unref(handle);
  if (!ok) {
    error = std::string("cannot render the SVG (") + (gerror ? gerror->message : "unknown error") + ")";
    if (gerror) rsvg.freeError(gerror);
  }
  return ok;
}

}  // namespace engine
