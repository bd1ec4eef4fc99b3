/*
 * Ties a screen area to its step actions and to the button at its centre, using parent walks and
 * one ray cast.
 */
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/Button.h>
#include <engine/ui/FocusStep.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiRaycaster.h>

namespace engine {

void FocusStep::Deserialize(const Fields& f) {
  f.RequiredRef("area", area);
  f.Ref("centre", centre);
  UiAction::ReadList(f, "left", left);
  UiAction::ReadList(f, "right", right);
}

bool FocusStep::Contains(const SceneObject* o) const {
  for (; o != nullptr; o = o->Parent())
    if (o == area) return true;
  return false;
}

Button* FocusStep::AtCentre() {
  if (centre == nullptr || !centre->object().activeInHierarchy()) return nullptr;
  const Vector2 at = centre->LocalToScreen(centre->rect().center());
  // The hit may be a label or icon inside the button, so the walk climbs to the nearest Button. If
  // that one is not interactable the answer is null, even when another button lies further up.
  for (SceneObject* o = UiRaycaster::RaycastTop(scene(), at); o != nullptr; o = o->Parent())
    if (Button* b = o->GetComponent<Button>()) return b->IsInteractable() ? b : nullptr;
  return nullptr;
}

bool FocusStep::Run(bool toRight) {
  std::vector<UiAction>& actions = toRight ? right : left;
  for (UiAction& a : actions) a.Invoke(object());
  return !actions.empty();
}

}  // namespace engine
