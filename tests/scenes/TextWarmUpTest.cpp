#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Display.h"
#include "platform/render/TextRenderer.h"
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
    const int warmed = TextWarmUp::Run(text, *GameScenes::Prepared(t.engine(), GameScenes::kGame),
                                       {static_cast<float>(width), static_cast<float>(height)});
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

}  // namespace
}  // namespace zamborra::testing
