/*
 * Maps a tween's progress to an eased value through a table that pairs a name with a function.
 * Evaluate picks the row by the enum's number and handles both ends itself, so the functions
 * matter strictly between 0 and 1. The same rows serve the JSON reader and writer, which store a
 * curve by name. The order of the rows must therefore match the order of the enum: a row out of
 * place would give a curve the wrong name and shape.
 */
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include <engine/tween/Ease.h>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Pow(float b, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= b;
  return r;
}
float InPow(float t, int n) {
  return Pow(t, n);
}
// The In curve turned about the middle: it runs backwards from the end, so the fast part comes
// first.
float OutPow(float t, int n) {
  return 1.0f - Pow(1.0f - t, n);
}
// Two half-size curves that meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
// 0.75 gives 1 - 0.25 * 0.5 = 0.875.
float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

// Four arcs of one parabola, moved sideways and up. As n equals d * d, the arcs touch 1 where they
// join. For t = 0.5 the second arc applies: t becomes about -0.045 and the result is 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

using Curve = float (*)(float);

// A row has no field for its Ease; its position in the table says which one it is.
struct Entry {
  std::string_view name;
  Curve curve;
};

// One table, indexed by Ease; every curve is a pure function of t with f(0) = 0 and f(1) = 1.
const std::array<Entry, kEaseCount> kCurves{{
    {"Linear", [](float t) { return t; }},
    {"InSine", [](float t) { return 1.0f - std::cos(t * kPi * 0.5f); }},
    {"OutSine", [](float t) { return std::sin(t * kPi * 0.5f); }},
    {"InOutSine", [](float t) { return -(std::cos(kPi * t) - 1.0f) * 0.5f; }},
    {"InQuad", [](float t) { return InPow(t, 2); }},
    {"OutQuad", [](float t) { return OutPow(t, 2); }},
    {"InOutQuad", [](float t) { return InOutPow(t, 2); }},
    {"InCubic", [](float t) { return InPow(t, 3); }},
    {"OutCubic", [](float t) { return OutPow(t, 3); }},
    {"InOutCubic", [](float t) { return InOutPow(t, 3); }},
    {"InQuart", [](float t) { return InPow(t, 4); }},
    {"OutQuart", [](float t) { return OutPow(t, 4); }},
    {"InOutQuart", [](float t) { return InOutPow(t, 4); }},
    {"InQuint", [](float t) { return InPow(t, 5); }},
    {"OutQuint", [](float t) { return OutPow(t, 5); }},
    {"InOutQuint", [](float t) { return InOutPow(t, 5); }},
    {"InExpo", [](float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }},
    {"OutExpo", [](float t) { return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t); }},
    {"InOutExpo",
     [](float t) {
       // The formula alone would give 2^-10 / 2, about 0.0005, at t = 0, so the ends are set by
       // hand.
       if (t <= 0.0f) return 0.0f;
       if (t >= 1.0f) return 1.0f;
       return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
     }},
    {"InCirc", [](float t) { return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t)); }},
    {"OutCirc", [](float t) { return std::sqrt(std::fmax(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f))); }},
    {"InOutCirc",
     [](float t) {
       // fmax keeps a rounding error from putting a negative number under the root, which would
       // give NaN.
       return t < 0.5f ? (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t))) * 0.5f
                       : (std::sqrt(std::fmax(0.0f, 1.0f - Pow(-2.0f * t + 2.0f, 2))) + 1.0f) * 0.5f;
     }},
    {"InBack", [](float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }},
    {"OutBack",
     [](float t) {
       // u runs from -1 to 0. At t = 0.5 the result is 1 - 0.338 + 0.425, about 1.088, already
       // past the end value before it settles back.
       const float u = t - 1.0f;
       return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
     }},
    {"InOutBack",
     [](float t) {
       return t < 0.5f ? (4.0f * t * t * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) * 0.5f
                       : (Pow(2.0f * t - 2.0f, 2) * ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) +
                          2.0f) *
                             0.5f;
     }},
    {"InElastic",
     [](float t) {
       if (t <= 0.0f) return 0.0f;
       if (t >= 1.0f) return 1.0f;
       // The power of two grows towards the end while the sine swings, one full swing taking 0.3
       // of t.
       return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
     }},
    {"OutElastic",
     [](float t) {
       if (t <= 0.0f) return 0.0f;
       if (t >= 1.0f) return 1.0f;
       // At t = 0.15 the sine is at its peak of 1 and the factor is 2^-1.5, so the value reaches
       // about 1.35.
       return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
     }},
    {"InOutElastic",
     [](float t) {
       if (t <= 0.0f) return 0.0f;
       if (t >= 1.0f) return 1.0f;
       const float s = std::sin((20.0f * t - 11.125f) * kElasticInOut);
       // At t = 0.5 s is -1 and both halves give 0.5, so there is no jump.
       return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) * 0.5f
                       : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
     }},
    {"InBounce", [](float t) { return 1.0f - OutBounce(1.0f - t); }},
    {"OutBounce", [](float t) { return OutBounce(t); }},
    {"InOutBounce",
     [](float t) {
       return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                       : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
     }},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
  const int i = static_cast<int>(ease);
  // Guards the table index; a value outside it runs as a straight line, in step with EaseName,
  // which answers "Linear".
  if (i < 0 || i >= kEaseCount) return t;
  // Gives exact end values, free of the rounding in the curves.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return kCurves[i].curve(t);
}

std::string_view EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kCurves[i].name : std::string_view("Linear");
}

// The match is exact, including upper and lower case.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (kCurves[i].name == name) return static_cast<Ease>(i);
  return std::nullopt;
}

void from_json(const nlohmann::json& j, Ease& ease) {
  if (!j.is_string()) throw nlohmann::json::type_error::create(302, "an easing curve is named by a text", &j);
  const auto found = EaseFromName(j.get_ref<const std::string&>());
  if (!found)
    throw nlohmann::json::other_error::create(501, "unknown easing curve \"" + j.get<std::string>() + "\"",
                                              &j);
  // Reached after both checks, so a refused value leaves ease as it was.
  ease = *found;
}

void to_json(nlohmann::json& j, const Ease& ease) {
  j = std::string(EaseName(ease));
}

}  // namespace engine
