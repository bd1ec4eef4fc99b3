/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle, and keeps the
 * Transform's localPosition in step with them in both directions. Setters store their values and
 * end in Write, which pushes them out through Sync; Sync also takes a localPosition changed from
 * elsewhere back in as a new anchored position. Rectangles are worked out from the parent's on
 * request, and conversions between spaces walk up the parents, syncing each RectTransform before
 * its position is read. Two shared counters tell when cached links and kept rectangles are stale,
 * so new code that changes either must raise the right one.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Graphic.h>
#include <engine/ui/Mask.h>
#include <engine/ui/RectTransform.h>

namespace engine {

namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

// Elements compare their own copy with this and look their links up again on next use once it
// differs.
std::uint64_t g_generation = 1;

// Kept rectangles (see KeepRects): valid while the count of rectangle changes stays where it was.
int g_keeping = 0;
// One counter serves all elements, because a new size also changes the rectangles of stretched
// children below. Any raise drops every kept rectangle at once.
std::uint64_t g_rectChanges = 1;
void RectsChanged() {
  ++g_rectChanges;
}
// Bit for bit: a zero that changes sign changes the rectangle's numbers too. Layout passes set every
// child's anchors and size each time, mostly to what they were.
bool Differs(Vector2 a, Vector2 b) {
  return std::memcmp(&a, &b, sizeof a) != 0;
}

// A screen-space canvas at the top of its tree: its rectangle is the view, its own transform is not
// part of canvas space.
bool Drives(const Canvas* c) {
  return c && c->enabled() && c->IsScreenSpace() && c->IsRootCanvas();
}

Rect CentredRect(Vector2 size) {
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

void SyncChain(const SceneObject* o) {
  // Top-down, so each level's parent is already in place.
  const SceneObject* chain[64];
  int n = 0;
  for (; o && n < 64; o = o->Parent()) chain[n++] = o;
  while (n-- > 0)
    if (const auto* rt = chain[n]->GetComponent<RectTransform>()) rt->Sync();
}

}  // namespace

void RectTransform::InvalidateLinks() {
  ++g_generation;
  RectsChanged();
}

RectTransform::KeepRects::KeepRects() {
  // Only the outermost scope starts afresh; nested ones go on using what is already kept.
  if (g_keeping++ == 0) RectsChanged();  // whatever was kept before may be out of date
}
RectTransform::KeepRects::~KeepRects() {
  --g_keeping;
}
std::uint64_t RectTransform::LinksGeneration() {
  return g_generation;
}

const RectTransform::Links& RectTransform::links() const {
  const SceneObject* parent = object().Parent();
  // The parent is compared as well as the generation, so an element moved to another parent
  // without InvalidateLinks still notices.
  if (links_.generation != g_generation || links_.parent != parent) {
    links_.generation = g_generation;
    links_.parent = parent;
    links_.parentRt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    links_.parentCanvas = parent ? parent->GetComponent<Canvas>() : nullptr;
    links_.ownCanvas = object().GetComponent<Canvas>();
    // Above a parent rectangle the parent answers (it notices its own moves); above a plain object, look.
    links_.nearestCanvas = nullptr;
    if (!links_.parentRt)
      for (const SceneObject* o = parent; o && !links_.nearestCanvas; o = o->Parent())
        links_.nearestCanvas = o->GetComponent<Canvas>();
    Parts parts;
    int graphics = 0;
    for (auto& c : object().Components()) {
      // A destroyed component can still be in the list, and caching it would leave a stale pointer
      // in parts.
      if (c->Destroyed()) continue;
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !parts.canvas) parts.canvas = canvas;
      if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && !parts.group) parts.group = group;
      if (auto* mask = dynamic_cast<Mask*>(c.get()); mask && !parts.mask) parts.mask = mask;
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && graphics < 2) parts.graphics[graphics++] = g;
    }
    links_.parts = parts;
  }
  return links_;
}

bool RectTransform::DrivenByCanvas() const {
  return Drives(links().ownCanvas);
}

void RectTransform::Deserialize(const Fields& f) {
  // These go straight into the fields without syncing, so one call to RectsChanged covers them
  // all.
  f.Get("anchorMin", anchorMin_);
  f.Get("anchorMax", anchorMax_);
  f.Get("pivot", pivot_);
  f.Get("sizeDelta", sizeDelta_);
  f.Get("anchoredPosition", anchoredPosition_);
  RectsChanged();
  // Corner offsets, handy for stretched panels; they set the size and the position together.
  if (f.Has("offsetMin")) {
    Vector2 v;
    f.Get("offsetMin", v);
    SetOffsetMin(v);
  }
  if (f.Has("offsetMax")) {
    Vector2 v;
    f.Get("offsetMax", v);
    SetOffsetMax(v);
  }
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // Must run before the anchors change: a move made through the Transform is turned into an
  // anchored position using the old anchors. Write then places the element by the new ones. The
  // other setters that begin with Sync follow the same order.
  Sync();
  if (Differs(v, anchorMin_)) RectsChanged();
  anchorMin_ = v;
  Write();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  Sync();
  if (Differs(v, anchorMax_)) RectsChanged();
  anchorMax_ = v;
  Write();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Sync();
  if (Differs(min, anchorMin_) || Differs(max, anchorMax_)) RectsChanged();
  anchorMin_ = min;
  anchorMax_ = max;
  Write();
}

void RectTransform::SetPivot(Vector2 v) {
  Sync();
  if (Differs(v, pivot_)) RectsChanged();
  pivot_ = v;
  Write();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Needs no Sync first, as the old position is replaced anyway, and no RectsChanged, as rect() is
  // measured about the pivot and does not depend on position.
  anchoredPosition_ = v;
  Write();
}

void RectTransform::SetAnchoredX(float x) {
  SetAnchoredPosition({x, anchoredPosition().y});
}
void RectTransform::SetAnchoredY(float y) {
  SetAnchoredPosition({anchoredPosition().x, y});
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Sync();
  if (Differs(v, sizeDelta_)) RectsChanged();
  sizeDelta_ = v;
  Write();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect parent = ParentRect();
  Vector2 sd = sizeDelta_;
  if (axis == Axis::Horizontal)
    sd.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

Vector2 RectTransform::offsetMin() const {
  // Distance of the lower left corner from the lower left anchor. At x 10 with size delta 100 and
  // pivot 0.5 this is -40, and offsetMax is 60.
  return anchoredPosition() - Mul(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(sizeDelta_, Vector2{1.0f - pivot_.x, 1.0f - pivot_.y});
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // The opposite offset is read before anything changes, so that it stays put. Going from -40 and
  // 60 to a minimum of 0 gives size delta 60 and position 30, and the maximum is still 60.
  const Vector2 max = offsetMax();
  sizeDelta_ = max - v;
  RectsChanged();
  SetAnchoredPosition(v + Mul(sizeDelta_, pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 min = offsetMin();
  sizeDelta_ = v - min;
  RectsChanged();
  SetAnchoredPosition(min + Mul(sizeDelta_, pivot_));
}

Rect RectTransform::rect() const {
  // Kept answers count only inside a KeepRects scope and while no rectangle change has been
  // reported since.
  if (g_keeping > 0 && keptAt_ == g_rectChanges) return kept_;
  Rect r;
  if (const Canvas* c = links().ownCanvas; Drives(c)) {
    r = CentredRect(c->Size());
  } else {
    const Rect parent = ParentRect();
    const Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    // The pivot is the origin of local space: a width of 200 with pivot 0.25 runs from -50 to 150.
    r = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  }
  if (g_keeping > 0) {
    kept_ = r;
    keptAt_ = g_rectChanges;
  }
  return r;
}

Rect RectTransform::ParentRect() const {
  const Links& l = links();
  if (Drives(l.parentCanvas)) return CentredRect(l.parentCanvas->Size());
  // Without a parent rectangle the anchors add nothing, and the size is the size delta alone.
  return l.parentRt ? l.parentRt->rect() : Rect{};
}

RectTransform* RectTransform::ParentRectTransform() const {
  return links().parentRt;
}

Canvas* RectTransform::canvas() const {
  const Links& l = links();
  if (l.ownCanvas) return l.ownCanvas;
  // Asks the parent rather than caching its answer, so a move higher up is noticed there.
  return l.parentRt ? l.parentRt->canvas() : l.nearestCanvas;
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  const Vector2 a{Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
                  Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return Vector2{parent.x, parent.y} + Mul(Vector2{parent.width, parent.height}, a);
}

void RectTransform::Sync() const {
  if (DrivenByCanvas()) return;
  Vector3& local = transform().localPosition;
  const Vector2 ref = AnchorReference(ParentRect());
  const Vector2 now{local.x, local.y};
  // A localPosition that differs from the last one written was moved from outside, so that move
  // wins. With the reference at 100 and position 20, 120 was written; finding 150 makes the
  // position 50. If only the reference moves, to 200, the position stays 20 and the element goes
  // to 220.
  if (hasWritten_ && now != written_) anchoredPosition_ = now - ref;
  const Vector2 target = ref + anchoredPosition_;
  local.x = target.x;
  local.y = target.y;
  written_ = target;
  hasWritten_ = true;
}

void RectTransform::Write() const {
  hasWritten_ = false;  // the anchored position wins over whatever the Transform holds
  Sync();
}

void RectTransform::Awake() {
  // Placed once the tree exists, so moves of the Transform from here on are told apart.
  Sync();
}

void RectTransform::SyncAncestors() const {
  SyncChain(object().Parent());
}

void RectTransform::Placement(float out[kPlacementSize]) const {
  // Reads the stored values without syncing, so taking a snapshot moves nothing. Six vectors fill
  // the first 12 places, and two single values follow.
  const Vector2 v[] = {anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_, written_};
  for (int i = 0; i < 6; ++i) {
    out[2 * i] = v[i].x;
    out[2 * i + 1] = v[i].y;
  }
  out[12] = visualScale_;
  out[13] = hasWritten_ ? 1.0f : 0.0f;
}

Vector2 RectTransform::EffectiveScale() const {
  const Vector3& s = transform().localScale;
  return {s.x * visualScale_, s.y * visualScale_};
}

namespace {
// One level of the way up to canvas space: an object and its RectTransform (if it has one).
struct Level {
  const SceneObject* object;
  const RectTransform* rt;
};

// From `start` up to (not including) the canvas that drives canvas space, or to the top.
int ChainToCanvas(const RectTransform& start, Level* out, int max) {
  int n = 0;
  const SceneObject* o = &start.object();
  const RectTransform* rt = &start;
  while (o && n < max) {
    // The driving canvas is left out because its own transform is not part of canvas space.
    if (rt ? rt->DrivenByCanvas() : Drives(o->GetComponent<Canvas>())) break;
    out[n++] = {o, rt};
    if (rt) {
      rt = rt->ParentRectTransform();
      o = o->Parent();
    } else {
      o = o->Parent();
      rt = o ? o->GetComponent<RectTransform>() : nullptr;
    }
  }
  return n;
}
}  // namespace

Vector2 RectTransform::LocalToCanvas(Vector2 p) const {
  LocalToCanvas(&p, 1);
  return p;
}

void RectTransform::LocalToCanvas(Vector2* points, int count) const {
  Level chain[64];
  const int n = ChainToCanvas(*this, chain, 64);
  for (int i = 0; i < n; ++i) {
    const Transform& t = chain[i].object->transform();
    Vector2 scale{t.localScale.x, t.localScale.y};
    if (const RectTransform* rt = chain[i].rt) {
      // Sync may rewrite localPosition, so it has to run before the position is read below.
      rt->Sync();
      scale = rt->EffectiveScale();
    }
    const Vector2 at{t.localPosition.x, t.localPosition.y};
    // Scale, then rotation, then position, from the element's own level upwards. CanvasToLocal
    // must undo exactly this.
    for (int k = 0; k < count; ++k) points[k] = Mul(points[k], scale).Rotated(t.localRotation) + at;
  }
}

Vector2 RectTransform::CanvasToLocal(Vector2 p) const {
  Level chain[64];
  int n = ChainToCanvas(*this, chain, 64);
  // Keeps the division finite for an element scaled to zero; points away from its origin land very
  // far out instead.
  auto safe = [](float s) { return std::fabs(s) < 1e-9f ? 1e-9f : s; };
  // Runs from the top level down, the reverse of LocalToCanvas, and at each level takes off
  // position, then rotation, then scale.
  while (n-- > 0) {
    const Transform& t = chain[n].object->transform();
    Vector2 scale{t.localScale.x, t.localScale.y};
    if (const RectTransform* rt = chain[n].rt) {
      rt->Sync();
      scale = rt->EffectiveScale();
    }
    const Vector2 d = (p - Vector2{t.localPosition.x, t.localPosition.y}).Rotated(-t.localRotation);
    p = {d.x / safe(scale.x), d.y / safe(scale.y)};
  }
  return p;
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
  Canvas* c = canvas();
  const Canvas* root = c ? c->RootCanvas() : nullptr;
  const Vector2 p = LocalToCanvas(local);
  // Without a screen-space root canvas the point is returned as it came out of the parent walk.
  return root && root->IsScreenSpace() ? root->CanvasToScreen(p) : p;
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  Canvas* c = canvas();
  const Canvas* root = c ? c->RootCanvas() : nullptr;
  return CanvasToLocal(root && root->IsScreenSpace() ? root->ScreenToCanvas(screen) : screen);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  // Tested in local space, so a rotated or scaled element is matched by its real shape and not by
  // its screen bounds.
  return rect().Contains(ScreenToLocal(screen));
}

void RectTransform::GetCanvasCorners(Vector2 out[4]) const {
  const Rect r = rect();
  out[0] = {r.x, r.y};
  out[1] = {r.x, r.yMax()};
  out[2] = {r.xMax(), r.yMax()};
  out[3] = {r.xMax(), r.y};
  LocalToCanvas(out, 4);  // one walk up the parents for the four
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
  GetCanvasCorners(out);
  Canvas* c = canvas();
  const Canvas* root = c ? c->RootCanvas() : nullptr;
  if (root && root->IsScreenSpace())
    for (int i = 0; i < 4; ++i) out[i] = root->CanvasToScreen(out[i]);
}

Rect RectTransform::ScreenRect() const {
  Vector2 c[4];
  GetScreenCorners(c);
  // The upright box around the four corners: a 100 x 100 square turned by 45 degrees gives about
  // 141 x 141.
  Vector2 lo = c[0], hi = c[0];
  for (int i = 1; i < 4; ++i) {
    lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y)};
    hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector3 RectTransform::WorldPosition() const {
  // A world position depends on every level above, so ancestors are brought in line first, from
  // the top down.
  SyncAncestors();
  Sync();
  return transform().Position();
}

void RectTransform::SetWorldPosition(Vector3 world) {
  SyncAncestors();
  // Records the present localPosition as written, so that the last Sync can tell the new one apart
  // as a move.
  Sync();
  transform().SetPosition(world);
  Sync();  // takes the new localPosition over as the anchored position
}

void RectTransform::SetParent(SceneObject* parent, bool keepWorld) {
  SyncAncestors();
  Sync();
  if (parent) SyncChain(parent);
  // Saved after syncing with the old parent, so an earlier move through the Transform is included.
  const Vector2 anchored = anchoredPosition_;
  object().SetParent(parent, keepWorld);
  // Must come before the position is worked out again, so the new parent's rectangle is used. With
  // keepWorld, Sync turns the changed localPosition into a new anchored position; otherwise the
  // saved one is applied under the new parent.
  InvalidateLinks();
  if (keepWorld)
    Sync();
  else
    SetAnchoredPosition(anchored);
}

}  // namespace engine
