/*
 * Draws one small triangle per Step, going through ten mixes of texture, sampling and blending.
 * Begin creates the textures and rewinds step_; the last Step, a failed Begin or the destructor
 * frees them.
 */
#include <cstdint>
#include <string_view>

#include <engine/render/DriverWarmUp.h>

namespace engine {

DriverWarmUp::~DriverWarmUp() {
  Release();
}

void DriverWarmUp::Release() {
  for (SDL_Texture*& t : textures_) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
}

void DriverWarmUp::Begin(SDL_Renderer* renderer) {
  Release();
  renderer_ = renderer;
  // Counts as done until both textures exist, so an early return leaves Step nothing to draw.
  step_ = kSteps;
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name ||
      !std::string_view(info.name).starts_with("opengl"))
    return;
  const int sides[2] = {4, 3};
  for (int i = 0; i < 2; ++i) {
    textures_[i] =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sides[i], sides[i]);
    if (!textures_[i]) return Release();
    // Sized for the 4x4 upload; the 3x3 one reads the first 9 texels, 12 bytes a row.
    const std::uint32_t px[16] = {};
    SDL_UpdateTexture(textures_[i], nullptr, px, sides[i] * 4);
  }
  step_ = 0;
}

bool DriverWarmUp::Step() {
  if (Done()) return false;
  // The mixes in order: no texture, then each texture kind with each sampling; each without and with
  // blending, the two ways the batch draws.
  const int mix = step_ / 2;
  const SDL_BlendMode blend = step_ % 2 == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  ++step_;
  SDL_Texture* texture = nullptr;
  // Step 7, for example, is mix 3 with blending: textures_[1], nearest.
  if (mix > 0) {
    texture = textures_[(mix - 1) / 2];
    SDL_SetTextureScaleMode(texture, (mix - 1) % 2 == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, blend);
  }
  SDL_BlendMode before = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer_, &before);
  // Untextured geometry takes the renderer's draw blend mode, textured geometry the texture's own.
  if (!texture) SDL_SetRenderDrawBlendMode(renderer_, blend);
  const SDL_Color c{255, 255, 255, 255};
  const SDL_Vertex v[3] = {{{0, 0}, c, {0, 0}}, {{2, 0}, c, {1, 0}}, {{0, 2}, c, {0, 1}}};
  SDL_RenderGeometry(renderer_, texture, v, 3, nullptr, 0);
  SDL_SetRenderDrawBlendMode(renderer_, before);
  if (Done()) {
    SDL_RenderFlush(renderer_);  // drawn before the textures go
    Release();
  }
  // Still true for the last draw; the call after it returns false.
  return true;
}

}  // namespace engine
