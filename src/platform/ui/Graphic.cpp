/*
 * Gives a UI element its authored fields, its final draw colour and its screen hit test.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Graphic::Deserialize(const Fields& f) {
  f.Get("color", color);
  f.Get("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return object().GetComponent<RectTransform>(); }

Color Graphic::DrawColor() const {
  Color c = color * tint;
  // Group alpha scales opacity only: 0.5 here under a group alpha of 0.5 draws at 0.25.
  c.a *= CanvasGroup::AlphaAt(object());
  return c;
}

bool Graphic::RaycastContains(Vector2 screen) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace engine
