/*
 * Stores a drawable's sorting layer and order, turning the layer's name into an index once a
 * render world is known.
 */
#include <algorithm>

#include <engine/core/Fields.h>
#include <engine/render/RenderWorld.h>
#include <engine/render/SortedDrawable.h>

namespace engine {

void SortedDrawable::SetSortingOrder(int order) {
  sortingOrder_ = std::clamp(order, kMinOrder, kMaxOrder);
}

void SortedDrawable::SetSortingLayer(std::string name) {
  sortingLayerName_ = std::move(name);
  // Outside a world only the name is kept; RegisterSorted resolves it later.
  if (RenderWorld* world = World()) sortingLayer_ = world->SortingLayerIndex(sortingLayerName_);
}

void SortedDrawable::ReadSorting(const Fields& f) {
  int order = sortingOrder_;
  f.Get("sortingOrder", order);
  // Goes through the setter so that authored values are clamped too.
  SetSortingOrder(order);
  f.Get("sortingLayer", sortingLayerName_);
}

void SortedDrawable::RegisterSorted(Scene& scene) {
  sortingLayer_ = RenderWorld::Of(scene).SortingLayerIndex(sortingLayerName_);
  RegisterDrawable(scene);
}

}  // namespace engine
