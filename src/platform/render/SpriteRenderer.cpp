/*
 * Loads a sprite's settings, registers it for sorted drawing while enabled, and works out its
 * final size and mirroring on each draw.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteAtlas.h"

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

void SpriteRenderer::Draw(DrawContext& context) {
  if (sprite.empty() || color.a <= 0.0f) return;
  const Transform& t = transform();
  const Vector3 scale = t.LossyScale();
  Vector2 s = size;
  if (s.x == 0.0f && s.y == 0.0f) {
    const Sprite* info = context.Atlas().Find(sprite);
    // A sprite of 250 x 100 reference pixels becomes 2.5 x 1 units; one the atlas does not know
    // falls back to a 1 x 1 square.
    s = info ? info->size / kReferencePixelsPerUnit : Vector2{1.0f, 1.0f};
  }
  // The sign is kept for the flip test below: flipX with a scale of -1 compares true with true, so
  // the two mirrors cancel.
  s = {s.x * scale.x, s.y * scale.y};
  if (s.x == 0.0f || s.y == 0.0f) return;
  // A negative scale mirrors, as a flip does.
  context.DrawWorldSprite(sprite, t.Position(), {std::fabs(s.x), std::fabs(s.y)}, t.Rotation(), color,
                          flipX != (s.x < 0.0f), flipY != (s.y < 0.0f));
}

}  // namespace engine
