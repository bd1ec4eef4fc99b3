/*
 * Runs the configured actions for a left or right focus step and tells whether an object lies
 * within its area.
 */
#include "platform/ui/FocusStep.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace engine {

void FocusStep::Deserialize(const Fields& f) {
  f.RequiredRef("area", area);
  UiAction::ReadList(f, "left", left);
  UiAction::ReadList(f, "right", right);
}

// The area itself counts as inside; a null object does not.
bool FocusStep::Contains(const SceneObject* o) const {
  for (; o != nullptr; o = o->Parent())
    if (o == area) return true;
  return false;
}

bool FocusStep::Run(bool toRight) {
  std::vector<UiAction>& actions = toRight ? right : left;
  for (UiAction& a : actions) a.Invoke(object());
  // Tells whether that side has actions, not whether they succeeded.
  return !actions.empty();
}

}  // namespace engine
