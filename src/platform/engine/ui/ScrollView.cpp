/*
 * Moves a content rectangle under a view by writing its anchored position, either from a drag or
 * from a per-frame step that glides, springs and stops at the edges. A drag is measured from where
 * the pointer and the content were at the press, not summed move by move. Both paths ask Offset
 * how far the content is out of bounds and correct by that amount. While a drag lasts, LateUpdate
 * gathers velocity_ from the content's movement, and spends it once dragging_ is false. Position
 * changes made here go through SetContentPosition, which keeps a switched-off axis in place.
 */
#include <algorithm>
#include <cmath>

#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/SceneObject.h>
#include <engine/core/Time.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/ScrollView.h>

namespace engine {

namespace {

// Overshoot shown for a drag `over` past the edge of a view `size` long: it grows ever slower and never
// reaches the view's size.
float Rubber(float over, float size) {
  if (size <= 0.0f) return 0.0f;
  // For a view 200 long, 100 past the edge shows as about 43 and 1000 as about 147.
  const float shown = (1.0f - 1.0f / (std::fabs(over) * 0.55f / size + 1.0f)) * size;
  return over < 0.0f ? -shown : shown;
}

// A critically damped spring towards `target` that settles in about `smoothTime` seconds.
float SpringTo(float current, float target, float& speed, float smoothTime, float dt) {
  // The floor keeps omega finite when elasticity is 0; the spring then closes almost at once.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x). It stays between 0 and 1 for any positive step, so a long frame cannot
  // make the spring blow up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float next = target + (change + temp) * decay;
  // Never swing past the target.
  if ((target - current > 0.0f) == (next > target)) {
    next = target;
    speed = 0.0f;
  }
  return next;
}

Vector2 Axis(Vector2 v, bool h, bool vert) {
  return {h ? v.x : 0.0f, vert ? v.y : 0.0f};
}

}  // namespace

void ScrollView::Deserialize(const Fields& f) {
  f.Ref("content", content);
  f.Ref("viewport", viewport);
  f.Get("horizontal", horizontal);
  f.Get("vertical", vertical);
  std::string m;
  f.Get("movementType", m);
  if (m == "Unrestricted")
    movementType = MovementType::Unrestricted;
  else if (m == "Elastic")
    movementType = MovementType::Elastic;
  else if (m == "Clamped")
    movementType = MovementType::Clamped;
  else if (!m.empty())
    f.Fail("movementType", "expected Unrestricted, Elastic or Clamped, not \"" + m + "\"");
  f.Get("elasticity", elasticity);
  f.Get("inertia", inertia);
  f.Get("decelerationRate", decelerationRate);
  // The rate is raised to the power of the frame time: above 1 the glide would gain speed, below 0
  // the power would be NaN.
  if (decelerationRate < 0.0f || decelerationRate > 1.0f) f.Fail("decelerationRate", "must be within 0..1");
}

void ScrollView::Awake() {
  if (!viewport) viewport = object().GetComponent<RectTransform>();
}

RectTransform* ScrollView::View() const {
  // The fallback is repeated here so the view also resolves before Awake has run.
  return viewport ? viewport : object().GetComponent<RectTransform>();
}

Rect ScrollView::ViewBounds() const {
  const RectTransform* v = View();
  return v ? v->rect() : Rect{};
}

Rect ScrollView::ContentBounds() const {
  const RectTransform* v = View();
  if (!content || !v) return {};
  // Content corners into the view's space (the content is usually the view's child, but need not be).
  Vector2 c[4];
  // All four corners are needed: under rotation or negative scale any of them can be the outermost
  // one.
  content->GetCanvasCorners(c);
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (auto p : c) {
    const Vector2 q = v->CanvasToLocal(p);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 ScrollView::Offset(Vector2 delta) const {
  if (movementType == MovementType::Unrestricted) return {};
  const Rect view = ViewBounds();
  Rect c = ContentBounds();
  c.x += delta.x;
  c.y += delta.y;
  // With a view from 0 to 100, content at 20 to 220 gives -20, at -150 to 50 gives 50, and at -50
  // to 150 gives 0.
  auto axis = [](float vMin, float vMax, float cMin, float cMax) {
    const float vSize = vMax - vMin, cSize = cMax - cMin;
    if (cSize <= vSize) {
      // Smaller than the view: it stays where its own edges would hold it (its minimum edge at the view's).
      return vMin - cMin;
    }
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.0f;
  };
  Vector2 o{};
  if (horizontal) o.x = axis(view.x, view.xMax(), c.x, c.xMax());
  if (vertical) o.y = axis(view.y, view.yMax(), c.y, c.yMax());
  return o;
}

void ScrollView::SetContentPosition(Vector2 p) {
  if (!content) return;
  const Vector2 now = content->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) content->SetAnchoredPosition(p);
}

Vector2 ScrollView::PointerInView(Vector2 screen) const {
  const RectTransform* v = View();
  return v ? v->ScreenToLocal(screen) : screen;
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
  if (!content || !IsActiveAndEnabled()) return;
  dragging_ = true;
  // Catching a gliding list stops it; the speed is gathered afresh during the drag.
  velocity_ = {};
  // Start from where the press was, so the content does not jump by the drag threshold.
  pointerStart_ = PointerInView(e.pressPosition);
  contentStart_ = content->anchoredPosition();
  onBeginDrag.Raise(e);
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!dragging_ || !content) return;
  const Vector2 delta = PointerInView(e.position) - pointerStart_;
  // The content moves in its parent's space; the view's space matches it when the content is its child.
  Vector2 p = contentStart_ + Axis(delta, horizontal, vertical);
  // Offset measures from where the content is now, so it is given the step from there, not the
  // whole drag.
  const Vector2 offset = Offset(p - content->anchoredPosition());
  p += offset;
  // At this point p sits on the edge. The offset points back inside, so subtracting its damped
  // size moves p out again: 100 too far in a 200 wide view ends about 43 past the edge.
  if (movementType == MovementType::Elastic) {
    const Rect view = ViewBounds();
    if (offset.x != 0.0f) p.x -= Rubber(offset.x, view.width);
    if (offset.y != 0.0f) p.y -= Rubber(offset.y, view.height);
  }
  SetContentPosition(p);
  onDrag.Raise(e);
}

void ScrollView::OnEndDrag(const PointerEvent& e) {
  if (!dragging_) return;
  // velocity_ is left alone, so the next LateUpdate glides on with it.
  dragging_ = false;
  onEndDrag.Raise(e);
}

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  // The next LateUpdate then starts from the position it finds, so a move made while disabled
  // raises no event.
  hasPrevious_ = false;
}

void ScrollView::LateUpdate() {
  if (!content) return;
  const float dt = time().unscaledDeltaTime;
  Vector2 pos = content->anchoredPosition();
  if (!hasPrevious_) {
    previousPosition_ = pos;
    hasPrevious_ = true;
  }
  if (dt > 0.0f && !dragging_) {
    const Vector2 offset = Offset({});
    if (offset != Vector2{} || velocity_ != Vector2{}) {
      float* p[2] = {&pos.x, &pos.y};
      float* v[2] = {&velocity_.x, &velocity_.y};
      const float off[2] = {offset.x, offset.y};
      for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
          *v[axis] = 0.0f;
          continue;
        }
        // Being out of bounds comes before inertia: the spring takes over the glide's speed and
        // turns it back.
        if (movementType == MovementType::Elastic && off[axis] != 0.0f) {
          *p[axis] = SpringTo(*p[axis], *p[axis] + off[axis], *v[axis], elasticity, dt);
          if (std::fabs(*v[axis]) < 1.0f) *v[axis] = 0.0f;
        } else if (inertia) {
          *v[axis] *= std::pow(decelerationRate, dt);
          // Raising the rate to dt makes the slowdown independent of the frame rate. The decay
          // alone never reaches zero, so a crawl below one unit per second is ended here.
          if (std::fabs(*v[axis]) < 1.0f) *v[axis] = 0.0f;
          *p[axis] += *v[axis] * dt;
        } else {
          *v[axis] = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) {
        // pos is not written yet, so its distance from the content's present position is passed as
        // the pending move.
        const Vector2 back = Offset(pos - content->anchoredPosition());
        pos += back;
        // Stopped by the edge: the speed into it is gone.
        if (back.x != 0.0f) velocity_.x = 0.0f;
        if (back.y != 0.0f) velocity_.y = 0.0f;
      }
      SetContentPosition(pos);
    }
  }
  pos = content->anchoredPosition();
  if (dragging_ && inertia && dt > 0.0f) {
    // Smoothed over a few frames so one uneven frame does not fling the list.
    const Vector2 now = (pos - previousPosition_) / dt;
    // At 60 frames per second the new speed weighs about a sixth; from 0.1 seconds per frame on it
    // replaces the old one.
    velocity_ = Vector2::Lerp(velocity_, now, std::min(1.0f, dt * 10.0f));
  }
  // Compared with the last frame's position, so drags and moves made by other code are reported
  // too.
  if (pos != previousPosition_) onValueChanged.Raise(normalizedPosition());
  previousPosition_ = pos;
}

Vector2 ScrollView::normalizedPosition() const {
  const Rect view = ViewBounds();
  const Rect c = ContentBounds();
  auto axis = [](float vMin, float vSize, float cMin, float cSize) {
    return cSize > vSize ? (vMin - cMin) / (cSize - vSize) : 0.0f;
  };
  return {axis(view.x, view.width, c.x, c.width), axis(view.y, view.height, c.y, c.height)};
}

void ScrollView::SetNormalizedPosition(Vector2 n) {
  if (!content) return;
  const Rect view = ViewBounds();
  const Rect c = ContentBounds();
  Vector2 p = content->anchoredPosition();
  // Solves normalizedPosition for the content's left edge and shifts by the difference. View 0 to
  // 100, content 200 wide, n 0.5: the edge belongs at -50.
  if (c.width > view.width) p.x += (view.x - n.x * (c.width - view.width)) - c.x;
  if (c.height > view.height) p.y += (view.y - n.y * (c.height - view.height)) - c.y;
  SetContentPosition(p);
  velocity_ = {};
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, normalizedPosition().y});
}
void ScrollView::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({normalizedPosition().x, y});
}

}  // namespace engine
