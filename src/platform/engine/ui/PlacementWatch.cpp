/*
 * Takes a snapshot of the placement of elements and their ancestors and later compares it with the
 * present state. Clear must come before the first Add, since it records the scene and the version
 * counters that Changed relies on.
 */
#include <algorithm>
#include <cstring>

#include <engine/core/Scene.h>
#include <engine/ui/PlacementWatch.h>

namespace engine {

void PlacementWatch::Clear(const Scene& scene) {
  scene_ = &scene;
  hierarchy_ = scene.HierarchyVersion();
  links_ = RectTransform::LinksGeneration();
  placed_.clear();
}

void PlacementWatch::Add(const SceneObject& element) {
  for (const SceneObject* o = &element; o; o = o->Parent()) {
    const bool seen =
        std::any_of(placed_.begin(), placed_.end(), [o](const Placed& p) { return p.object == o; });
    if (seen) return;  // and so is the rest of the way up
    Placed& p = placed_.emplace_back();
    p.object = o;
    p.rt = o->GetComponent<RectTransform>();
    Read(p, p.values);
  }
}

bool PlacementWatch::Changed() const {
  // Compared first: after a change of tree or components the noted pointers may no longer hold, so
  // they are not read.
  if (!scene_ || hierarchy_ != scene_->HierarchyVersion() || links_ != RectTransform::LinksGeneration())
    return true;
  float now[kValues];
  for (const Placed& p : placed_) {
    Read(p, now);
    // Comparing bits counts 0 and -0 as different, but an unchanged NaN as the same.
    if (std::memcmp(now, p.values, sizeof now) != 0) return true;
  }
  return false;
}

void PlacementWatch::Read(const Placed& p, float out[kValues]) {
  const Transform& t = p.object->transform();
  const float v[] = {t.localPosition.x, t.localPosition.y, t.localPosition.z, t.localRotation,
                     t.localScale.x,    t.localScale.y,    t.localScale.z};
  std::copy(v, v + 7, out);
  // Zeros fill the rest without a RectTransform, so the comparison never meets unset floats.
  if (p.rt)
    p.rt->Placement(out + 7);
  else
    std::fill(out + 7, out + kValues, 0.0f);
}

}  // namespace engine
