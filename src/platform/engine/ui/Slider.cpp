/*
 * Keeps a number within a range and mirrors it in the anchors of an optional fill and handle.
 * Setters and pointer input end in Set, which clamps, redraws and then notifies if the value
 * changed. A press or drag is turned into a fraction along the track and then a value; drawing
 * goes the other way, from value to fraction to anchors. Deserialize notifies nobody, and Awake
 * does the first drawing.
 */
#include <cmath>

#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Slider.h>

namespace engine {

void Slider::Deserialize(const Fields& f) {
  f.Get("minValue", min_);
  f.Get("maxValue", max_);
  f.Get("wholeNumbers", whole_);
  f.Get("value", value_);
  f.Ref("fillRect", fillRect);
  f.Ref("handleRect", handleRect);
  f.Get("interactable", interactable);
  std::string d;
  f.Get("direction", d);
  if (d == "LeftToRight")
    direction = Direction::LeftToRight;
  else if (d == "RightToLeft")
    direction = Direction::RightToLeft;
  else if (d == "BottomToTop")
    direction = Direction::BottomToTop;
  else if (d == "TopToBottom")
    direction = Direction::TopToBottom;
  else if (!d.empty())
    f.Fail("direction", "expected LeftToRight, RightToLeft, BottomToTop or TopToBottom, not \"" + d + "\"");
  // Written as a negated comparison so that a NaN bound fails as well.
  if (!(max_ >= min_)) f.Fail("maxValue", "must not be below minValue");
  // Has to follow the range and whole_, since Clamp reads all three.
  value_ = Clamp(value_);
}

void Slider::Awake() {
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  if (std::isnan(v)) v = min_;
  v = Mathf::Clamp(v, min_, max_);
  return whole_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
  min_ = v;
  // The other bound is dragged along so the range never inverts: 0 to 10 with a new minimum of 20
  // becomes 20 to 20.
  if (max_ < min_) max_ = min_;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  const float next = Clamp(v);
  // Compared after clamping: with whole numbers, going from 3 to 3.4 rounds back to 3 and raises
  // nothing.
  const bool changed = next != value_;
  value_ = next;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float n) {
  SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(n)));
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  auto put = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (fillRect) {
    Vector2 lo = fillRect->anchorMin(), hi = fillRect->anchorMax();
    // Only the slider's own axis is changed. At n 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when
    // reversed.
    put(lo, reversed ? 1.0f - n : 0.0f);
    put(hi, reversed ? 1.0f : n);
    fillRect->SetAnchors(lo, hi);
  }
  if (handleRect) {
    Vector2 lo = handleRect->anchorMin(), hi = handleRect->anchorMax();
    const float at = reversed ? 1.0f - n : n;
    put(lo, at);
    put(hi, at);
    handleRect->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(const PointerEvent& e) {
  if (!interactable || !IsActiveAndEnabled() || !CanvasGroup::InteractableAt(object())) return;
  // The track is the fill's parent (the fill area), or the slider itself.
  const RectTransform* track = fillRect ? fillRect->ParentRectTransform() : nullptr;
  if (!track) track = object().GetComponent<RectTransform>();
  if (!track) return;
  const Rect r = track->rect();
  const Vector2 p = track->ScreenToLocal(e.position);
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float size = horizontal ? r.width : r.height;
  if (size <= 0.0f) return;
  // The rectangle's origin is its pivot, so r.x is taken off first: 200 wide with r.x -100, a
  // press at 50 gives 0.75, or 0.25 from right to left. Presses beyond the ends are clamped in
  // SetNormalizedValue.
  float n = horizontal ? (p.x - r.x) / r.width : (p.y - r.y) / r.height;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  SetFromPointer(e);
}
void Slider::OnDrag(const PointerEvent& e) {
  SetFromPointer(e);
}

}  // namespace engine
