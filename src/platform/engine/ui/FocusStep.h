#pragma once

#include <vector>

#include <engine/core/Component.h>
#include <engine/ui/UiAction.h>

namespace engine {

class Button;
class RectTransform;
class SceneObject;

// An area of a screen that steps sideways (a carousel, a list of pages): while the keyboard or
// controller focus is inside it, left and right run its actions instead of moving the focus. With a
// centre, the control shown there (the centred item's buy button) takes the focus once a step has
// brought it, and whenever the focus comes into the area from outside.
//
// Authored: {"type": "FocusStep", "area": "Canvas/.../TopRow", "centre": "Canvas/.../TopRow/CentreCoins",
//            "left": [{"target": ..., "call": ...}], "right": [...]}
class FocusStep : public Component {
 public:
  SceneObject* area = nullptr;
  RectTransform* centre = nullptr;  // optional
  std::vector<UiAction> left;
  std::vector<UiAction> right;

  void Deserialize(const Fields& f) override;

  // Whether `o` lies in the area (the area itself included).
  bool Contains(const SceneObject* o) const;
  // Runs the left (or right) actions; false when there are none.
  bool Run(bool toRight);
  // The usable control a tap on the centre would press now, or null.
  Button* AtCentre();
};

}  // namespace engine
