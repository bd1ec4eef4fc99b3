#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <engine/render/SpriteBatch.h>
#include <engine/render/TextRenderer.h>

namespace {

// A software renderer on a surface, and the text renderer attached to it.
class TextRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(text.Available());
    text.Attach(renderer);
  }
  void TearDown() override {
    text.Attach(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // The red channel of the surface, row by row.
  std::vector<int> Reds() {
    std::vector<int> out(static_cast<std::size_t>(surface->w * surface->h));
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const auto px = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        out[static_cast<std::size_t>(y * surface->w + x)] = static_cast<int>((px >> 16) & 0xFF);
      }
    return out;
  }
  // The fill or the outline of a text with its upper left corner at (x, y), as the draw context sends it.
  void Draw(const engine::TextRenderer::Layout& layout, bool outline, float x, float y) {
    engine::SpriteBatch batch(renderer, true);
    for (const auto& q : outline ? layout.outlined : layout.fill)
      batch.Rect({text.Page(q.page), SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest}, {x + q.x, y + q.y, q.w, q.h},
                 {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, {255, 255, 255, 255});
    batch.Flush();
  }
  void Clear() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  engine::TextRenderer text;
};

// The whole-line rendering of SDL2_ttf on the same font file is the reference the layout follows.
struct LineRendering {
  explicit LineRendering(const std::string& path) {
    TTF_Init();
    this->path = path;
  }
  ~LineRendering() { TTF_Quit(); }
  TTF_Font* Open(int size) { return TTF_OpenFont(path.c_str(), size); }
  std::string path;
};

TEST_F(TextRendererTest, LayoutMatchesTheWholeLineRenderingWithinAPixel) {
  LineRendering ttf(text.FontPath());
  const std::vector<std::string> strings = {"SCORE", "LEVEL 7",      "AVATAR WAVE", "1234567890",
                                            "x2",    "TAP TO PLAY",  "Tj, fy!",     "COINS: 99 999",
                                            " ",     "WATCH A VIDEO"};
  for (int size : {9, 14, 20, 24, 31, 37, 40, 48, 57, 64, 75, 96, 130}) {
    TTF_Font* font = ttf.Open(size);
    ASSERT_NE(font, nullptr);
    for (const std::string& s : strings) {
      int w = 0, h = 0;
      TTF_SizeUTF8(font, s.c_str(), &w, &h);
      const engine::Vector2 m = text.Measure(s, size, 0);
      EXPECT_NEAR(m.x, w, 1.0f) << '"' << s << "\" at " << size;
      EXPECT_NEAR(m.y, h, 1.0f) << '"' << s << "\" at " << size;
    }
    // Wrapped: the same lines, so the same box.
    const std::string warning = "PROGRESS CANNOT BE SAVED: FREE SOME SPACE ON THE DISK";
    for (int wrap : {size * 4, size * 7, size * 12}) {
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, warning.c_str(), {255, 255, 255, 255},
                                                      static_cast<Uint32>(wrap));
      ASSERT_NE(s, nullptr);
      const engine::Vector2 m = text.Measure(warning, size, wrap);
      EXPECT_NEAR(m.x, s->w, 1.0f) << "wrapped at " << wrap << ", size " << size;
      EXPECT_EQ(m.y, s->h) << "wrapped at " << wrap << ", size " << size;
      SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
  }
}

// The glyphs land where the line rendering puts them: same baseline, advances and outline.
TEST_F(TextRendererTest, GlyphsDrawLikeTheWholeLineRendering) {
  LineRendering ttf(text.FontPath());
  for (int outline : {0, 3}) {
    TTF_Font* font = ttf.Open(40);
    TTF_SetFontOutline(font, outline);
    SDL_Surface* lineSurface = TTF_RenderUTF8_Blended(font, "AVATAR 47, jy", {255, 255, 255, 255});
    ASSERT_NE(lineSurface, nullptr);
    SDL_Texture* line = SDL_CreateTextureFromSurface(renderer, lineSurface);
    SDL_SetTextureBlendMode(line, SDL_BLENDMODE_BLEND);
    Clear();
    const SDL_Rect at{20 - outline, 20 - outline, lineSurface->w, lineSurface->h};
    SDL_RenderCopy(renderer, line, nullptr, &at);
    const std::vector<int> expected = Reds();

    Clear();
    const auto& layout = text.Get("AVATAR 47, jy", 40, outline, 0);
    Draw(layout, outline > 0, 20, 20);
    const std::vector<int> got = Reds();
    int inked = 0, off = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (expected[i] > 0) ++inked;
      if (std::abs(expected[i] - got[i]) > 48) ++off;
    }
    EXPECT_GT(inked, 1000);
    EXPECT_LT(off, inked / 100) << "outline " << outline;
    SDL_DestroyTexture(line);
    SDL_FreeSurface(lineSurface);
    TTF_CloseFont(font);
  }
}

// Scores, coins and hit points change every few frames and texts pop under scale tweens: once their
// sizes and digits have been seen, nothing makes a texture or a glyph again.
TEST_F(TextRendererTest, TweensAndChangingNumbersMakeNoTextureAfterWarmUp) {
  auto play = [&](int from, int to) {
    for (int size = 20; size <= 90; ++size) {
      text.Get("LEVEL COMPLETE", size, 3, 0);
      text.Get("+25", size, 0, 0);
    }
    for (int n = from; n < to; ++n) {
      text.Get(std::to_string(n), 30, 2, 0);
      text.Get(std::to_string(n * 7), 48, 0, 0);
    }
  };
  text.MakeSparePages();  // as the display does after its first frames
  play(0, 100);
  const auto textures = text.TexturesMade();
  const auto glyphs = text.GlyphCount();
  EXPECT_EQ(textures, static_cast<std::uint64_t>(engine::TextRenderer::kMaxPages));  // all made before play
  play(100, 5000);
  EXPECT_EQ(text.TexturesMade(), textures);
  EXPECT_EQ(text.GlyphCount(), glyphs);
  EXPECT_LE(text.CachedCount(), engine::TextRenderer::kCacheCapacity);
}

// Whatever a session throws at it, pages, laid-out texts and faces stay bounded, and a text in use keeps
// working after its page was emptied and filled again.
TEST_F(TextRendererTest, PagesLayoutsAndFacesStayBounded) {
  auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  text.Get("1", 10, 0, 0);
  const auto before = openDescriptors();
  for (int size = 10; size < 260; size += 3) {
    // A layout lives until the next Get (which may empty a page and drop every layout).
    const int plainWidth = text.Get("SCORE 1234", size, 0, 0).width;
    const auto& outlined = text.Get("SCORE 1234", size, 4, 0);
    ASSERT_FALSE(outlined.outlined.empty()) << size;
    EXPECT_EQ(outlined.width, plainWidth);
    ASSERT_LE(text.PageCount(), static_cast<std::size_t>(engine::TextRenderer::kMaxPages));
    ASSERT_LE(text.OpenFaces(), engine::TextRenderer::kFaceCapacity);
    ASSERT_LE(text.CachedCount(), engine::TextRenderer::kCacheCapacity);
  }
  for (int i = 0; i < 3 * static_cast<int>(engine::TextRenderer::kCacheCapacity); ++i) {
    text.Get(std::to_string(i), 20, 0, 0);
    ASSERT_LE(text.CachedCount(), engine::TextRenderer::kCacheCapacity);
  }
  EXPECT_LE(openDescriptors(), before);
  EXPECT_EQ(text.PageCount(), static_cast<std::size_t>(engine::TextRenderer::kMaxPages));
  const auto& score = text.Get("SCORE", 33, 2, 0);
  EXPECT_EQ(score.fill.size(), 5u);
  EXPECT_EQ(score.outlined.size(), 5u);
  Clear();
  Draw(score, false, 10, 10);
  int inked = 0;
  for (int r : Reds()) inked += r > 128;
  EXPECT_GT(inked, 200);
}

TEST_F(TextRendererTest, SizeStepsShrinkByLittleAndCoverEverySize) {
  for (int size = 1; size <= 1024; ++size) {
    const int step = engine::TextRenderer::SizeStep(size);
    ASSERT_GE(step, size);
    ASSERT_LE(step, size * 106 / 100 + 1) << size;
  }
  EXPECT_EQ(engine::TextRenderer::SizeStep(24), 24);
  EXPECT_EQ(engine::TextRenderer::SizeStep(64), 64);
}

}  // namespace
