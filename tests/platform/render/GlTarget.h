#pragma once

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace render_test {

constexpr int kSize = 16;  // the target is 2 kSize x kSize

// An OpenGL renderer on a hidden window of SDL's offscreen video driver (no display needed).
class GlTarget {
 public:
  GlTarget() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("t", 0, 0, 2 * kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    SDL_RendererInfo info{};
    if (renderer_ && (SDL_GetRendererInfo(renderer_, &info) != 0 || SDL_strcmp(info.name, "opengl") != 0)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
    KeepDriverLoaded();
  }
  ~GlTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
  }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Texture* Page(std::uint32_t fill) const {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    const std::vector<std::uint32_t> px(kSize * kSize, fill);
    SDL_UpdateTexture(t, nullptr, px.data(), kSize * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
  }
  std::vector<std::uint32_t> Read() const {
    std::vector<std::uint32_t> px(2 * kSize * kSize);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 2 * kSize * 4);
    return px;
  }

 private:
  // SDL unloads the GL driver with the window; a leak inside it reported at exit would then name no
  // library and slip past the sanitizer's list of system libraries. Everything loaded now stays.
  static void KeepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
          if (info->dlpi_name && *info->dlpi_name)
            dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
          return 0;
        },
        nullptr);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace render_test
