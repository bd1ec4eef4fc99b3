#pragma once

#include <vector>

#include "platform/core/Extension.h"

namespace engine {

class Canvas;
class Scene;

// The enabled canvases of a scene, so the draw pass and the ray cast need not search the tree.
class UiCanvasList final : public Extension {
 public:
  explicit UiCanvasList(Scene&) { canvases_.reserve(32); }
  static UiCanvasList& Of(Scene& scene);

  void Add(Canvas* c);
  void Remove(Canvas* c);
  const std::vector<Canvas*>& All() const { return canvases_; }

  // The canvases drawn as units of their own, in draw order: screen-space ones by sorting order, then
  // hierarchy order; world-space ones likewise (their place in the world list is the renderer's call).
  // Inactive ones are left out.
  void ScreenDrawRoots(std::vector<Canvas*>& out) const;
  void WorldDrawRoots(std::vector<Canvas*>& out) const;

 private:
  void DrawRoots(bool screenSpace, std::vector<Canvas*>& out) const;
  std::vector<Canvas*> canvases_;
};

}  // namespace engine
