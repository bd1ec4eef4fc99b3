#pragma once

#include <cstdint>
#include <string>

#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/render/Drawable.h>

namespace engine {

class CanvasScaler;
class Screen;

// The root of a UI tree. A screen-space canvas covers the game view: its rectangle is the view's size in
// canvas units (screen pixels / ScaleFactor()), centred on its pivot, and it draws on top of the world in
// hierarchy order (sortingOrder first). A world-space canvas takes its size from its own RectTransform,
// sits in the world by its Transform and is drawn in the world draw list by sortingLayer/sortingOrder
// (the floating labels). A canvas below another canvas is part of that canvas unless overrideSorting.
//
// Canvases that are draw roots take part in the renderer's draw list and draw their own tree in
// hierarchy order (see UiDrawer); behindWorld puts a screen-space canvas in the background pass.
class Canvas : public Component, public Drawable {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  std::string sortingLayer = "Default";
  bool overrideSorting = false;
  bool behindWorld = false;

  Canvas();
  ~Canvas() override;

  void Deserialize(const Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
  // True for a canvas with no canvas above it.
  bool IsRootCanvas() const;
  Canvas* ParentCanvas() const;
  // The canvas a nested canvas belongs to (itself when it is a root).
  Canvas* RootCanvas();
  // A canvas that is drawn as one unit of its own (a root, or a nested canvas that overrides sorting).
  bool IsDrawRoot() const { return IsRootCanvas() || overrideSorting; }

  // Screen pixels per canvas unit (the scaler's answer, 1 without one). Nested canvases use their root's.
  float ScaleFactor() const;
  // The game view in screen pixels (engine::Screen, kept by the display).
  Vector2 ScreenSize() const;
  // The size of the canvas rectangle in canvas units.
  Vector2 Size() const;

  // Canvas space (origin at the canvas centre) to screen pixels (lower left origin), and back.
  Vector2 CanvasToScreen(Vector2 canvasPoint) const;
  Vector2 ScreenToCanvas(Vector2 screen) const;

  // Drawable
  void Draw(DrawContext& context) override;
  bool OpaqueCover(DrawContext& context, Rect& target) override;
  DrawPass Pass() const override;
  int SortingLayer() const override { return sortingLayerIndex_; }
  int SortingOrder() const override { return sortingOrder; }

 private:
  void Refresh() const;

  int sortingLayerIndex_ = 0;
  // Looked up once per change of the UI components (see RectTransform::InvalidateLinks).
  mutable std::uint64_t generation_ = 0;
  mutable const SceneObject* parent_ = nullptr;
  mutable Canvas* parentCanvas_ = nullptr;
  mutable CanvasScaler* scaler_ = nullptr;
  mutable const Screen* screen_ = nullptr;
  // The last scale worked out, and what it was worked out from.
  mutable float scale_ = 1.0f;
  mutable float scaleFrom_[7] = {-1, -1, -1, -1, -1, -1, -1};
};

}  // namespace engine
