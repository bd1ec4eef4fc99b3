#pragma once

#include <string>

#include <engine/render/Drawable.h>

namespace engine {

class Fields;

// A world drawable with an authored sorting layer (by name) and order: sprites, skeletons, particles.
class SortedDrawable : public Drawable {
 public:
  static constexpr int kMinOrder = -32768;  // the 16-bit range of the usual engines
  static constexpr int kMaxOrder = 32767;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);  // clamped to kMinOrder..kMaxOrder
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayer(std::string name);

  int SortingLayer() const override { return sortingLayer_; }
  int SortingOrder() const override { return sortingOrder_; }

 protected:
  // "sortingOrder" and "sortingLayer" of the scene file.
  void ReadSorting(const Fields& f);
  // Registers with the scene's renderer, resolving the layer's name first.
  void RegisterSorted(Scene& scene);

 private:
  std::string sortingLayerName_ = "Default";
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
};

}  // namespace engine
