#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <engine/core/Scene.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Graphic.h>
#include <engine/ui/Mask.h>
#include <engine/ui/PlacementWatch.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiRaycaster.h>
#include <engine/ui/UiRegistry.h>

namespace engine {

namespace {

// The trees under the screen draw roots, flattened in visiting order with each element's UI parts. The
// shape is kept while no object comes, goes or changes parent, no UI component comes or goes and the
// draw roots stay the same; everything that can change from frame to frame (activity, enabled flags,
// groups, masks, rectangles) is read on every cast.
struct Entry {
  SceneObject* object = nullptr;
  const RectTransform* rt = nullptr;  // null for a plain object that only groups its children
  RectTransform::Parts parts;
  std::size_t end = 0;  // one past the subtree's last entry
};

struct Shape {
  const Scene* scene = nullptr;
  std::uint64_t hierarchy = 0;
  std::uint64_t links = 0;
  std::vector<Canvas*> roots;
  std::vector<std::size_t> starts;  // each root's first entry
  std::vector<Entry> entries;
};

void Flatten(SceneObject& o, std::vector<Entry>& out) {
  const std::size_t at = out.size();
  Entry& e = out.emplace_back();
  e.object = &o;
  e.rt = o.GetComponent<RectTransform>();
  if (e.rt) e.parts = e.rt->parts();
  for (SceneObject* child : o.Children()) Flatten(*child, out);
  out[at].end = out.size();
}

const Shape& ShapeOf(Scene& scene, const std::vector<Canvas*>& roots) {
  static Shape shape;
  if (shape.scene == &scene && shape.hierarchy == scene.HierarchyVersion() &&
      shape.links == RectTransform::LinksGeneration() && shape.roots == roots)
    return shape;
  shape.scene = &scene;
  shape.hierarchy = scene.HierarchyVersion();
  shape.links = RectTransform::LinksGeneration();
  shape.roots = roots;
  shape.starts.clear();
  shape.entries.clear();
  for (Canvas* canvas : roots) {
    shape.starts.push_back(shape.entries.size());
    Flatten(canvas->object(), shape.entries);
  }
  return shape;
}

// What a draw root's answer depends on beyond its elements' placement.
struct View {
  std::uint64_t switches = 0;  // in the root's tree
  float scale = 0.0f;
  Vector2 size{};  // of the screen
};

// One step of a cast, found by walking the tree once: a graphic to hit-test, or the start or end of a
// mask's subtree (hits inside are dropped if the point is outside the mask).
struct Step {
  enum class Kind : std::uint8_t { Test, Open, Close };
  Kind kind = Kind::Test;
  Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
  Canvas* root = nullptr;
  // Test: the graphic's screen bounds, widened by far more than rounding can move a point; a point
  // outside them cannot be on the graphic (not known: bounds that are not finite, always hit-test).
  // Close: the mask's screen rectangle, known once it was needed.
  Rect rect{};
  bool known = false;
};

// The steps of a cast and what they were worked out from; they hold for any point while the tree's
// shape, the draw roots, their views, the switches in their trees, the ray cast flags and the placement
// of every element whose rectangle a step uses stay as they were.
struct Plan {
  const Scene* scene = nullptr;
  std::uint64_t targets = 0;
  std::vector<Canvas*> roots;
  std::vector<View> views;
  std::vector<Step> steps;
  PlacementWatch placed;  // with the scene, its hierarchy and the UI components
};

std::uint64_t g_targets = 1;

bool Bitwise(const void* a, const void* b, std::size_t bytes) {
  return std::memcmp(a, b, bytes) == 0;
}

void Views(const std::vector<Canvas*>& roots, std::vector<View>& out) {
  out.clear();
  for (const Canvas* c : roots)
    out.push_back({c->object().TreeSwitchVersion(), c->ScaleFactor(), c->ScreenSize()});
}

bool Same(const std::vector<View>& a, const std::vector<View>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].switches != b[i].switches || !Bitwise(&a[i].scale, &b[i].scale, sizeof a[i].scale) ||
        !Bitwise(&a[i].size, &b[i].size, sizeof a[i].size))
      return false;
  return true;
}

bool StillHolds(const Plan& plan, const Scene& scene, const std::vector<Canvas*>& roots,
                std::vector<View>& views) {
  if (plan.scene != &scene || plan.targets != g_targets || plan.roots != roots) return false;
  Views(roots, views);
  return Same(views, plan.views) && !plan.placed.Changed();
}

void Walk(const std::vector<Entry>& entries, std::size_t at, Canvas& root, bool blocked, Plan& plan) {
  const Entry& e = entries[at];
  if (!e.object->activeSelf()) return;
  const Mask* mask = nullptr;
  if (e.rt) {
    const RectTransform::Parts& parts = e.parts;
    if (parts.canvas && parts.canvas != &root && parts.canvas->enabled() && parts.canvas->overrideSorting)
      return;  // a draw root of its own, cast in its turn
    if (const CanvasGroup* g = parts.group; g && g->enabled())
      blocked = g->ignoreParentGroups() ? !g->blocksRaycasts() : blocked || !g->blocksRaycasts();
    if (parts.mask && parts.mask->enabled()) {
      mask = parts.mask;
      plan.steps.push_back({.kind = Step::Kind::Open});
    }
    // Children are visited even when blocked: a group below may ignore its parents and block again.
    if (!blocked)
      for (Graphic* g : parts.graphics)
        if (g && !g->Destroyed() && g->enabled() && g->raycastTarget()) {
          const Rect r = e.rt->ScreenRect();
          const float m = 1.0f + 1e-3f * std::max({std::fabs(r.x), std::fabs(r.y), std::fabs(r.xMax()),
                                                   std::fabs(r.yMax())});
          const bool finite = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
                              std::isfinite(r.height) && std::isfinite(m);
          plan.steps.push_back({.kind = Step::Kind::Test,
                                .graphic = g,
                                .object = e.object,
                                .root = &root,
                                .rect = {r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m},
                                .known = finite});
          plan.placed.Add(*e.object);
        }
  }
  for (std::size_t child = at + 1; child < e.end; child = entries[child].end)
    Walk(entries, child, root, blocked, plan);
  if (mask) plan.steps.push_back({.kind = Step::Kind::Close, .object = e.object});
}

void MakePlan(Plan& plan, Scene& scene, const std::vector<Canvas*>& roots) {
  plan.scene = &scene;
  plan.targets = g_targets;
  plan.roots = roots;
  plan.steps.clear();
  plan.placed.Clear(scene);
  const Shape& shape = ShapeOf(scene, roots);
  for (std::size_t i = 0; i < roots.size(); ++i) {
    SceneObject& o = roots[i]->object();
    bool blocked = false;
    // Groups above a nested draw root still count.
    if (SceneObject* p = o.Parent()) blocked = !CanvasGroup::BlocksRaycastsAt(*p);
    Walk(shape.entries, shape.starts[i], *roots[i], blocked, plan);
  }
  Views(roots, plan.views);
}

void Run(Plan& plan, Vector2 screen, std::vector<UiRaycastResult>& out) {
  static std::vector<std::size_t> opened;
  opened.clear();
  for (Step& s : plan.steps) {
    switch (s.kind) {
      case Step::Kind::Test:
        if ((!s.known || s.rect.Contains(screen)) && s.graphic->RaycastContains(screen))
          out.push_back({s.graphic, s.object, s.root});
        break;
      case Step::Kind::Open:
        opened.push_back(out.size());
        break;
      case Step::Kind::Close: {
        const std::size_t before = opened.back();
        opened.pop_back();
        // The mask's rectangle only matters when something inside it was hit.
        if (out.size() == before) break;
        if (!s.known) {
          s.rect = s.object->GetComponent<RectTransform>()->ScreenRect();
          s.known = true;
          plan.placed.Add(*s.object);
        }
        if (!s.rect.Contains(screen)) out.resize(before);
        break;
      }
    }
  }
}

}  // namespace

void UiRaycaster::RaycastAll(Scene& scene, Vector2 screen, std::vector<UiRaycastResult>& out) {
  out.clear();
  const RectTransform::KeepRects keep;
  static std::vector<Canvas*> roots;
  static std::vector<View> views;
  static Plan plan;
  UiRegistry::Of(scene).ScreenDrawRoots(roots);
  if (!StillHolds(plan, scene, roots, views)) MakePlan(plan, scene, roots);
  Run(plan, screen, out);
  std::reverse(out.begin(), out.end());
}

void UiRaycaster::TargetsChanged() {
  ++g_targets;
}

SceneObject* UiRaycaster::RaycastTop(Scene& scene, Vector2 screen) {
  static std::vector<UiRaycastResult> hits;
  RaycastAll(scene, screen, hits);
  return hits.empty() ? nullptr : hits.front().object;
}

bool UiRaycaster::IsPointerOverUI(Scene& scene, Vector2 screen) {
  return RaycastTop(scene, screen) != nullptr;
}

bool UiRaycaster::Reaches(Scene& scene, const SceneObject& element) {
  if (!element.activeInHierarchy()) return false;
  const auto* rect = element.GetComponent<RectTransform>();
  if (rect == nullptr) return false;
  const Vector2 at = rect->LocalToScreen(rect->rect().center());
  for (const SceneObject* o = RaycastTop(scene, at); o != nullptr; o = o->Parent())
    if (o == &element) return true;
  return false;
}

}  // namespace engine
