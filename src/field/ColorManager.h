#pragma once

#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Component.h>

#include "base/SingletonBehaviour.h"

namespace zamborra {

// The colours of the field: targets by their hit points, effects at random.
// Authored gradients: "colorGradient": [[0, "#3FD16B"], [0.5, "#FFC83D"], [1, "#FF4A5A"]] (position, colour).
class ColorManager : public SingletonBehaviour<ColorManager> {
 public:
  // Colour keys blended linearly; positions outside 0..1 take the end colours.
  struct Gradient {
    struct Key {
      float time = 0.0f;
      engine::Color color{};
    };
    std::vector<Key> keys;
    engine::Color Evaluate(float t) const;
  };

  Gradient colorGradient;
  Gradient colorGradientExplosion;

  void Deserialize(const engine::Fields& f) override;

  engine::Color GetColor(int maxValue, int currValue) const;
  engine::Color GetRandomColor();
};

}  // namespace zamborra
