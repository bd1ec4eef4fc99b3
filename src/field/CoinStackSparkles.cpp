/*
 * Gives each linked image its own endless fade, started later the further down the list it stands.
 */
#include "field/CoinStackSparkles.h"

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/tween/Tween.h>
#include <engine/ui/Image.h>
#include <engine/ui/UiTweens.h>

namespace zamborra {

void CoinStackSparkles::Deserialize(const engine::Fields& f) {
  f.Refs("sparkles", sparkles);
}

void CoinStackSparkles::Start() {
  for (std::size_t i = 0; i < sparkles.size(); ++i) {
    if (sparkles[i] == nullptr) continue;
    // A null entry still uses up its turn: the third image starts after 2 * 0.3 = 0.6 s either
    // way.
    engine::UiTweens::Fade(*sparkles[i], 1.0f, kFadeSeconds)
        .SetDelay(static_cast<float>(i) * kStagger)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

}  // namespace zamborra
