/*
 * Runs layout groups from the deepest up, for one subtree or a whole scene, so a parent group
 * works on children whose own groups have already run.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"

namespace engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  std::vector<LayoutGroup*> groups;
  rect.object().GetComponentsInChildren<LayoutGroup>(groups, true);
  // Reverse of a depth-first listing: every group comes after all the groups below it.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if ((*it)->enabled()) (*it)->Rebuild();
}

void LayoutRebuilder::RebuildAll(Scene& scene) {
  // Kept between calls to reuse its memory, so a Rebuild must not call back into RebuildAll while
  // the list is walked.
  static std::vector<std::pair<int, LayoutGroup*>> order;
  order.clear();
  for (LayoutGroup* g : UiRegistry::Of(scene).Layouts())
    if (g->IsActiveAndEnabled()) order.emplace_back(g->Depth(), g);
  // Depths 1, 3, 2 run as 3, 2, 1; equal depths keep their listed order.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [depth, g] : order) g->Rebuild();
}

}  // namespace engine
