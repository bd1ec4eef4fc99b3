#pragma once

#include <cstdint>
#include <vector>

#include <engine/ui/RectTransform.h>

namespace engine {

class Scene;
class SceneObject;

// Tells whether elements have moved or changed size since they were noted: their own placement and
// that of everything above them, bit for bit, with the hierarchy and the UI components as they were.
// The view's size and the canvas' scale are the caller's to compare. Note an element after its rectangle
// was worked out (that brings its Transform in line with its anchored position).
class PlacementWatch {
 public:
  PlacementWatch() { placed_.reserve(32); }

  // Forgets what was noted; what is noted next belongs to `scene`.
  void Clear(const Scene& scene);
  // The element and everything above it.
  void Add(const SceneObject& o);
  // True before the first Clear, or if anything noted has changed since.
  bool Changed() const;

 private:
  static constexpr int kValues = 7 + RectTransform::kPlacementSize;
  struct Placed {
    const SceneObject* object = nullptr;
    const RectTransform* rt = nullptr;
    float values[kValues];
  };
  static void Read(const Placed& p, float out[kValues]);

  const Scene* scene_ = nullptr;
  std::uint64_t hierarchy_ = 0, links_ = 0;
  std::vector<Placed> placed_;
};

}  // namespace engine
