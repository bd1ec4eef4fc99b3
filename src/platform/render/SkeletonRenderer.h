#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/render/Drawable.h"

namespace engine {

class SkeletonAnimation;

// Draws the pose of the SkeletonAnimation on the same object (its Parts(), back to front) at the
// object's transform, as one item of the world's draw list with its own sorting layer and order.
// Each part is its sprite at the sprite's own size (reference pixels / 100) times the part's scale.
class SkeletonRenderer final : public Component, public Drawable {
 public:
  static constexpr float kReferencePixelsPerUnit = 100.0f;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  void SetSortingLayer(std::string name);

  void Draw(DrawContext& context) override;
  int SortingLayer() const override { return sortingLayer_; }
  int SortingOrder() const override { return sortingOrder_; }

  void Deserialize(const Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string sortingLayerName_ = "Default";
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
};

}  // namespace engine
