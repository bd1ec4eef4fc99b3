/*
 * Draws each visible part of an animated skeleton as a sprite, combining the part's pose with the
 * object's transform. OnEnable and OnDisable put the component in and out of the draw list, and
 * Draw reads the pose afresh.
 */
#include "platform/render/SkeletonRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace engine {

void SkeletonRenderer::Draw(DrawContext& context) {
  // Looked up each frame: the animation may be added or removed after this component.
  const SkeletonAnimation* skeleton = object().GetComponent<SkeletonAnimation>();
  if (!skeleton || !skeleton->enabled()) return;
  const Transform& t = transform();
  const Vector3 scale = t.LossyScale();
  const float rotation = t.Rotation();
  const float depth = t.Position().z;
  for (const SkeletonPart& part : skeleton->Parts()) {
    if (part.sprite.empty() || part.color.a <= 0.0f) continue;
    const Sprite* info = context.Atlas().Find(part.sprite);
    // A sprite missing from the atlas counts as 1 x 1 units.
    const Vector2 natural = info ? info->size / kReferencePixelsPerUnit : Vector2{1.0f, 1.0f};
    // The sign carries mirroring: a 200 x 100 sprite with part scale (-1, 1) on an unscaled object
    // gives (-2, 1), drawn 2 x 1 and flipped in x.
    const Vector2 s{natural.x * part.scale.x * scale.x, natural.y * part.scale.y * scale.y};
    if (s.x == 0.0f || s.y == 0.0f) continue;
    Vector3 at = t.TransformPoint({part.position.x, part.position.y, 0.0f});
    // All parts share the object's depth, whatever the transform made of z.
    at.z = depth;
    context.DrawWorldSprite(part.sprite, at, {std::fabs(s.x), std::fabs(s.y)}, rotation + part.rotation,
                            part.color, s.x < 0.0f, s.y < 0.0f);
  }
}

void SkeletonRenderer::Deserialize(const Fields& f) {
  ReadSorting(f);
}

void SkeletonRenderer::OnEnable() {
  RegisterSorted(scene());
}

void SkeletonRenderer::OnDisable() {
  UnregisterDrawable();
}

}  // namespace engine
