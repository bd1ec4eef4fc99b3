/*
 * Checks the easing curves against known values, at and beyond both ends, and through their names.
 * One test samples chosen points from a table, the next walks the whole enum by number, and the
 * last reads curves from JSON, where a bad value must throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include <engine/tween/Ease.h>

namespace engine {
namespace {

struct CurvePoint {
  Ease ease;
  float t;
  float expected;
};

// Values worked out by hand from the curves' formulas.
TEST(Ease, CurvesAtKnownPoints) {
  // Several rows can be checked against each other, since an Out curve mirrors its In curve: at
  // 0.5 the two add up to 1, as with 0.234375 and 0.765625 for Bounce. Back and Elastic leave the
  // range 0 to 1 on the way, so results must not be clamped.
  const CurvePoint points[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  // The tolerance absorbs float rounding and is still far below the smallest expected value,
  // 0.015625.
  for (const auto& p : points)
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-4f) << EaseName(p.ease) << " at " << p.t;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsFoundByName) {
  // The cast relies on the enum's values running from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    // The ends must be practically exact. A bare exponential such as 2^(10t - 10) gives about
    // 0.001 at t = 0 and would fail here.
    EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
    EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
    EXPECT_FLOAT_EQ(Evaluate(ease, -0.5f), 0.0f) << EaseName(ease);  // clamped outside 0..1
    EXPECT_FLOAT_EQ(Evaluate(ease, 1.5f), 1.0f) << EaseName(ease);
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
  }
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  EXPECT_FALSE(EaseFromName("outback").has_value());  // names are exact
  EXPECT_FALSE(EaseFromName("").has_value());
}

TEST(Ease, ReadFromSceneValues) {
  EXPECT_EQ(nlohmann::json("InOutSine").get<Ease>(), Ease::InOutSine);
  // An unknown name throws instead of quietly falling back to kDefaultEase.
  EXPECT_THROW(nlohmann::json("Wobbly").get<Ease>(), nlohmann::json::exception);
  // Numbers are refused too, although the enum has integer values underneath; only names are
  // accepted.
  EXPECT_THROW(nlohmann::json(3).get<Ease>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace engine
