/*
 * Ties a UI graphic to the SkeletonAnimation beside it on the same object, which is looked up
 * afresh on each call rather than kept; a skin change is refused with false until that animation
 * has a skeleton.
 */
#include "platform/ui/SkeletonGraphic.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/skeleton/SkeletonAnimation.h"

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
  return s && s->HasSkeleton() && s->SetSkin(name);
}

}  // namespace engine
