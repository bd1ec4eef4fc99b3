#include "ui/AlternateChildren.h"

#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>

namespace zamborra {

namespace {
void Flip(engine::SceneObject& child) {
  child.SetActive(!child.activeInHierarchy());
}
}  // namespace

void AlternateChildren::Deserialize(const engine::Fields& f) {
  f.Get("speed", speed);
  f.RequiredRef("child1", child1);
  f.RequiredRef("child2", child2);
}

void AlternateChildren::Start() {
  Schedule();
}

void AlternateChildren::Schedule() {
  // A speed of 0 or less would swap every frame; it never swaps.
  if (speed <= 0.0f) return;
  StartRoutine(speed, [this] {
    Swap();
    Schedule();
  });
}

void AlternateChildren::Swap() {
  Flip(*child1);
  Flip(*child2);
}

}  // namespace zamborra
