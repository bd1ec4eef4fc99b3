#pragma once

#include <engine/core/Component.h>
#include <engine/core/Event.h>
#include <engine/core/Vector2.h>
#include <engine/render/Rect.h>
#include <engine/ui/DragHandler.h>

namespace engine {

class RectTransform;

// A viewport over a larger content rectangle that the player drags. Released, the content glides on
// with its velocity, slowing by decelerationRate per second (0.135: to 13.5% of the speed in a
// second), and is held inside the viewport: Clamped stops at the edges, Elastic lets it stretch past
// them with resistance and springs back over about `elasticity` seconds. Everything runs on real
// time, so lists move while the game is paused. Listeners hear drag begin / drag / end; components on
// the same object that are DragHandlers hear them too.
//
// Authored: {"type": "ScrollView", "content": "Viewport/Content", "viewport": "Viewport",
//            "horizontal": true, "vertical": false, "movementType": "Elastic", "elasticity": 0.1,
//            "inertia": true, "decelerationRate": 0.135}
class ScrollView : public Component, public DragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // this object's RectTransform unless set
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  Event<const PointerEvent&> onBeginDrag;
  Event<const PointerEvent&> onDrag;
  Event<const PointerEvent&> onEndDrag;
  Event<Vector2> onValueChanged;  // the normalized position, when the content moved this frame

  void Deserialize(const Fields& f) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  bool dragging() const { return dragging_; }
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  // Ends the glide (and the spring back) where the content is now.
  void StopMovement() { velocity_ = {}; }

  // 0 shows the left (bottom) edge of the content, 1 the right (top) edge; 0 when the content is not
  // larger than the viewport on that axis.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 n);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);

  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 private:
  RectTransform* View() const;
  // The view's and the content's bounds in the view's space.
  Rect ViewBounds() const;
  Rect ContentBounds() const;
  // How far the content must move to be back inside (0 when it is), if moved by `delta` first.
  Vector2 Offset(Vector2 delta) const;
  void SetContentPosition(Vector2 p);
  Vector2 PointerInView(Vector2 screen) const;

  bool dragging_ = false;
  Vector2 velocity_{};
  Vector2 pointerStart_{};
  Vector2 contentStart_{};
  Vector2 previousPosition_{};
  bool hasPrevious_ = false;
};

}  // namespace engine
