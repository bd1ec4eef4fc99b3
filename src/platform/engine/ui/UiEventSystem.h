#pragma once

#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/Lifetime.h>
#include <engine/core/System.h>
#include <engine/core/Vector2.h>
#include <engine/ui/PointerEvent.h>
#include <engine/ui/UiRaycaster.h>

namespace engine {

class Component;
class Engine;
class Scene;
class SceneObject;

// Routes the primary pointer to the UI once a frame, after the pointer has read its events:
// - a press goes to the nearest pointer handler (a button) at or above the topmost ray cast hit, and the
//   nearest drag handler (a scroll view) there is noted;
// - a move of more than dragThreshold from the press starts a drag on that drag handler's object; a press
//   taken by some other handler is then cancelled (it gets its release, never a click);
// - the release gives the click to the pressed handler if the pointer is still over it; a pointer that
//   leaves the view ends the press and any drag without a click.
class UiEventSystem final : public Extension, public System {
 public:
  explicit UiEventSystem(Engine& engine);
  ~UiEventSystem() override;
  static UiEventSystem& Of(Engine& engine);

  // A fraction of the view's width (2% is about 11 pixels in a 540 wide window).
  float dragThreshold = 0.02f;

  int Order() const override { return 200; }  // after Pointer (100)
  void Poll(Engine&) override;

  SceneObject* PressedObject() const;  // the object whose handler holds the press
  SceneObject* DragObject() const;     // the object being dragged, while a drag runs
  bool Dragging() const { return dragging_; }

  // A tap on an element by code or a replay, without ray casting: the nearest pointer handler at or above
  // the object gets a press, a release and a click (a button clicks only if usable). False if none.
  bool Tap(SceneObject& object);

 private:
  void BeginPress(Scene& scene, Vector2 screen);
  void MovePress(Scene& scene, Vector2 screen);
  // `click`: false for a press that left the view, which releases without a click.
  void EndPress(Scene& scene, Vector2 screen, bool click = true);
  void EndDrag();
  void SyncPointerScale(Scene& scene);
  Component* HandlerAt(Scene& scene, Vector2 screen);
  PointerEvent MakeEvent(Vector2 screen) const;

  Engine& engine_;
  std::vector<UiRaycastResult> hits_;
  std::vector<Canvas*> roots_;
  Weak<Component> press_;  // the pointer handler that took the press
  Weak<SceneObject> dragObject_;
  bool pressActive_ = false;
  bool inside_ = false;
  bool dragging_ = false;
  Vector2 pressPosition_{};
  Vector2 lastPosition_{};
  Vector2 delta_{};
};

}  // namespace engine
