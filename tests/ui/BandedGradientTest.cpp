/*
 * Loads a four-band gradient from scene JSON and inspects the child objects it creates. Each band
 * is looked up by its numbered name, then its anchors, colour and raycast flag are compared with
 * values worked out from the two end colours. A second load with zero bands must be refused with a
 * scene error.
 */
#include <gtest/gtest.h>

#include <engine/core/Scene.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>

#include "support/GameTestScene.h"
#include "ui/BandedGradient.h"

namespace zamborra {
namespace {

TEST(BandedGradientTest, StripesRunFromTheTopColourToTheBottomOneInEightBitSteps) {
  testing::GameTestScene t;
  t.LoadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gradient", "components": [{"type": "RectTransform"},
      {"type": "BandedGradient", "top": "#000000", "bottom": "#FF8001", "bands": 4}]}]}]})");
  engine::SceneObject& g = *t.scene().Find("Canvas/Gradient");
  ASSERT_EQ(g.Children().size(), 4u);
  // Four bands have three intervals, so green 0x80 gives 0, 42.67, 85.33 and 128 before rounding.
  const float greens[] = {0.0f, 43.0f, 85.0f, 128.0f};  // 128 / 3 steps, each rounded to a whole step
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    engine::SceneObject* band = t.scene().Find("Canvas/Gradient/Band_" + std::to_string(i));
    ASSERT_NE(band, nullptr);
    const auto* rect = band->GetComponent<engine::RectTransform>();
    // Each band covers a quarter of the height: band 1 reaches from 0.75 down to 0.5.
    EXPECT_FLOAT_EQ(rect->anchorMax().y, 1.0f - 0.25f * static_cast<float>(i)) << "the first band is on top";
    EXPECT_FLOAT_EQ(rect->anchorMin().y, 0.75f - 0.25f * static_cast<float>(i));
    const auto* image = band->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(image->color.g, greens[i] / 255.0f);
    EXPECT_FALSE(image->raycastTarget());
  }
  // The last band must carry the bottom colour itself, with red 0xFF and blue 0x01.
  EXPECT_FLOAT_EQ(t.scene().Find("Canvas/Gradient/Band_3")->GetComponent<engine::Image>()->color.r, 1.0f);
  EXPECT_FLOAT_EQ(t.scene().Find("Canvas/Gradient/Band_3")->GetComponent<engine::Image>()->color.b,
                  1.0f / 255.0f);

  EXPECT_THROW(
      t.LoadJson(R"({"objects": [{"name": "G", "components": [{"type": "BandedGradient", "bands": 0}]}]})"),
      engine::SceneError);
}

}  // namespace
}  // namespace zamborra
