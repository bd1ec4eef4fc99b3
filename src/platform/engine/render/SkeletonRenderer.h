#pragma once

#include <string>

#include <engine/core/Component.h>
#include <engine/render/SortedDrawable.h>

namespace engine {

class SkeletonAnimation;

// Draws the pose of the SkeletonAnimation on the same object (its Parts(), back to front) at the
// object's transform, as one item of the world's draw list with its own sorting layer and order.
// Each part is its sprite at the sprite's own size (reference pixels / 100) times the part's scale.
class SkeletonRenderer final : public Component, public SortedDrawable {
 public:
  static constexpr float kReferencePixelsPerUnit = 100.0f;

  void Draw(DrawContext& context) override;

  void Deserialize(const Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
