#include <algorithm>
#include <vector>

#include <engine/core/Scene.h>
#include <engine/ui/LayoutGroup.h>
#include <engine/ui/LayoutRebuilder.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiRegistry.h>

namespace engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  std::vector<LayoutGroup*> groups;
  rect.object().GetComponentsInChildren<LayoutGroup>(groups, true);
  // Reverse of a depth-first listing: every group comes after all the groups below it.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if ((*it)->enabled()) (*it)->Rebuild();
}

void LayoutRebuilder::RebuildAll(Scene& scene) {
  const RectTransform::KeepRects keep;
  static std::vector<std::pair<int, LayoutGroup*>> order;
  order.clear();
  for (LayoutGroup* g : UiRegistry::Of(scene).Layouts())
    if (g->IsActiveAndEnabled()) order.emplace_back(g->Depth(), g);
  // Deepest first; insertion sort keeps equal depths in order without the buffer std::stable_sort takes.
  for (std::size_t i = 1; i < order.size(); ++i)
    for (std::size_t j = i; j > 0 && order[j].first > order[j - 1].first; --j)
      std::swap(order[j], order[j - 1]);
  for (auto& [depth, g] : order) g->Rebuild();
}

}  // namespace engine
