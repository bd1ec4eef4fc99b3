#pragma once

#include <cstdint>
#include <string>

#include <engine/core/Color.h>
#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/render/SortedDrawable.h>

namespace engine {

// Draws one sprite of the atlas at its object's transform (position, z rotation, scale).
class SpriteRenderer final : public Component, public SortedDrawable {
 public:
  static constexpr float kReferencePixelsPerUnit = 100.0f;

  std::string sprite;
  Color color{};
  bool flipX = false;
  bool flipY = false;
  // Draw size in world units before the transform's scale; (0, 0) uses the sprite's own size
  // (its reference pixels / 100).
  Vector2 size{};

  // Drawable
  void Draw(DrawContext& context) override;
  bool OpaqueCover(DrawContext& context, Rect& target) override;

  void Deserialize(const Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The size in world units with the transform's scale (negative: mirrored); false when nothing shows.
  bool WorldSize(DrawContext& context, Vector2& s) const;
};

}  // namespace engine
