/*
 * Keeps the sorting order in range and turns the layer's name into the index that sorting
 * compares.
 */
#include "platform/render/SortedDrawable.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/render/RenderWorld.h"

namespace engine {

void SortedDrawable::SetSortingOrder(int order) {
  sortingOrder_ = std::clamp(order, kMinOrder, kMaxOrder);
}

void SortedDrawable::SetSortingLayer(std::string name) {
  sortingLayerName_ = std::move(name);
  // Without a world the name is just stored, as in ReadSorting; RegisterSorted looks up the index
  // before the drawable joins the list.
  if (RenderWorld* world = World()) sortingLayer_ = world->SortingLayerIndex(sortingLayerName_);
}

void SortedDrawable::ReadSorting(const Fields& f) {
  int order = sortingOrder_;
  f.Get("sortingOrder", order);
  SetSortingOrder(order);
  f.Get("sortingLayer", sortingLayerName_);
}

void SortedDrawable::RegisterSorted(Scene& scene) {
  sortingLayer_ = RenderWorld::Of(scene).SortingLayerIndex(sortingLayerName_);
  RegisterDrawable(scene);
}

}  // namespace engine
