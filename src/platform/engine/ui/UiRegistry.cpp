#include <algorithm>

#include <engine/core/Scene.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/UiRegistry.h>

namespace engine {

namespace {

// Compares two objects by their place in a depth-first walk of the scene.
bool HierarchyBefore(const SceneObject* a, const SceneObject* b) {
  const SceneObject* pa[64];
  const SceneObject* pb[64];
  int na = 0, nb = 0;
  for (; a && na < 64; a = a->Parent()) pa[na++] = a;
  for (; b && nb < 64; b = b->Parent()) pb[nb++] = b;
  // Walk down from the roots until the paths part.
  while (na > 0 && nb > 0 && pa[na - 1] == pb[nb - 1]) {
    --na;
    --nb;
  }
  if (na == 0) return nb > 0;  // a is an ancestor of b: drawn first
  if (nb == 0) return false;
  const SceneObject* x = pa[na - 1];
  const SceneObject* y = pb[nb - 1];
  const SceneObject* parent = x->Parent();
  const auto& siblings = parent ? parent->Children() : x->scene().Roots();
  for (const SceneObject* s : siblings) {
    if (s == x) return true;
    if (s == y) return false;
  }
  return false;
}

}  // namespace

UiRegistry& UiRegistry::Of(Scene& scene) {
  return scene.Extension<UiRegistry>();
}

void UiRegistry::Add(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiRegistry::Remove(Canvas* c) {
  std::erase(canvases_, c);
}

void UiRegistry::AddLayout(LayoutGroup* g) {
  if (std::find(layouts_.begin(), layouts_.end(), g) == layouts_.end()) layouts_.push_back(g);
}

void UiRegistry::RemoveLayout(LayoutGroup* g) {
  std::erase(layouts_, g);
}

void UiRegistry::DrawRoots(bool screenSpace, std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : canvases_) {
    if (!c->IsActiveAndEnabled() || !c->IsDrawRoot()) continue;
    Canvas* root = c->RootCanvas();
    if (root->IsScreenSpace() == screenSpace) out.push_back(c);
  }
  // Insertion sort: a handful of canvases, and std::stable_sort would allocate every frame.
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return HierarchyBefore(&a->object(), &b->object());
  };
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

void UiRegistry::ScreenDrawRoots(std::vector<Canvas*>& out) const {
  DrawRoots(true, out);
}
void UiRegistry::WorldDrawRoots(std::vector<Canvas*>& out) const {
  DrawRoots(false, out);
}

}  // namespace engine
