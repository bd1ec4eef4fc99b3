#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/render/Drawable.h"

namespace engine {

// Draws one sprite of the atlas at its object's transform (position, z rotation, scale).
class SpriteRenderer final : public Component, public Drawable {
 public:
  static constexpr int kMinOrder = -32768;
  static constexpr int kMaxOrder = 32767;
  static constexpr float kReferencePixelsPerUnit = 100.0f;

  std::string sprite;
  Color color{};
  bool flipX = false;
  bool flipY = false;
  // Draw size in world units before the transform's scale; (0, 0) uses the sprite's own size
  // (its reference pixels / 100).
  Vector2 size{};

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);  // clamped to a 16-bit signed range
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayer(std::string name);

  // Drawable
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
