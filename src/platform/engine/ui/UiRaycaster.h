#pragma once

#include <vector>

#include <engine/core/Vector2.h>

namespace engine {

class Canvas;
class Graphic;
class Scene;
class SceneObject;

struct UiRaycastResult {
  Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
  Canvas* canvas = nullptr;  // the draw root it belongs to
};

// Which UI elements are under a screen point: the graphics that are ray cast targets, active and enabled,
// not under a canvas group that lets rays through, and inside every mask above them. Screen-space
// canvases only (world-space labels are not controls).
//
// The last answer is kept (the finger rests on one point for many frames) while the point, the tree's
// shape, the draw roots, which objects and components are switched on, the ray cast flags and the
// placement of every element the answer looked at (up to the top of the tree, and the canvases' scale
// and the view's size) stay as they were.
class UiRaycaster {
 public:
  // Topmost first (the reverse of drawing order). `out` is cleared first.
  static void RaycastAll(Scene& scene, Vector2 screen, std::vector<UiRaycastResult>& out);
  // The topmost hit's object, or null.
  static SceneObject* RaycastTop(Scene& scene, Vector2 screen);
  static bool IsPointerOverUI(Scene& scene, Vector2 screen);
  // Whether a tap on the middle of `element` would land on it (or on a part of it): it is shown, and
  // no panel or fade above takes the tap.
  static bool Reaches(Scene& scene, const SceneObject& element);
  // Called by whatever changes a flag the ray cast reads (a graphic's raycastTarget, a group's flags).
  static void TargetsChanged();
};

}  // namespace engine
