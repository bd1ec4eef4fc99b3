/*
 * Measures a group's active children, then places them one after another along the main axis and
 * aligns them on the cross axis. Rebuild first fits the group's own rectangle if asked, measures
 * the children, shares out spare room and writes anchors, size and position to each child.
 * PreferredSize and ContentSize call each other through nested fitted groups, so measuring one
 * group can run down several levels. The measuring lists are static and shared by all groups, one
 * for each level of nesting.
 */
#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/LayoutGroup.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiRegistry.h>

namespace engine {

namespace {

struct Child {
  RectTransform* rt;
  Vector2 size;
};

// Reused between rebuilds: no allocation once it has grown.
std::vector<Child>& Scratch(int depth) {
  static std::vector<std::vector<Child>> stacks(8);
  if (depth >= static_cast<int>(stacks.size())) stacks.resize(depth + 1);
  return stacks[depth];
}
// The number of ContentSize and Rebuild calls now running. Measuring a fitted child runs its
// ContentSize while the parent's list is still being filled, so each call takes the next list and
// must give it back before returning.
int g_nesting = 0;

float Get(Vector2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

void LayoutGroup::Deserialize(const Fields& f) {
  if (f.Has("padding")) {
    // [left, right, top, bottom], or one number for all four.
    const auto& p = f.Json()["padding"];
    if (p.is_number()) {
      paddingLeft = paddingRight = paddingTop = paddingBottom = p.get<float>();
    } else if (p.is_array() && p.size() == 4 &&
               std::all_of(p.begin(), p.end(), [](auto& x) { return x.is_number(); })) {
      paddingLeft = p[0].get<float>();
      paddingRight = p[1].get<float>();
      paddingTop = p[2].get<float>();
      paddingBottom = p[3].get<float>();
    } else {
      f.Fail("padding", "expected a number or [left, right, top, bottom]");
    }
  }
  f.Get("spacing", spacing);
  std::string a;
  f.Get("childAlignment", a);
  if (!a.empty() && !Text::ParseAlignment(a, childAlignment))
    f.Fail("childAlignment", "expected UpperLeft ... LowerRight (e.g. MiddleCenter), not \"" + a + "\"");
  f.Get("controlChildWidth", controlChildWidth);
  f.Get("controlChildHeight", controlChildHeight);
  f.Get("childForceExpandWidth", childForceExpandWidth);
  f.Get("childForceExpandHeight", childForceExpandHeight);
  f.Get("fitContent", fitContent);
}

void LayoutGroup::OnEnable() {
  // The registry is where LayoutRebuilder::RebuildAll finds its groups, so a disabled one drops
  // out of that pass.
  UiRegistry::Of(scene()).AddLayout(this);
}
void LayoutGroup::OnDisable() {
  UiRegistry::Of(scene()).RemoveLayout(this);
}

int LayoutGroup::Depth() const {
  int d = 0;
  for (const SceneObject* o = object().Parent(); o; o = o->Parent()) ++d;
  return d;
}

Vector2 LayoutGroup::PreferredSize(const RectTransform& rt) {
  const SceneObject& o = rt.object();
  // A fitted group is asked before a Text on the same object, and its size is worked out from its
  // children rather than read from its rectangle.
  if (const auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled() && g->fitContent)
    return g->ContentSize();
  if (const auto* t = o.GetComponent<Text>(); t && t->enabled()) {
    const Vector2 p = t->PreferredSize();
    // A wrapped text keeps its width and asks for the height of its lines.
    return t->wrap ? Vector2{rt.Size().x, p.y} : p;
  }
  return rt.Size();
}

namespace {
void Measure(const SceneObject& o, bool controlW, bool controlH, std::vector<Child>& out) {
  out.clear();
  for (SceneObject* c : o.Children()) {
    // Inactive children, and those without a RectTransform, take neither room nor spacing.
    if (!c->activeSelf()) continue;
    auto* rt = c->GetComponent<RectTransform>();
    if (!rt) continue;
    const Vector2 own = rt->Size();
    // An axis that is not controlled keeps the child's own size, even when the other axis takes
    // the preferred one.
    const Vector2 want = (controlW || controlH) ? LayoutGroup::PreferredSize(*rt) : own;
    out.push_back({rt, {controlW ? want.x : own.x, controlH ? want.y : own.y}});
  }
}
}  // namespace

Vector2 LayoutGroup::ContentSize() const {
  auto& children = Scratch(g_nesting++);
  Measure(object(), controlChildWidth, controlChildHeight, children);
  float main = 0.0f, cross = 0.0f;
  for (const Child& c : children) {
    main += Get(c.size, axis_);
    cross = std::max(cross, Get(c.size, 1 - axis_));
  }
  // Spacing lies between children only. A row of widths 100 and 50 with spacing 10 and side
  // paddings of 5 comes to 150 + 10 + 10 = 170.
  if (children.size() > 1) main += spacing * static_cast<float>(children.size() - 1);
  --g_nesting;
  const float padH = paddingLeft + paddingRight, padV = paddingTop + paddingBottom;
  return axis_ == 0 ? Vector2{main + padH, cross + padV} : Vector2{cross + padH, main + padV};
}

void LayoutGroup::Rebuild() {
  auto* own = object().GetComponent<RectTransform>();
  if (!own) return;
  // Must come before own->rect() is read below, or the children would be laid out in the old size.
  if (fitContent) {
    const Vector2 size = ContentSize();
    own->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    own->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
  }
  auto& children = Scratch(g_nesting++);
  Measure(object(), controlChildWidth, controlChildHeight, children);
  const Rect r = own->rect();
  const float innerW = r.width - paddingLeft - paddingRight;
  const float innerH = r.height - paddingTop - paddingBottom;
  const float innerMain = axis_ == 0 ? innerW : innerH;
  const float innerCross = axis_ == 0 ? innerH : innerW;
  const int n = static_cast<int>(children.size());
  const bool controlMain = axis_ == 0 ? controlChildWidth : controlChildHeight;
  const bool controlCross = axis_ == 0 ? controlChildHeight : controlChildWidth;
  const bool expandMain = axis_ == 0 ? childForceExpandWidth : childForceExpandHeight;
  const bool expandCross = axis_ == 0 ? childForceExpandHeight : childForceExpandWidth;

  float total = 0.0f;
  for (const Child& c : children) total += Get(c.size, axis_);
  if (n > 1) total += spacing * static_cast<float>(n - 1);
  float slotExtra = 0.0f;
  // Spare room is split evenly. With 300 inside, widths 100 and 50 and spacing 10, the total is
  // 160 and each child gets 70: controlled widths grow to 170 and 120, otherwise the sizes stay
  // and each slot is 70 wider. Children that already overflow are not shrunk.
  if (expandMain && n > 0 && total < innerMain) {
    const float extra = (innerMain - total) / static_cast<float>(n);
    for (Child& c : children) {
      if (controlMain)
        (axis_ == 0 ? c.size.x : c.size.y) += extra;
      else
        slotExtra = extra;
    }
    total = innerMain;
  }
  if (controlCross && expandCross)
    for (Child& c : children) (axis_ == 0 ? c.size.y : c.size.x) = innerCross;

  // The alignment's number counts in rows of three from the top left: 5 gives 5 % 3 = 2, so col 1
  // (right), and 5 / 3 = 1, so fromTop 0.5 (middle).
  const int align = static_cast<int>(childAlignment);
  const float col = static_cast<float>(align % 3) * 0.5f;      // 0 left .. 1 right
  const float fromTop = static_cast<float>(align / 3) * 0.5f;  // 0 top .. 1 bottom
  // Zero once expansion has filled the room. It turns negative on overflow unless aligned to the
  // start, so a centred block sticks out equally at both ends.
  const float mainStart = (innerMain - total) * (axis_ == 0 ? col : fromTop);
  const Vector2 topLeft{r.x, r.yMax()};

  float cursor = mainStart;
  for (const Child& c : children) {
    const float w = c.size.x, h = c.size.y;
    float x0, top;
    if (axis_ == 0) {
      // A child that was not resized sits inside its wider slot by the same alignment: with 70
      // extra and col 0.5 it moves 35 to the right.
      x0 = r.x + paddingLeft + cursor + slotExtra * col;
      // Canvas y points up, so distances from the top are subtracted from yMax.
      top = r.yMax() - paddingTop - (innerH - h) * fromTop;
      cursor += w + slotExtra + spacing;
    } else {
      top = r.yMax() - paddingTop - cursor - slotExtra * fromTop;
      x0 = r.x + paddingLeft + (innerW - w) * col;
      cursor += h + slotExtra + spacing;
    }
    RectTransform& rt = *c.rt;
    const Vector2 pv = rt.pivot();
    const Vector2 pivotAt{x0 + pv.x * w, top - h + pv.y * h};
    // With both anchors on the parent's top left corner the size delta is the child's full size,
    // and the anchored position is its pivot measured from that corner, whatever the child was
    // authored with.
    rt.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition(pivotAt - topLeft);
  }
  --g_nesting;
}

}  // namespace engine
