#include <gtest/gtest.h>

#include <engine/ui/Image.h>

#include "field/CoinStackSparkles.h"
#include "support/GameTestScene.h"

namespace zamborra {
namespace {

// Each sparkle fades in over 0.4 s, 0.3 s after the one before, then back out, and so on.
TEST(CoinStackSparklesTest, SparklesTwinkleInTurnWithoutEnd) {
  testing::GameTestScene t;
  t.LoadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stack", "components": [{"type": "CoinStackSparkles", "sparkles": ["Canvas/Stack/A", "Canvas/Stack/B"]}],
     "children": [{"name": "A", "components": [{"type": "Image", "color": "#FFFFFF00"}]},
                  {"name": "B", "components": [{"type": "Image", "color": "#FFFFFF00"}]}]}]}]})");
  auto* a = t.scene().Find("Canvas/Stack/A")->GetComponent<engine::Image>();
  auto* b = t.scene().Find("Canvas/Stack/B")->GetComponent<engine::Image>();
  t.Frames(1);
  t.Seconds(0.2);
  EXPECT_GT(a->alpha(), 0.3f);
  EXPECT_EQ(b->alpha(), 0.0f);  // still waiting its turn
  t.Seconds(0.2);
  EXPECT_NEAR(a->alpha(), 1.0f, 0.05f);
  EXPECT_GT(b->alpha(), 0.0f);
  t.Seconds(0.4);
  EXPECT_LT(a->alpha(), 0.05f);  // back out
  t.Seconds(0.4);
  EXPECT_NEAR(a->alpha(), 1.0f, 0.05f);  // and in again
}

}  // namespace
}  // namespace zamborra
