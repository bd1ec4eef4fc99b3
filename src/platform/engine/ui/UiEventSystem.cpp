/*
 * Turns the polled state of the pointer into press, hover, drag and click calls on UI components.
 * BeginPress picks the press handler and the drag object under the pointer, MovePress follows the
 * movement, and EndPress closes any drag before it releases and possibly clicks. The handlers
 * called on the way may destroy objects, so the pressed component and the drag object are held as
 * weak references between steps. Tap calls a handler directly and leaves this press state alone.
 */
#include <engine/core/Engine.h>
#include <engine/input/Pointer.h>
#include <engine/render/Screen.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/CanvasScaler.h>
#include <engine/ui/DragHandler.h>
#include <engine/ui/LayoutRebuilder.h>
#include <engine/ui/PointerHandler.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiEventSystem.h>
#include <engine/ui/UiRegistry.h>

namespace engine {

namespace {

// Looks on the object first and then up through its parents, so a touch on a child image reaches
// the button above it. Disabled handlers are passed over, and the first match in component order
// wins.
template <typename Handler>
Component* NearestHandler(SceneObject* o) {
  for (; o; o = o->Parent())
    for (auto& c : o->Components())
      if (!c->Destroyed() && c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return c.get();
  return nullptr;
}

template <typename Fn>
void ForDragHandlers(SceneObject& o, Fn fn) {
  // Handlers may add or destroy components: walk by index and re-check.
  for (std::size_t i = 0; i < o.Components().size(); ++i) {
    Component* c = o.Components()[i].get();
    if (c->Destroyed() || !c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<DragHandler*>(c)) fn(*h);
  }
}

}  // namespace

UiEventSystem::UiEventSystem(Engine& engine) : engine_(engine) {
  hits_.reserve(32);
  roots_.reserve(16);
  engine_.AddSystem(this);
}

UiEventSystem::~UiEventSystem() {
  engine_.RemoveSystem(this);
}

UiEventSystem& UiEventSystem::Of(Engine& engine) {
  return engine.Installed<UiEventSystem>();
}

SceneObject* UiEventSystem::PressedObject() const {
  Component* c = press_.Get();
  return pressActive_ && c ? &c->object() : nullptr;
}

SceneObject* UiEventSystem::DragObject() const {
  return dragging_ ? dragObject_.Get() : nullptr;
}

PointerEvent UiEventSystem::MakeEvent(Vector2 screen) const {
  PointerEvent e;
  e.position = screen;
  e.pressPosition = pressPosition_;
  e.delta = delta_;
  e.pressTarget = PressedObject();
  e.unscaledTime = static_cast<float>(engine_.time().unscaledTime);
  return e;
}

Component* UiEventSystem::HandlerAt(Scene& scene, Vector2 screen) {
  UiRaycaster::RaycastAll(scene, screen, hits_);
  // Only the front hit counts. An object lying over a button blocks it, unless that object is a
  // descendant with no handler nearer than the button.
  return hits_.empty() ? nullptr : NearestHandler<PointerHandler>(hits_.front().object);
}

void UiEventSystem::SyncPointerScale(Scene& scene) {
  // The pointer's canvas units follow the main canvas, so replays written in canvas units land where
  // the UI is.
  UiRegistry::Of(scene).ScreenDrawRoots(roots_);
  // The first draw root with a CanvasScaler sets the scale; if none has one, the pointer's scale
  // is not touched here.
  for (Canvas* c : roots_)
    if (c->object().GetComponent<CanvasScaler>()) {
      Pointer::Of(engine_).SetCanvasScale(c->ScaleFactor());
      return;
    }
}

void UiEventSystem::Poll(Engine& engine) {
  Scene* scene = engine.scene();
  if (!scene) return;
  SyncPointerScale(*scene);
  const Pointer& pointer = Pointer::Of(engine);
  const Vector2 pos = pointer.ScreenPosition();
  // Layouts changed since the last drawing (or in a run without one) settle before the ray cast.
  if (pointer.Down() || pointer.Up() || (pointer.Held() && pressActive_)) LayoutRebuilder::RebuildAll(*scene);
  if (pointer.Down()) BeginPress(*scene, pos);
  // Skipped on the frame of the press, whose position BeginPress has already taken.
  if (pointer.Held() && pressActive_ && !pointer.Down()) MovePress(*scene, pos);
  if (pointer.Up() && pressActive_) {
    // The release may come at a new position, so the movement is handled first and can still start
    // a drag, which may cancel the click.
    MovePress(*scene, pos);
    EndPress(*scene, pos, !pointer.Left());
  }
}

void UiEventSystem::BeginPress(Scene& scene, Vector2 screen) {
  // A press that is still open is closed at its last known position before its state is
  // overwritten.
  if (pressActive_) EndPress(scene, lastPosition_);
  pressActive_ = true;
  dragging_ = false;
  pressPosition_ = lastPosition_ = screen;
  delta_ = {};
  UiRaycaster::RaycastAll(scene, screen, hits_);
  SceneObject* top = hits_.empty() ? nullptr : hits_.front().object;
  Component* handler = NearestHandler<PointerHandler>(top);
  // Searched for separately from the press handler, as the two may sit on different ancestors,
  // such as a button inside a scrolling list.
  Component* drag = NearestHandler<DragHandler>(top);
  press_ = Weak<Component>(handler);
  dragObject_ = Weak<SceneObject>(drag ? &drag->object() : nullptr);
  inside_ = handler != nullptr;
  if (handler) dynamic_cast<PointerHandler*>(handler)->OnPointerDown(MakeEvent(screen));
}

void UiEventSystem::MovePress(Scene& scene, Vector2 screen) {
  delta_ = screen - lastPosition_;
  lastPosition_ = screen;
  SceneObject* dragObject = dragObject_.Get();
  if (!dragging_ && dragObject) {
    // The threshold is a share of the screen width: 0.01 on a screen 1000 pixels wide asks for 10
    // pixels of travel.
    const float threshold = dragThreshold * static_cast<float>(Screen::Of(engine_).width);
    if ((screen - pressPosition_).Length() >= threshold) {
      dragging_ = true;
      Component* pressed = press_.Get();
      // A control that handles both presses and drags on one object, such as a slider, keeps its
      // press while it is dragged.
      if (pressed && &pressed->object() != dragObject) {
        // The gesture is a drag of the list: the button under the finger lets go without a click.
        press_ = Weak<Component>();
        inside_ = false;
        // press_ is already empty, so this event carries no pressTarget, and the later release
        // sends no second OnPointerUp.
        dynamic_cast<PointerHandler*>(pressed)->OnPointerUp(MakeEvent(screen));
      }
      const PointerEvent e = MakeEvent(screen);
      ForDragHandlers(*dragObject, [&e](DragHandler& h) { h.OnBeginDrag(e); });
    }
  }
  // The drag object is fetched again because OnBeginDrag may have destroyed it. The move that
  // starts a drag also gets here, so it sends OnDrag right after OnBeginDrag.
  if (dragging_ && (dragObject = dragObject_.Get()) && (delta_.x != 0.0f || delta_.y != 0.0f)) {
    const PointerEvent e = MakeEvent(screen);
    ForDragHandlers(*dragObject, [&e](DragHandler& h) { h.OnDrag(e); });
  }
  if (Component* pressed = press_.Get()) {
    const bool inside = HandlerAt(scene, screen) == pressed;
    if (inside != inside_) {
      inside_ = inside;
      dynamic_cast<PointerHandler*>(pressed)->OnPointerHover(inside);
    }
  }
}

void UiEventSystem::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  if (SceneObject* o = dragObject_.Get()) {
    const PointerEvent e = MakeEvent(lastPosition_);
    ForDragHandlers(*o, [&e](DragHandler& h) { h.OnEndDrag(e); });
  }
}

void UiEventSystem::EndPress(Scene& scene, Vector2 screen, bool click) {
  EndDrag();
  Component* pressed = press_.Get();
  // A click needs the same component under the pointer at release as at the press. The test comes
  // after EndDrag, so it sees whatever the drag handlers changed.
  const bool over = click && pressed && HandlerAt(scene, screen) == pressed;
  // Made before the state is cleared below, since MakeEvent takes pressTarget from it.
  const PointerEvent e = MakeEvent(screen);
  pressActive_ = false;
  press_ = Weak<Component>();
  dragObject_ = Weak<SceneObject>();
  inside_ = false;
  if (!pressed) return;
  auto* h = dynamic_cast<PointerHandler*>(pressed);
  // OnPointerUp may destroy the component, so the click is sent only if it is still there.
  Weak<Component> alive(pressed);
  h->OnPointerUp(e);
  if (over && alive) h->OnPointerClick(e);
}

bool UiEventSystem::Tap(SceneObject& object) {
  // The handler may be on a parent of the object, yet the position below is the middle of the
  // object itself. Without a RectTransform the event keeps its default position.
  Component* handler = NearestHandler<PointerHandler>(&object);
  if (!handler) return false;
  PointerEvent e;
  e.pressTarget = &handler->object();
  // As if the finger came down on the middle of the element (a slider takes its value from there).
  if (const auto* rt = object.GetComponent<RectTransform>()) {
    const Rect r = rt->rect();
    e.position = e.pressPosition = rt->LocalToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
  e.unscaledTime = static_cast<float>(engine_.time().unscaledTime);
  Weak<Component> alive(handler);
  auto* h = dynamic_cast<PointerHandler*>(handler);
  h->OnPointerDown(e);
  if (alive) h->OnPointerUp(e);
  if (alive) h->OnPointerClick(e);
  return true;
}

}  // namespace engine
