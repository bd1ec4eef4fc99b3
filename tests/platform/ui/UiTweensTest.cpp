/*
 * Runs the UI tween shortcuts against one canvas panel that carries a rect, a canvas group, an
 * image and a slider. Time on the headless engine is moved by hand, so values can be read in
 * mid-flight and after the end. The later steps check that tweens stop with a kill on the
 * transform and with the panel's destruction.
 */
#include <engine/core/Scene.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/Slider.h>
#include <engine/ui/UiTweens.h>

#include "UiFixture.h"

namespace engine::testing {
namespace {

class UiTweensTest : public UiFixture {
 protected:
  void SetUp() override {
    SetView(540, 960);
    Load(CanvasWith(R"([
      {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "CanvasGroup", "alpha": 0},
        {"type": "Image", "imageType": "Filled"}, {"type": "Slider", "maxValue": 100}]}
    ])"));
  }
};

TEST_F(UiTweensTest, ShortcutsReachTheirEndAndStopWithTheirTarget) {
  RectTransform& rt = Rt("Canvas/Panel");
  UiTweens::AnchorPosY(rt, 630, 0.5f);
  UiTweens::Fade(Get<CanvasGroup>("Canvas/Panel"), 1.0f, 0.25f);
  UiTweens::FillAmount(Get<Image>("Canvas/Panel"), 0.0f, 0.5f);
  UiTweens::Value(Get<Slider>("Canvas/Panel"), 40.0f, 0.5f);
  // Halfway through the 0.5 s move: strict bounds show it is under way without fixing its easing.
  engine.AdvanceSeconds(0.25);
  EXPECT_GT(rt.anchoredPosition().y, 0.0f);
  EXPECT_LT(rt.anchoredPosition().y, 630.0f);
  // 0.55 s in all, past the longest tween, so the end values must be exact.
  engine.AdvanceSeconds(0.3);
  EXPECT_FLOAT_EQ(rt.anchoredPosition().y, 630.0f);
  EXPECT_FLOAT_EQ(Get<CanvasGroup>("Canvas/Panel").alpha, 1.0f);
  EXPECT_FLOAT_EQ(Get<Image>("Canvas/Panel").fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(Get<Slider>("Canvas/Panel").value(), 40.0f);

  // Keyed on the Transform: one kill stops the move with any scale tween.
  UiTweens::AnchorPosX(rt, 300, 1.0f);
  Tweens::Of(engine).Scale(rt.transform(), 2.0f, 1.0f);
  // Exactly 2 also means the finished tweens above are no longer counted.
  EXPECT_EQ(Tweens::Of(engine).Kill(rt.transform()), 2);

  UiTweens::AnchorPosX(rt, 300, 1.0f);
  engine.scene()->Destroy(&Find("Canvas/Panel"));
  engine.Advance(30);  // would touch a dead element if it did not stop
  EXPECT_EQ(Tweens::Of(engine).ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
