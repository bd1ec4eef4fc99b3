/*
 * Works out where a canvas stands in the UI tree and converts between its units and screen pixels.
 * Refresh caches the nearest canvas above and the scaler; RootCanvas climbs those links, and
 * ScaleFactor reads the root's scaler, so a nested canvas shares its root's scale. Size and the
 * two point conversions are built on that scale. Enabling enters the canvas in the scene's
 * registry and, for a draw root, in the draw list, whose calls are passed on to UiDrawer.
 */
#include <algorithm>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/render/RenderWorld.h>
#include <engine/render/Screen.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/CanvasScaler.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiDrawer.h>
#include <engine/ui/UiEventSystem.h>
#include <engine/ui/UiRegistry.h>

namespace engine {

Canvas::Canvas() {
  // A new canvas may now be the nearest one above canvases that have already cached a farther one.
  RectTransform::InvalidateLinks();
}
Canvas::~Canvas() {
  // Canvases below may still hold this one as parentCanvas_; the invalidation makes them look
  // again before they use it.
  RectTransform::InvalidateLinks();
}

void Canvas::Refresh() const {
  const SceneObject* parent = object().Parent();
  // Both must match: the generation covers changes of the UI components, the parent pointer covers
  // this object being moved under another one.
  if (generation_ == RectTransform::LinksGeneration() && parent_ == parent) return;
  generation_ = RectTransform::LinksGeneration();
  parent_ = parent;
  parentCanvas_ = nullptr;
  // Starts at the parent so that a canvas never finds itself, and stops at the nearest canvas.
  for (const SceneObject* o = parent; o && !parentCanvas_; o = o->Parent())
    parentCanvas_ = o->GetComponent<Canvas>();
  scaler_ = object().GetComponent<CanvasScaler>();
}

void Canvas::Deserialize(const Fields& f) {
  std::string mode;
  f.Get("renderMode", mode);
  // A missing or empty mode leaves renderMode as it was; an unknown name is reported.
  if (mode == "ScreenSpaceOverlay")
    renderMode = RenderMode::ScreenSpaceOverlay;
  else if (mode == "ScreenSpaceCamera")
    renderMode = RenderMode::ScreenSpaceCamera;
  else if (mode == "WorldSpace")
    renderMode = RenderMode::WorldSpace;
  else if (!mode.empty())
    f.Fail("renderMode",
           "expected ScreenSpaceOverlay, ScreenSpaceCamera or WorldSpace, not \"" + mode + "\"");
  f.Get("sortingOrder", sortingOrder);
  f.Get("sortingLayer", sortingLayer);
  f.Get("overrideSorting", overrideSorting);
  f.Get("behindWorld", behindWorld);
}

void Canvas::Awake() {
  // A scene with a canvas takes pointer input through the UI.
  UiEventSystem::Of(engine());
}

void Canvas::OnEnable() {
  UiRegistry::Of(scene()).Add(this);
  if (IsDrawRoot()) {
    // Only world drawing needs the layer index. The name is resolved here, so a sortingLayer
    // changed later counts from the next enable.
    if (!RootCanvas()->IsScreenSpace())
      sortingLayerIndex_ = RenderWorld::Of(scene()).SortingLayerIndex(sortingLayer);
    RegisterDrawable(scene());
  }
}

void Canvas::OnDisable() {
  UiRegistry::Of(scene()).Remove(this);
  UnregisterDrawable();
}

void Canvas::OnDestroy() {
  UiRegistry::Of(scene()).Remove(this);
  UnregisterDrawable();
}

DrawPass Canvas::Pass() const {
  // A nested draw root takes the space from its root but uses its own behindWorld.
  if (const_cast<Canvas*>(this)->RootCanvas()->IsScreenSpace())
    return behindWorld ? DrawPass::Background : DrawPass::Overlay;
  return DrawPass::World;
}

void Canvas::Draw(DrawContext& context) {
  UiDrawer::Draw(*this, context);
}

bool Canvas::OpaqueCover(DrawContext& context, Rect& target) {
  return UiDrawer::OpaqueCover(*this, context, target);
}

Canvas* Canvas::ParentCanvas() const {
  Refresh();
  return parentCanvas_;
}

bool Canvas::IsRootCanvas() const {
  return ParentCanvas() == nullptr;
}

Canvas* Canvas::RootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->ParentCanvas()) c = p;
  return c;
}

float Canvas::ScaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
  if (!root->IsScreenSpace()) return 1.0f;
  root->Refresh();
  const CanvasScaler* scaler = root->scaler_;
  if (!scaler || !scaler->enabled()) return 1.0f;
  // The scaler's fields may change at any time; the logarithms only when they did.
  const Vector2 screen = ScreenSize();
  // Everything ScaleFactorFor reads must be in this key, or a change to it would return the old
  // scale. The constant scale goes in negated: 2 becomes -2, which differs from the 0 that stands
  // for scaling with the screen.
  const float from[7] = {
      screen.x,
      screen.y,
      scaler->matchWidthOrHeight,
      scaler->screenMatchMode == CanvasScaler::ScreenMatchMode::Expand ? 1.0f : 0.0f,
      scaler->referenceResolution.x,
      scaler->referenceResolution.y,
      scaler->uiScaleMode == CanvasScaler::ScaleMode::ConstantPixelSize ? -scaler->scaleFactor : 0.0f};
  if (!std::equal(from, from + 7, root->scaleFrom_)) {
    std::copy(from, from + 7, root->scaleFrom_);
    root->scale_ = scaler->ScaleFactorFor(screen);
  }
  return root->scale_;
}

Vector2 Canvas::ScreenSize() const {
  // The pointer is looked up once, but width and height are read through it each time, so a resize
  // shows at the next call.
  if (!screen_) screen_ = &Screen::Of(engine());
  return {static_cast<float>(screen_->width), static_cast<float>(screen_->height)};
}

Vector2 Canvas::Size() const {
  return ScreenSize() / ScaleFactor();
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
  // With a 540 x 960 view at scale 0.5, canvas point (100, 0) lands on pixel (320, 480).
  return canvasPoint * ScaleFactor() + ScreenSize() * 0.5f;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  return (screen - ScreenSize() * 0.5f) / ScaleFactor();
}

}  // namespace engine
