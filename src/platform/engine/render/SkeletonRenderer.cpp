/*
 * Draws the parts of a skeleton pose as sprites, combining each part's placement with the object's
 * transform. All parts go out in one Draw call, in the order the animation lists them, so other
 * drawables cannot sort between them.
 */
#include <algorithm>
#include <cmath>

#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/core/Transform.h>
#include <engine/render/DrawContext.h>
#include <engine/render/RenderWorld.h>
#include <engine/render/SkeletonRenderer.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/SpriteRenderer.h>
#include <engine/skeleton/SkeletonAnimation.h>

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
    // A 200 x 100 sprite measures 2 x 1 world units; one missing from the atlas counts as 1 x 1.
    const Vector2 natural = info ? info->size / kReferencePixelsPerUnit : Vector2{1.0f, 1.0f};
    const Vector2 s{natural.x * part.scale.x * scale.x, natural.y * part.scale.y * scale.y};
    if (s.x == 0.0f || s.y == 0.0f) continue;
    Vector3 at = t.TransformPoint({part.position.x, part.position.y, 0.0f});
    // The parts share the object's depth, whatever the transform did to z.
    at.z = depth;
    // The size goes in as positive and the sign as a flip, so a mirrored part on a mirrored object
    // (-1 times -1) is not flipped.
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
