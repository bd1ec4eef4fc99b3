/*
 * Connects a UI canvas to the scene's drawing and converts between screen pixels and canvas units.
 * Enabling adds it to the UI registry, and draw roots also become drawables that UiDrawer paints.
 * Screen-space mode and scale come from the topmost canvas, found by walking up the parents on
 * each query, so nested canvases follow their root.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/UiDrawer.h"
#include "platform/ui/UiEventSystem.h"

namespace engine {

void Canvas::Deserialize(const Fields& f) {
  std::string mode;
  f.Get("renderMode", mode);
  // A missing mode leaves the text empty and renderMode unchanged; an unknown name is reported
  // through Fail.
  if (mode == "ScreenSpaceOverlay")
    renderMode = RenderMode::ScreenSpaceOverlay;
  else if (mode == "ScreenSpaceCamera")
    renderMode = RenderMode::ScreenSpaceCamera;
  else if (mode == "WorldSpace")
    renderMode = RenderMode::WorldSpace;
  else if (!mode.empty())
    f.Fail("renderMode", "expected ScreenSpaceOverlay, ScreenSpaceCamera or WorldSpace, not \"" + mode + "\"");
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
    // Screen-space canvases are placed by their pass, so only world ones look up a layer index,
    // before they are registered.
    if (!RootCanvas()->IsScreenSpace()) sortingLayerIndex_ = RenderWorld::Of(scene()).SortingLayerIndex(sortingLayer);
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
  // The root decides between screen and world, but behindWorld is this canvas's own setting.
  if (const_cast<Canvas*>(this)->RootCanvas()->IsScreenSpace()) return behindWorld ? DrawPass::Background : DrawPass::Overlay;
  return DrawPass::World;
}

void Canvas::Draw(DrawContext& context) { UiDrawer::Draw(*this, context); }

Canvas* Canvas::ParentCanvas() const {
  // The walk starts at the parent, so a canvas never finds itself.
  for (SceneObject* o = object().Parent(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::RootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->ParentCanvas()) c = p;
  return c;
}

// World canvases, and roots whose scaler is missing or disabled, use a factor of 1.
float Canvas::ScaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
  if (!root->IsScreenSpace()) return 1.0f;
  const auto* scaler = root->object().GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->ScaleFactorFor(ScreenSize()) : 1.0f;
}

Vector2 Canvas::ScreenSize() const {
  const Screen& s = Screen::Of(engine());
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// A 1920 x 1080 screen at factor 1.5 gives a canvas of 1280 x 720.
Vector2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
  // Canvas points are measured from the screen's centre: (100, 0) at factor 1.5 on 1920 x 1080
  // lands at (1110, 540). ScreenToCanvas undoes this.
  return canvasPoint * ScaleFactor() + ScreenSize() * 0.5f;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const { return (screen - ScreenSize() * 0.5f) / ScaleFactor(); }

}  // namespace engine
