#pragma once

#include <vector>

#include <engine/core/Component.h>

namespace engine {
class Image;
}

namespace zamborra {

// Makes the sparkle images over a coin-stack picture twinkle one after another, without end.
class CoinStackSparkles : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.4f;
  static constexpr float kStagger = 0.3f;

  std::vector<engine::Image*> sparkles;

  void Deserialize(const engine::Fields& f) override;
  void Start() override;
};

}  // namespace zamborra
