#include "platform/ui/UiRaycaster.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"

namespace engine {

namespace {

void Visit(SceneObject& o, Canvas& root, Vector2 screen, bool blocked, std::vector<UiRaycastResult>& out) {
  if (!o.activeSelf()) return;
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt) {
    // Plain objects in a UI tree only group their children.
    for (SceneObject* child : o.Children()) Visit(*child, root, screen, blocked, out);
    return;
  }
  const RectTransform::Parts& parts = rt->parts();
  if (parts.canvas && parts.canvas != &root && parts.canvas->enabled() && parts.canvas->overrideSorting)
    return;  // a draw root of its own, cast in its turn
  if (const CanvasGroup* g = parts.group; g && g->enabled())
    blocked = g->ignoreParentGroups ? !g->blocksRaycasts : blocked || !g->blocksRaycasts;
  if (parts.mask && parts.mask->enabled() && !rt->ScreenRect().Contains(screen)) return;
  // Children are visited even when blocked: a group below may ignore its parents and block again.
  if (!blocked)
    for (Graphic* g : parts.graphics)
      if (g && !g->Destroyed() && g->enabled() && g->raycastTarget && g->RaycastContains(screen))
        out.push_back({g, &o, &root});
  for (SceneObject* child : o.Children()) Visit(*child, root, screen, blocked, out);
}

}  // namespace

void UiRaycaster::RaycastAll(Scene& scene, Vector2 screen, std::vector<UiRaycastResult>& out) {
  out.clear();
  const RectTransform::KeepRects keep;
  static std::vector<Canvas*> roots;
  UiRegistry::Of(scene).ScreenDrawRoots(roots);
  for (Canvas* canvas : roots) {
    SceneObject& o = canvas->object();
    bool blocked = false;
    // Groups above a nested draw root still count.
    if (SceneObject* p = o.Parent()) blocked = !CanvasGroup::BlocksRaycastsAt(*p);
    Visit(o, *canvas, screen, blocked, out);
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
