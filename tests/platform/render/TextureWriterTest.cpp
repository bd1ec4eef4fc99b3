/*
 * Compares writes through a TextureWriter with SDL's own texture updates. On an OpenGL renderer
 * two equal pages go through the same draws, one written by the writer and one by
 * SDL_UpdateTexture, and the two frames must match pixel for pixel. On a software renderer the
 * writer must report that it is not direct, and its pixels must still reach the target.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <engine/render/TextureWriter.h>

#include "GlTarget.h"

namespace {

using engine::TextureWriter;

using render_test::GlTarget;
using render_test::kSize;

TEST(TextureWriterTest, OnOpenGlAWriteToFreeSpaceIsTheSamePictureAsSdlsAndLeavesSdlsStateAlone) {
  GlTarget gl;
  if (!gl.renderer()) GTEST_SKIP() << "no OpenGL renderer here";
  // Two pages, each drawn once before and once after a write to a part the first draw does not show
  // (the right half); the first through the writer, the second through SDL.
  SDL_Texture* direct = gl.Page(0xFF102030u);
  SDL_Texture* through = gl.Page(0xFF102030u);
  SDL_Texture* other = gl.Page(0xFF00FF00u);
  const TextureWriter writer(gl.renderer(), direct);
  ASSERT_TRUE(writer.Direct());
  const std::vector<std::uint32_t> glyph(4 * 6, 0xFFC08040u);
  const SDL_Rect into{9, 3, 4, 6};
  const SDL_Rect left{0, 0, kSize / 2, kSize}, leftOnScreen{0, 0, kSize / 2, kSize};
  const SDL_Rect whole{kSize, 0, kSize, kSize};
  // Both runs issue the same draws, so the way of writing is the only difference. The write falls
  // between two copies of one page: the first may still be queued, and the second must already
  // show the new pixels.
  auto draw = [&](SDL_Texture* page, bool viaWriter) {
    SDL_SetRenderDrawColor(gl.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(gl.renderer());
    SDL_RenderCopy(gl.renderer(), page, &left, &leftOnScreen);  // held by SDL, not drawn yet
    if (viaWriter)
      writer.Write(into, glyph.data(), 4 * 4);
    else
      SDL_UpdateTexture(page, &into, glyph.data(), 4 * 4);
    SDL_RenderCopy(gl.renderer(), page, nullptr, &whole);
    // A draw of another texture after the write still shows that texture.
    const SDL_Rect corner{0, 0, 2, 2};
    SDL_RenderCopy(gl.renderer(), other, nullptr, &corner);
    return gl.Read();
  };
  const std::vector<std::uint32_t> a = draw(direct, true);
  const std::vector<std::uint32_t> b = draw(through, false);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0], 0xFF00FF00u) << "the other texture";
  EXPECT_EQ(a[2], 0xFF102030u) << "the page's left half";
  // Row 4 of a frame 2 * kSize wide, column 10 of the right-hand copy: inside the written part,
  // which covers columns 9 to 12 and rows 3 to 8.
  EXPECT_EQ(a[4 * 2 * kSize + kSize + 10], 0xFFC08040u) << "the written part";
  SDL_DestroyTexture(other);
  SDL_DestroyTexture(through);
  SDL_DestroyTexture(direct);
}

TEST(TextureWriterTest, ElsewhereItWritesThroughSdl) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
  const TextureWriter writer(renderer, t);
  EXPECT_FALSE(writer.Direct());
  const std::vector<std::uint32_t> px(kSize * kSize, 0xFF804020u);
  // The last argument is the length of a row in bytes, at four bytes per pixel.
  writer.Write({0, 0, kSize, kSize}, px.data(), kSize * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer, t, nullptr, nullptr);
  // SDL may hold the copy back, so the surface is read only after a flush.
  SDL_RenderFlush(renderer);
  EXPECT_EQ(static_cast<const std::uint32_t*>(target->pixels)[5], 0xFF804020u);
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
