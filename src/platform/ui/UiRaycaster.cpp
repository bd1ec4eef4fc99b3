#include "platform/ui/UiRaycaster.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"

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

void Visit(const std::vector<Entry>& entries, std::size_t at, Canvas& root, Vector2 screen, bool blocked,
           std::vector<UiRaycastResult>& out) {
  const Entry& e = entries[at];
  if (!e.object->activeSelf()) return;
  const Mask* mask = nullptr;
  const std::size_t before = out.size();
  if (e.rt) {
    const RectTransform::Parts& parts = e.parts;
    if (parts.canvas && parts.canvas != &root && parts.canvas->enabled() && parts.canvas->overrideSorting)
      return;  // a draw root of its own, cast in its turn
    if (const CanvasGroup* g = parts.group; g && g->enabled())
      blocked = g->ignoreParentGroups ? !g->blocksRaycasts : blocked || !g->blocksRaycasts;
    mask = parts.mask;
    // Children are visited even when blocked: a group below may ignore its parents and block again.
    if (!blocked)
      for (Graphic* g : parts.graphics)
        if (g && !g->Destroyed() && g->enabled() && g->raycastTarget && g->RaycastContains(screen))
          out.push_back({g, e.object, &root});
  }
  for (std::size_t child = at + 1; child < e.end; child = entries[child].end)
    Visit(entries, child, root, screen, blocked, out);
  // The mask's rectangle only matters when something inside it was hit.
  if (out.size() > before && mask && mask->enabled() && !e.rt->ScreenRect().Contains(screen))
    out.resize(before);
}

}  // namespace

void UiRaycaster::RaycastAll(Scene& scene, Vector2 screen, std::vector<UiRaycastResult>& out) {
  out.clear();
  const RectTransform::KeepRects keep;
  static std::vector<Canvas*> roots;
  UiRegistry::Of(scene).ScreenDrawRoots(roots);
  const Shape& shape = ShapeOf(scene, roots);
  for (std::size_t i = 0; i < roots.size(); ++i) {
    SceneObject& o = roots[i]->object();
    bool blocked = false;
    // Groups above a nested draw root still count.
    if (SceneObject* p = o.Parent()) blocked = !CanvasGroup::BlocksRaycastsAt(*p);
    Visit(shape.entries, shape.starts[i], *roots[i], screen, blocked, out);
  }
  std::reverse(out.begin(), out.end());
}

SceneObject* UiRaycaster::RaycastTop(Scene& scene, Vector2 screen) {
  static std::vector<UiRaycastResult> hits;
  RaycastAll(scene, screen, hits);
  return hits.empty() ? nullptr : hits.front().object;
}

bool UiRaycaster::IsPointerOverUI(Scene& scene, Vector2 screen) {
  return RaycastTop(scene, screen) != nullptr;
}

}  // namespace engine
