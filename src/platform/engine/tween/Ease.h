#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace engine {

// The standard easing curves. Scene files name them by these names ("OutBack", "InOutSine").
enum class Ease : unsigned char {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Where a tween names no curve it runs on this one: a quick start that settles softly.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Curve value at normalised time t (0..1; clamped). Back and Elastic overshoot 0..1 on purpose.
float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

// Authored form: the curve's name. An unknown name is a malformed value.
void from_json(const nlohmann::json& j, Ease& ease);
void to_json(nlohmann::json& j, const Ease& ease);

}  // namespace engine
