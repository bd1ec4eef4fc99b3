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
  for (auto& c : o.Components()) {
    if (c->Destroyed() || !c->enabled()) continue;
    if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas != &root && canvas->overrideSorting)
      return;  // a draw root of its own, cast in its turn
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get()))
      blocked = group->ignoreParentGroups ? !group->blocksRaycasts : blocked || !group->blocksRaycasts;
    if (dynamic_cast<Mask*>(c.get())) {
      const auto* rt = o.GetComponent<RectTransform>();
      if (rt && !rt->ScreenRect().Contains(screen)) return;
    }
  }
  // Children are visited even when blocked: a group below may ignore its parents and block again.
  if (!blocked)
    for (auto& c : o.Components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (g && !g->Destroyed() && g->enabled() && g->raycastTarget && g->RaycastContains(screen))
        out.push_back({g, &o, &root});
    }
  for (SceneObject* child : o.Children()) Visit(*child, root, screen, blocked, out);
}

}  // namespace

void UiRaycaster::RaycastAll(Scene& scene, Vector2 screen, std::vector<UiRaycastResult>& out) {
  out.clear();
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

bool UiRaycaster::IsPointerOverUI(Scene& scene, Vector2 screen) { return RaycastTop(scene, screen) != nullptr; }

}  // namespace engine
