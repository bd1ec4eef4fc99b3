/*
 * Forwards skeleton and skin requests to the SkeletonAnimation on the same object, which is looked
 * up on each call and may be absent.
 */
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/ui/SkeletonGraphic.h>

namespace engine {

void SkeletonGraphic::Deserialize(const Fields& f) {
  Graphic::Deserialize(f);
  f.Get("unitSize", unitSize);
}

SkeletonAnimation* SkeletonGraphic::Skeleton() const {
  return object().GetComponent<SkeletonAnimation>();
}

bool SkeletonGraphic::HasSkeleton() const {
  const SkeletonAnimation* s = Skeleton();
  return s && s->HasSkeleton();
}

bool SkeletonGraphic::SetSkin(std::string_view name) {
  SkeletonAnimation* s = Skeleton();
  // The checks run in order, so a missing component or skeleton gives false before SetSkin is
  // reached.
  return s && s->HasSkeleton() && s->SetSkin(name);
}

}  // namespace engine
