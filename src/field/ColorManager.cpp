/*
 * Reads two authored gradients and turns a number into a colour by blending the two keys around
 * it. Loading sorts the keys by position, and Evaluate relies on that order for its end checks and
 * its search. Hit points choose from one gradient by their share of a maximum, effects from the
 * other at a random position.
 */
#include "field/ColorManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>

namespace zamborra {

namespace {
void ReadGradient(const engine::Fields& f, const char* key, ColorManager::Gradient& out) {
  if (!f.Has(key)) return;
  const auto& list = f.Json()[key];
  const char* form = "expected a list of [position, colour] keys";
  if (!list.is_array() || list.empty()) f.Fail(key, form);
  out.keys.clear();
  for (const auto& k : list) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) f.Fail(key, form);
    ColorManager::Gradient::Key key_;
    key_.time = k[0].get<float>();
    try {
      key_.color = k[1].get<engine::Color>();
    } catch (const nlohmann::json::exception& e) {
      f.Fail(key, e.what());
    }
    out.keys.push_back(key_);
  }
  // Stable, so keys sharing a position keep their authored order and form a hard step between two
  // colours.
  std::stable_sort(out.keys.begin(), out.keys.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}
}  // namespace

engine::Color ColorManager::Gradient::Evaluate(float t) const {
  if (keys.empty()) return engine::Color::White();
  if (!(t > keys.front().time)) return keys.front().color;  // NaN too
  if (t >= keys.back().time) return keys.back().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.time - a.time;
    // With keys at 0 and 0.5, t = 0.25 lies halfway and mixes both equally.
    return span > 0.0f ? engine::Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
  }
  return keys.back().color;
}

void ColorManager::Deserialize(const engine::Fields& f) {
  ReadGradient(f, "colorGradient", colorGradient);
  ReadGradient(f, "colorGradientExplosion", colorGradientExplosion);
}

engine::Color ColorManager::GetColor(int maxValue, int currValue) const {
  // The divisor is at least 10, so a maximum of 4 at full value gives 0.4, not the end colour, and
  // a maximum of 0 cannot divide by zero.
  const int m = maxValue > 10 ? maxValue : 10;
  return colorGradient.Evaluate(static_cast<float>(currValue) / static_cast<float>(m));
}

engine::Color ColorManager::GetRandomColor() {
  return colorGradientExplosion.Evaluate(engine().random().Value());
}

}  // namespace zamborra
