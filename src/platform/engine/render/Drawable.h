#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class DrawContext;
class RenderWorld;
struct Rect;
class Scene;

// Where a drawable goes in the frame: a background canvas behind the world, the world (sorted by
// sorting layer, then order, then creation), the screen-space overlay on top (by order, then creation).
enum class DrawPass : std::uint8_t { Background, World, Overlay };

// Anything the renderer draws. Components derive from it next to Component and register while they
// are enabled (RegisterDrawable in OnEnable, UnregisterDrawable in OnDisable); the UI toolkit's
// canvases register in the Overlay (or Background) pass and draw their own hierarchy in Draw.
class Drawable {
 public:
  Drawable() = default;
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;
  virtual ~Drawable();

  virtual void Draw(DrawContext& context) = 0;
  virtual DrawPass Pass() const { return DrawPass::World; }
  virtual int SortingLayer() const { return 0; }  // index into the scene's sorting layers
  virtual int SortingOrder() const { return 0; }
  // The rectangle of the target (pixels, y down) that this drawable fills with opaque pixels, exactly
  // as it will draw it this frame: what is drawn before it there may be skipped. False: none.
  virtual bool OpaqueCover(DrawContext&, Rect&) { return false; }

  bool Registered() const { return world_ != nullptr; }
  // Order of first registration: the "creation" tie-break. Kept across disable / enable (pools).
  std::uint64_t DrawSequence() const { return sequence_; }

 protected:
  void RegisterDrawable(Scene& scene);
  void UnregisterDrawable();
  RenderWorld* World() const { return world_; }

 private:
  friend class RenderWorld;
  RenderWorld* world_ = nullptr;
  std::size_t slot_ = 0;  // where the world lists it
  std::uint64_t sequence_ = 0;
  bool sequenced_ = false;
};

}  // namespace engine
