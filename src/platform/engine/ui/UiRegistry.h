#pragma once

#include <cstdint>
#include <vector>

#include <engine/core/Extension.h>

namespace engine {

class Canvas;
class LayoutGroup;
class Scene;

// The enabled canvases and layout groups of a scene, so the draw pass, the ray cast and the layout
// rebuild need not search the tree.
class UiRegistry final : public Extension {
 public:
  explicit UiRegistry(Scene&) {
    canvases_.reserve(32);
    layouts_.reserve(32);
  }
  static UiRegistry& Of(Scene& scene);

  void Add(Canvas* c);
  void Remove(Canvas* c);
  const std::vector<Canvas*>& All() const { return canvases_; }

  void AddLayout(LayoutGroup* g);
  void RemoveLayout(LayoutGroup* g);
  const std::vector<LayoutGroup*>& Layouts() const { return layouts_; }

  // The canvases drawn as units of their own, in draw order: screen-space ones by sorting order, then
  // hierarchy order; world-space ones likewise (their place in the world list is the renderer's call).
  // Inactive ones are left out.
  void ScreenDrawRoots(std::vector<Canvas*>& out) const;
  // The frame whose layout rebuild has run (once a frame, before drawing or routing the pointer).
  std::int64_t layoutFrame = -1;
  void WorldDrawRoots(std::vector<Canvas*>& out) const;

 private:
  void DrawRoots(bool screenSpace, std::vector<Canvas*>& out) const;
  std::vector<Canvas*> canvases_;
  std::vector<LayoutGroup*> layouts_;
};

}  // namespace engine
