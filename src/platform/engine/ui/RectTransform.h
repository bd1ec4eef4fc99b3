#pragma once

#include <cstdint>

#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>
#include <engine/render/Rect.h>

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;

// The layout of a UI element inside its parent's rectangle, in canvas units.
//
// The anchors are fractions of the parent's rectangle; the element's corners sit sizeDelta/2 around
// the anchors (a stretched element is as large as the anchor span plus sizeDelta). anchoredPosition is
// the pivot's offset from the anchor point (the anchors blended by the pivot). Rotation and scale come
// from the object's Transform.
//
// The anchored position is kept in the object's Transform.localPosition (relative to the parent's
// pivot), so Transform maths, tweens of the Transform and reparenting that keeps the world position all
// see the element where it is drawn. Whoever wrote last wins: a change of localPosition made outside
// (a Transform tween, SceneObject::SetParent) is taken over as the new anchored position; when the
// parent's size changes, the element keeps its anchored position and its localPosition follows.
// A new element starts from its anchored position (0, 0 unless authored), not from the Transform.
//
// World space: for a screen-space canvas the world of its elements is its canvas units with the origin
// at the canvas centre (x = 0 is the vertical centre line of the screen); under a world-space canvas it
// is the scene's world.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() { InvalidateLinks(); }
  ~RectTransform() override { InvalidateLinks(); }
  // UI components cache who their parent rectangle and canvas are; anything that changes which
  // components exist calls this (constructors, destructors, reparenting through RectTransform).
  static void InvalidateLinks();
  static std::uint64_t LinksGeneration();

  // While one lives, each rectangle is worked out once and kept until some element's anchors, pivot
  // or size change: for passes that ask every element for its rectangle, each asking its parents
  // (ray casts, layout passes). Nothing else that sizes rectangles (canvases, the view) may change
  // meanwhile.
  class KeepRects {
   public:
    KeepRects();
    ~KeepRects();
    KeepRects(const KeepRects&) = delete;
    KeepRects& operator=(const KeepRects&) = delete;
  };

  void Deserialize(const Fields& f) override;
  void Awake() override;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  // Moves the pivot; the element's pivot point keeps its place in the parent, so its corners move.
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoredX(float x);
  void SetAnchoredY(float y);
  void SetSizeDelta(Vector2 v);
  // Width or height in canvas units, whatever the anchors stretch.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Offsets of the lower left and upper right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The element's rectangle in its own space (origin at the pivot, before rotation and scale).
  Rect rect() const;
  Vector2 Size() const {
    const Rect r = rect();
    return {r.width, r.height};
  }

  // The parent's rectangle, or an empty one at the origin for a top element of a world canvas.
  Rect ParentRect() const;
  RectTransform* ParentRectTransform() const;
  Canvas* canvas() const;  // the nearest canvas up the tree, this object's own included

  // A point of this element's own space in its canvas' space (canvas units, origin at the canvas
  // centre, the root canvas' own transform left out) and back.
  Vector2 LocalToCanvas(Vector2 local) const;
  Vector2 CanvasToLocal(Vector2 canvasPoint) const;
  // Screen pixels (lower left origin) of a point of this element's space and back. World-space canvases
  // have no screen mapping here: the ray cast leaves them out.
  Vector2 LocalToScreen(Vector2 local) const;
  Vector2 ScreenToLocal(Vector2 screen) const;
  bool ContainsScreenPoint(Vector2 screen) const;
  // The four corners (lower left, upper left, upper right, lower right) on screen, and their bounds.
  void GetScreenCorners(Vector2 out[4]) const;
  Rect ScreenRect() const;
  // The same corners in canvas space.
  void GetCanvasCorners(Vector2 out[4]) const;

  // The pivot in world space (see above) and a move of the element that puts it there.
  Vector3 WorldPosition() const;
  void SetWorldPosition(Vector3 world);
  // Reparents like SceneObject::SetParent; keepWorld keeps the element where it is on screen.
  void SetParent(SceneObject* parent, bool keepWorld = true);

  // Extra scale for looks that must not fight the Transform's own scale (a pressed button).
  void SetVisualScale(float s) { visualScale_ = s; }
  float visualScale() const { return visualScale_; }
  Vector2 EffectiveScale() const;

  // Brings localPosition in line with the anchored position (or takes over an outside change).
  void Sync() const;

  // A screen-space root canvas on this object sizes it (its rectangle is the view).
  bool DrivenByCanvas() const;

  // The UI components on this object, looked up once (drawing and ray casts walk every element each
  // frame). Check enabled() before use.
  struct Parts {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    Graphic* graphics[2] = {nullptr, nullptr};
  };
  const Parts& parts() const { return links().parts; }

  // Everything of its own that places the element and its rectangle, bit for bit (what is kept from a
  // placement compares these; the parents' and the canvas' are theirs).
  static constexpr int kPlacementSize = 14;
  void Placement(float out[kPlacementSize]) const;

 private:
  struct Links {
    const SceneObject* parent = nullptr;
    RectTransform* parentRt = nullptr;
    Canvas* parentCanvas = nullptr;  // a Canvas component on the parent object
    Canvas* ownCanvas = nullptr;
    Canvas* nearestCanvas = nullptr;  // above a parent without a RectTransform
    Parts parts;
    std::uint64_t generation = 0;
  };
  const Links& links() const;
  void LocalToCanvas(Vector2* points, int count) const;
  Vector2 AnchorReference(const Rect& parent) const;
  void Write() const;
  void SyncAncestors() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable Vector2 anchoredPosition_{};
  mutable Vector2 written_{};
  // False until localPosition holds the anchored position; the next sync writes it.
  mutable bool hasWritten_ = false;
  float visualScale_ = 1.0f;
  mutable Links links_;
  mutable Rect kept_{};
  mutable std::uint64_t keptAt_ = 0;
};

}  // namespace engine
