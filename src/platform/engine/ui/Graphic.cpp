/*
 * Shared base behaviour of drawn UI elements: the final colour, the rectangle to draw into and the
 * ray cast test. Geometry comes from the RectTransform on the same object, looked up on each call.
 */
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Graphic.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiRaycaster.h>

namespace engine {

// Elements cache their UI parts (RectTransform::parts).
Graphic::Graphic() {
  RectTransform::InvalidateLinks();
}
Graphic::~Graphic() {
  RectTransform::InvalidateLinks();
}

void Graphic::Deserialize(const Fields& f) {
  f.Get("color", color);
  // Starts from the present value and goes through the setter, so the ray caster hears of a
  // change.
  bool target = raycastTarget_;
  f.Get("raycastTarget", target);
  SetRaycastTarget(target);
}

void Graphic::SetRaycastTarget(bool on) {
  if (on == raycastTarget_) return;
  raycastTarget_ = on;
  UiRaycaster::TargetsChanged();
}

RectTransform* Graphic::rectTransform() const {
  return object().GetComponent<RectTransform>();
}

Color Graphic::DrawColor() const {
  Color c = color * tint;
  c.a *= CanvasGroup::AlphaAt(object());
  return c;
}

Rect Graphic::LocalRect(Vector2& pivot) const {
  if (const RectTransform* rt = rectTransform()) {
    pivot = rt->pivot();
    return rt->rect();
  }
  pivot = {0.5f, 0.5f};
  const Vector2 size = NaturalSize();
  // Centred on the origin: a natural size of 100 x 100 gives x and y of -50.
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

bool Graphic::RaycastContains(Vector2 screen) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace engine
