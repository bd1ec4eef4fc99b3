#pragma once

namespace engine {

class RectTransform;
class Scene;

// Layout passes on demand: after a text changes, rebuild its parent so what sits around it fits the
// new width in the same frame.
class LayoutRebuilder {
 public:
  // Every layout group in the element's subtree, deepest first, the element's own last.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // Every enabled layout group of the scene, deepest first.
  static void RebuildAll(Scene& scene);
};

}  // namespace engine
