#pragma once

#include <SDL.h>

namespace engine {

// Writes pixels into a part of a texture that none of the draws SDL still holds for this frame reads
// (new glyphs on a page's free space). SDL would first hand those draws to the driver, and a software
// driver then finishes drawing them before it lets the texture change: a stall of a frame's fill for
// each write. On SDL's OpenGL renderer the write goes to the texture itself, ahead of the held draws,
// which is the same picture because they never read that part; elsewhere it is SDL_UpdateTexture.
// Anything that may overwrite pixels a held draw reads must call SDL_RenderFlush first.
class TextureWriter {
 public:
  TextureWriter() = default;
  // While the texture is in no held draw (just made): learning its GL name would flush them.
  TextureWriter(SDL_Renderer* renderer, SDL_Texture* texture);

  // An ARGB8888 texture's rectangle; `pitch` in bytes.
  void Write(const SDL_Rect& rect, const void* pixels, int pitch) const;
  bool Direct() const { return name_ != 0; }

 private:
  SDL_Texture* texture_ = nullptr;
  unsigned name_ = 0;  // the GL texture; 0 goes through SDL
};

}  // namespace engine
