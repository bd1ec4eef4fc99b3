#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Routines.h>
#include <engine/render/Display.h>
#include <engine/render/Screen.h>
#include <engine/render/TextRenderer.h>

#include "scenes/GameScenes.h"
#include "scenes/TextWarmUp.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {
namespace {

// What the splash lays out is what the game scene's first drawn frame draws and measures: at the
// phone's size that frame rasterises no glyph. At twice the size the warm-up stops at its budget, inside
// one glyph page, so the atlas never empties a page for it.
TEST(TextWarmUpTest, TheGameScenesFirstDrawnFrameFindsTheGlyphsItDraws) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(width);
    GameTestScene t;
    engine::Display::Options o;
    o.headless = true;
    o.width = width;
    o.height = height;
    engine::Display display(t.engine(), o);
    auto& text = engine::TextRenderer::Of(t.engine());
    if (!text.Available()) GTEST_SKIP() << "no font on this machine";
    GameScenes::Install(t.engine(), GameTestScene::Assets());
    GameScenes::Prepare(t.engine(), GameScenes::kGame);
    ASSERT_NE(GameScenes::Prepared(t.engine(), GameScenes::kGame), nullptr);
    TextWarmUp warmUp(text, *GameScenes::Prepared(t.engine(), GameScenes::kGame),
                      {static_cast<float>(width), static_cast<float>(height)});
    int frames = 1;
    while (!warmUp.Step(2.0)) ++frames;
    EXPECT_GT(frames, 1) << "spread over frames";
    const int warmed = warmUp.Added();
    EXPECT_GT(warmed, 100);
    EXPECT_EQ(text.PageCount(), 1u);
    const std::size_t glyphs = text.GlyphCount();
    t.engine().LoadScene(GameScenes::kGame);
    t.Frames(1);
    if (width == 540) {
      EXPECT_EQ(text.GlyphCount(), glyphs) << "the first drawn frame made glyphs";
    }
    EXPECT_GE(text.GlyphCount(), glyphs) << "no glyph was dropped";
  }
}

// Glyphs laid out ahead sit elsewhere on the page than the draw would have put them: the picture is the
// same, pixel for pixel (glyphs packed without their clear border would show their new neighbours).
TEST(TextWarmUpTest, TheMenuLooksTheSameWithTheGlyphsLaidOutAhead) {
  std::string shots[2];
  for (const bool warm : {false, true}) {
    GameTestScene t;
    engine::Display::Options o;
    o.headless = true;
    engine::Display display(t.engine(), o);
    auto& text = engine::TextRenderer::Of(t.engine());
    if (!text.Available()) GTEST_SKIP() << "no font on this machine";
    GameScenes::Install(t.engine(), GameTestScene::Assets());
    GameScenes::Prepare(t.engine(), GameScenes::kGame);
    if (warm) {
      TextWarmUp warmUp(text, *GameScenes::Prepared(t.engine(), GameScenes::kGame), {540, 960});
      while (!warmUp.Step(10.0)) {
      }
    }
    t.engine().LoadScene(GameScenes::kGame);
    const auto file = std::filesystem::temp_directory_path() /
                      ("zamborra_warm_" + std::to_string(warm) + "_" + std::to_string(::getpid()) + ".png");
    t.Frames(90);  // the menu has faded in
    t.engine().routines().Start(nullptr, engine::Wait::EndOfFrame, 0.0f,
                                [&] { engine::Screen::Of(t.engine()).Capture(file); });
    t.Frames(1);
    std::ifstream in(file, std::ios::binary);
    shots[warm].assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(file);
  }
  ASSERT_FALSE(shots[0].empty());
  EXPECT_TRUE(shots[0] == shots[1]) << "the warmed atlas changed the picture";
}

}  // namespace
}  // namespace zamborra::testing
