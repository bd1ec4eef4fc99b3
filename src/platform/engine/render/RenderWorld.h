#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <engine/core/Extension.h>

namespace engine {

class Camera;
class Drawable;
class Scene;

// A scene's drawables and cameras, and the draw list built from them each frame: the background
// pass, then the world sorted by sorting layer, order and creation, then the overlay by order and
// creation. Sorting layers are named in the scene settings ("sortingLayers": ["Background", ...]);
// without that list there is one layer, "Default".
class RenderWorld final : public Extension {
 public:
  explicit RenderWorld(Scene& scene);
  static RenderWorld& Of(Scene& scene);

  void Add(Drawable& drawable);
  void Remove(Drawable& drawable);
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  Camera* MainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

  // Index of a sorting layer; an unknown name is logged once and sorts with layer 0.
  int SortingLayerIndex(std::string_view name);

  // The drawables in drawing order (kept in `out`, reused from frame to frame).
  void BuildDrawList(std::vector<Drawable*>& out);
  std::size_t Count() const { return drawables_.size() - holes_; }

 private:
  // Closes the gaps left by removed drawables, keeping the others in the order they were added.
  void Compact();

  Scene& scene_;
  // In the order added; a removed drawable leaves a null (its slot is in the drawable), so a removal
  // costs the same however many there are. The gaps are closed when the draw list is built, or
  // sooner when they outnumber the drawables.
  std::vector<Drawable*> drawables_;
  std::size_t holes_ = 0;
  std::vector<Camera*> cameras_;
  std::vector<std::string> layers_;
  std::unordered_set<std::string> warned_;
  std::uint64_t nextSequence_ = 1;
};

}  // namespace engine
