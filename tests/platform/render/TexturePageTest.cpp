/*
 * Checks how pictures are packed into a shared texture page, first on placement alone and then on
 * real pixels. For the second check an atlas is loaded from the sprite fixture and attached to a
 * software renderer. The page it made is copied to the target surface and read back, so that the
 * border around a sprite can be compared with the sprite's own edge.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <engine/render/SpriteAtlas.h>
#include <engine/render/TexturePage.h>

#include "RenderFixture.h"

namespace {

using engine::TexturePage;

struct Placed {
  int x, y, w, h;
};

TEST(TexturePageTest, PicturesStayInsideThePageWithTheirBordersApart) {
  TexturePage page(64, 64);
  // Tallest first, as the atlas places them (the wide one after the gap fillers); the last two no
  // longer fit.
  const int sizes[][2] = {{30, 20}, {20, 20}, {10, 18}, {8, 8}, {62, 10}, {5, 5}, {40, 40}, {70, 2}};
  std::vector<Placed> placed;
  for (const auto& s : sizes) {
    int x = -1, y = -1;
    // Only pictures that found room are recorded. Both rejects come last, so an index in placed is
    // also the index in sizes, and placed[3] is the 8 x 8 one.
    if (page.Place(s[0], s[1], x, y)) placed.push_back({x, y, s[0], s[1]});
  }
  ASSERT_EQ(placed.size(), 6u);
  const int b = TexturePage::kBorder;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    EXPECT_GE(p.x - b, 0);
    EXPECT_GE(p.y - b, 0);
    EXPECT_LE(p.x + p.w + b, page.Width());
    EXPECT_LE(p.y + p.h + b, page.Height());
    for (std::size_t j = 0; j < i; ++j) {
      const Placed& q = placed[j];
      // Each rectangle is widened by its border on all sides. The widened ones may touch but not
      // overlap, so neighbouring pictures keep at least two borders between them.
      const bool apart = p.x + p.w + b <= q.x - b || q.x + q.w + b <= p.x - b || p.y + p.h + b <= q.y - b ||
                         q.y + q.h + b <= p.y - b;
      EXPECT_TRUE(apart) << "pictures " << j << " and " << i << " overlap with their borders";
    }
  }
  EXPECT_LE(page.Height(), 64);
  // The 8 x 8 one fills the gap beside the first two instead of going under them.
  EXPECT_EQ(placed[3].y, TexturePage::kBorder);
  // With a border of 1 the first two take 32 and 22 columns, 54 together. The 10 columns left just
  // hold 8 + 2, but not the 12 that the 10 x 18 one needs.
  EXPECT_EQ(placed[3].x, 54 + TexturePage::kBorder);
}

// Reads a texture back through a software target, raw (no blending).
std::vector<std::uint32_t> ReadBack(SDL_Renderer* renderer, SDL_Surface* target, SDL_Texture* t) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  // Blending would mix partly clear pixels with the cleared target, and they would not arrive as
  // stored.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  const SDL_Rect r{0, 0, w, h};
  SDL_RenderCopy(renderer, t, nullptr, &r);
  SDL_RenderFlush(renderer);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<std::size_t>(y * w + x)] =
          static_cast<const std::uint32_t*>(target->pixels)[y * (target->pitch / 4) + x];
  return px;
}

TEST(TexturePageTest, SpritesShareAPageAndEachEdgeIsRepeatedAroundIt) {
  const auto dir = render_test::WriteSpriteFixture("pages");
  // ReadBack indexes the target by the texture's size, so the target must be at least as large as
  // the page.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 2048, 256, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    // The inner scope ends the atlas before the renderer it is attached to is destroyed.
    engine::SpriteAtlas atlas;
    atlas.Load(dir / "sprites.json");
    atlas.Attach(renderer);
    const engine::Sprite& half = atlas.Get("half");
    const engine::Sprite& white = atlas.Get("white");
    ASSERT_EQ(atlas.PageCount(), 1u);
    ASSERT_EQ(half.texture, white.texture);
    ASSERT_EQ(half.page, 0);
    const std::vector<std::uint32_t> px = ReadBack(renderer, target, half.texture);
    const int pw = half.pageWidth;
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * pw + x)]; };
    for (const engine::Sprite* s : {&half, &white}) {
      const int x0 = s->pageX, y0 = s->pageY, x1 = x0 + s->textureWidth - 1, y1 = y0 + s->textureHeight - 1;
      for (int y = y0; y <= y1; ++y) {
        EXPECT_EQ(at(x0 - 1, y), at(x0, y)) << s->name << " row " << y;
        EXPECT_EQ(at(x1 + 1, y), at(x1, y)) << s->name << " row " << y;
      }
      // Starts and ends one pixel outside the sprite, so the corners count too: a corner must
      // equal the side border next to it, which was just compared with the edge.
      for (int x = x0 - 1; x <= x1 + 1; ++x) {
        EXPECT_EQ(at(x, y0 - 1), at(x, y0)) << s->name << " column " << x;
        EXPECT_EQ(at(x, y1 + 1), at(x, y1)) << s->name << " column " << x;
      }
    }
    // The half sprite's own edges: opaque red on the left, clear on the right.
    EXPECT_EQ(at(half.pageX - 1, half.pageY + 5), 0xFFFF0000u);
    EXPECT_EQ(at(half.pageX + half.textureWidth, half.pageY + 5) >> 24, 0u);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  std::filesystem::remove_all(dir);
}

}  // namespace
