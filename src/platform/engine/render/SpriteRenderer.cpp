/*
 * Sizes the sprite in world units and hands it to the draw context while the component is enabled.
 * Draw and OpaqueCover both go through WorldSize, so a sprite that draws nothing covers nothing
 * either.
 */
#include <algorithm>
#include <cmath>

#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/core/Transform.h>
#include <engine/render/DrawContext.h>
#include <engine/render/RenderWorld.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/SpriteRenderer.h>

namespace engine {

void SpriteRenderer::Deserialize(const Fields& f) {
  f.Get("sprite", sprite);
  f.Get("color", color);
  f.Get("flipX", flipX);
  f.Get("flipY", flipY);
  f.Get("size", size);
  ReadSorting(f);
}

void SpriteRenderer::OnEnable() {
  RegisterSorted(scene());
}

void SpriteRenderer::OnDisable() {
  UnregisterDrawable();
}

bool SpriteRenderer::WorldSize(DrawContext& context, Vector2& s) const {
  if (sprite.empty() || color.a <= 0.0f) return false;
  const Vector3 scale = transform().LossyScale();
  s = size;
  // Only (0, 0) asks for the sprite's own size; one zero side alone ends in false below. A 200 x
  // 50 pixel sprite at scale (2, -1) gives (4, -0.5): 4 by 0.5 units, mirrored vertically.
  if (s.x == 0.0f && s.y == 0.0f) {
    const Sprite* info = context.Atlas().Find(sprite);
    s = info ? info->size / kReferencePixelsPerUnit : Vector2{1.0f, 1.0f};
  }
  s = {s.x * scale.x, s.y * scale.y};
  return s.x != 0.0f && s.y != 0.0f;
}

void SpriteRenderer::Draw(DrawContext& context) {
  Vector2 s;
  if (!WorldSize(context, s)) return;
  const Transform& t = transform();
  // A negative scale mirrors, as a flip does.
  context.DrawWorldSprite(sprite, t.Position(), {std::fabs(s.x), std::fabs(s.y)}, t.Rotation(), color,
                          flipX != (s.x < 0.0f), flipY != (s.y < 0.0f));
}

// A tint alpha below 1 lets what lies behind show through, so such a sprite never counts as cover.
bool SpriteRenderer::OpaqueCover(DrawContext& context, Rect& target) {
  Vector2 s;
  if (color.a < 1.0f || !WorldSize(context, s)) return false;
  const Transform& t = transform();
  // A turned sprite does not fill an axis-aligned Rect.
  if (t.Rotation() != 0.0f) return false;
  return context.WorldSpriteCover(sprite, t.Position(), {std::fabs(s.x), std::fabs(s.y)},
                                  flipX != (s.x < 0.0f), flipY != (s.y < 0.0f), target);
}

}  // namespace engine
