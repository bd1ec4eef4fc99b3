#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <engine/render/SpriteBatch.h>

namespace {

using engine::SpriteBatch;

// A 40 x 40 software target and 2 x 2 textures of one colour each; draws queue as triangles.
class SpriteBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    red = Plain(0xFFFF0000u);
    green = Plain(0xFF00FF00u);
  }
  void TearDown() override {
    SDL_DestroyTexture(red);
    SDL_DestroyTexture(green);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Texture* Plain(std::uint32_t argb) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
    const std::vector<std::uint32_t> px(4, argb);
    SDL_UpdateTexture(t, nullptr, px.data(), 8);
    return t;
  }
  static void Square(SpriteBatch& b, SDL_Texture* t, float x, float y, float size,
                     SDL_Color c = {255, 255, 255, 255}) {
    const SDL_FPoint corners[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    const SDL_FPoint uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.Quad({t, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest}, corners, uvs, c);
  }
  std::uint32_t At(int x, int y) {
    SDL_RenderFlush(renderer);
    return static_cast<const std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] | 0xFF000000u;
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* red = nullptr;
  SDL_Texture* green = nullptr;
};

TEST_F(SpriteBatchTest, OneDrawPerRunOfTheSameKeyInTheOrderOfTheCalls) {
  SpriteBatch batch(renderer, false);
  Square(batch, red, 0, 0, 20);
  Square(batch, red, 20, 20, 20);  // same key: the same draw
  Square(batch, green, 10, 10, 20);
  Square(batch, red, 15, 15, 10);  // over the green one
  EXPECT_EQ(batch.Draws(), 2);     // the last run is still queued
  batch.Flush();
  EXPECT_EQ(batch.Draws(), 3);
  EXPECT_TRUE(batch.Empty());
  EXPECT_EQ(At(5, 5), 0xFFFF0000u);
  EXPECT_EQ(At(12, 12), 0xFF00FF00u);
  EXPECT_EQ(At(18, 18), 0xFFFF0000u);
  EXPECT_EQ(At(27, 27), 0xFF00FF00u);  // the second red square lies under the green one
  EXPECT_EQ(At(35, 35), 0xFFFF0000u);
  EXPECT_EQ(At(35, 5), 0xFF000000u);
  batch.Flush();  // nothing queued: no draw
  EXPECT_EQ(batch.Draws(), 3);
  // Opaque pixels join a blended run of their texture (blending them changes nothing); a blended
  // quad after an opaque run cannot.
  Square(batch, green, 0, 0, 5);
  const SDL_FPoint corners[4] = {{5, 0}, {10, 0}, {10, 5}, {5, 5}};
  const SDL_FPoint uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  batch.Quad({green, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest}, corners, uvs, {255, 255, 255, 255});
  batch.Flush();
  EXPECT_EQ(batch.Draws(), 4);
  batch.Quad({green, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest}, corners, uvs, {255, 255, 255, 255});
  Square(batch, green, 0, 0, 5);
  batch.Flush();
  EXPECT_EQ(batch.Draws(), 6);
  EXPECT_EQ(At(7, 2), 0xFF00FF00u);
}

TEST_F(SpriteBatchTest, DrawsPastTheQueueLandAfterAFlushAndTintsStayPerQuad) {
  SpriteBatch batch(renderer, false);
  Square(batch, red, 0, 0, 40);
  batch.Flush();
  // A clip and a direct fill: the queued square is drawn before either.
  const SDL_Rect clip{20, 0, 20, 40};
  SDL_RenderSetClipRect(renderer, &clip);
  Square(batch, green, 0, 0, 40, {255, 255, 255, 128});
  const SDL_FPoint corners[4] = {{0, 30}, {40, 30}, {40, 40}, {0, 40}};
  const SDL_FPoint uvs[4] = {};
  batch.Quad({nullptr, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest}, corners, uvs, {0, 0, 255, 255});
  batch.Flush();
  SDL_RenderSetClipRect(renderer, nullptr);
  EXPECT_EQ(At(5, 5), 0xFFFF0000u);  // left of the clip: only the first square
  const std::uint32_t mixed = At(30, 5);
  EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 127, 3);  // half green over red
  EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 128, 3);
  EXPECT_EQ(At(30, 35), 0xFF0000FFu);  // the plain colour, unblended
  EXPECT_EQ(At(5, 35), 0xFFFF0000u);
}

TEST_F(SpriteBatchTest, CopiedQuadsKeepTheirTurnAndFlip) {
  // A texture with a red left column and a green right one.
  SDL_Texture* halves = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 1);
  const std::uint32_t px[2] = {0xFFFF0000u, 0xFF00FF00u};
  SDL_UpdateTexture(halves, nullptr, px, 8);
  SpriteBatch batch(renderer, true);
  const SpriteBatch::Key key{halves, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest};
  // Flipped: green on the left.
  const SDL_FPoint flat[4] = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
  const SDL_FPoint flipped[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
  batch.Quad(key, flat, flipped, {255, 255, 255, 255});
  // Turned a quarter counter-clockwise about (30, 30): the red half ends at the bottom.
  const SDL_FPoint turned[4] = {{25, 40}, {25, 20}, {35, 20}, {35, 40}};
  const SDL_FPoint plain[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  batch.Quad(key, turned, plain, {255, 255, 255, 255});
  EXPECT_EQ(batch.Draws(), 2);  // each copied at once
  EXPECT_EQ(At(3, 5), 0xFF00FF00u);
  EXPECT_EQ(At(17, 5), 0xFFFF0000u);
  EXPECT_EQ(At(30, 37), 0xFFFF0000u);
  EXPECT_EQ(At(30, 23), 0xFF00FF00u);
  SDL_DestroyTexture(halves);
}

}  // namespace
