#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <engine/core/Log.h>
#include <engine/render/DrawContext.h>
#include <engine/render/Drawable.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/TextRenderer.h>

#include "GlTarget.h"
#include "RenderFixture.h"

namespace {

using engine::DrawContext;
using engine::Log;
using engine::Rect;
using render_test::GlTarget;
using render_test::kSize;

// A drawable that only reports an opaque rectangle it would hide (its drawing is not the point).
class Cover final : public engine::Drawable {
 public:
  explicit Cover(Rect target) : target_(target) {}
  void Draw(DrawContext&) override {}
  bool OpaqueCover(DrawContext&, Rect& target) override {
    target = target_;
    return true;
  }

 private:
  Rect target_;
};

// Draws through the context what a test asks for.
class Calls final : public engine::Drawable {
 public:
  explicit Calls(std::function<void(DrawContext&)> draw) : draw_(std::move(draw)) {}
  void Draw(DrawContext& context) override { draw_(context); }

 private:
  std::function<void(DrawContext&)> draw_;
};

// The drawing context on SDL's OpenGL renderer, as in a window, with the fixture's sprites; the
// warnings logged while it draws are kept.
class DrawContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl.renderer()) GTEST_SKIP() << "no OpenGL renderer here";
    dir = render_test::WriteSpriteFixture("draw_context");
    atlas.Load(dir / "sprites.json");
    atlas.Attach(gl.renderer());
    context = std::make_unique<DrawContext>(gl.renderer(), atlas, text);
    previous = Log::SetSink([this](Log::Level level, std::string_view line) {
      if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
  }
  void TearDown() override {
    if (!gl.renderer()) return;
    Log::SetSink(previous);
    context.reset();
    atlas.Attach(nullptr);
    text.Attach(nullptr);
    std::filesystem::remove_all(dir);
  }
  // One frame of the list, as the display draws it; the target read back.
  std::vector<std::uint32_t> Frame(const std::vector<engine::Drawable*>& list) {
    SDL_SetRenderDrawColor(gl.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(gl.renderer());
    context->BeginFrame({0.0f, 0.0f, 2.0f * kSize, kSize}, nullptr);
    context->CollectCovers(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
      context->Drawing(i);
      list[i]->Draw(*context);
    }
    context->Flush();
    return gl.Read();
  }

  GlTarget gl;
  std::filesystem::path dir;
  engine::SpriteAtlas atlas;
  engine::TextRenderer text;
  std::unique_ptr<DrawContext> context;
  Log::Sink previous;
  std::vector<std::string> warnings;
};

TEST_F(DrawContextTest, APieceOutsideTheViewUnderACoverLeavesTheRestOfItsBatchDrawn) {
  atlas.SetPixelScale(0.1f);  // 10 x 10 pixel sprites, sharing a page
  // A panel that ends on the view's top edge: its middle piece is wholly above the view, and cut to
  // the view it turned inside out, its texture coordinates far past its page. Then a square of the
  // same page, in the same batch, in the view.
  engine::SpriteStyle sliced;
  sliced.color = {0, 0, 1, 1};
  sliced.sliced = true;
  sliced.sliceScale = 0.5f;  // 10 pixel borders round a middle of one
  Calls draws([&](DrawContext& c) {
    c.DrawSprite("panel", {0.0f, kSize, 2.0f * kSize, 21.0f}, sliced);
    c.DrawSprite("white", {2.0f, 2.0f, 8.0f, 8.0f}, {.color = {1, 1, 1, 1}});
  });
  Cover floor({kSize, 0.0f, kSize, kSize});  // the right half, drawn after
  const std::vector<std::uint32_t> px = Frame({&draws, &floor});
  EXPECT_EQ(px[(kSize - 6) * 2 * kSize + 6], 0xFFFFFFFFu) << "the square";
  EXPECT_EQ(px[2 * kSize + 20], 0xFF000000u) << "nothing of the panel shows";
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(DrawContextTest, RadialFillsGiveTheDriverNoCoordinatePastTheirTexture) {
  atlas.SetPixelScale(2.0f);  // a texture of its own: its edges are the texture's
  // Edge points a rounding error outside the rectangle once had the whole batch refused.
  Calls fills([](DrawContext& c) {
    for (int size = 3; size <= 40; ++size)
      for (int step = 1; step < 16; ++step)
        for (int origin = 0; origin < 4; ++origin) {
          engine::SpriteStyle style;
          style.color = {1, 1, 1, 1};
          style.fill = engine::FillMethod::Radial360;
          style.fillAmount = static_cast<float>(step) / 16.0f;
          style.fillOrigin = origin;
          const float s = static_cast<float>(size) * 0.37f;
          c.DrawSprite("white", {1.3f, 0.7f, s, s * 1.1f}, style);
        }
  });
  Frame({&fills});
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
