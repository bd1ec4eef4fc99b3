#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiAction.h"

namespace engine {

class SceneObject;

// An area of a screen that steps sideways (a carousel, a list of pages): while the keyboard or
// controller focus is inside it, left and right run its actions instead of moving the focus.
//
// Authored: {"type": "FocusStep", "area": "Canvas/.../TopRow",
//            "left": [{"target": ..., "call": ...}], "right": [...]}
class FocusStep : public Component {
 public:
  SceneObject* area = nullptr;
  std::vector<UiAction> left;
  std::vector<UiAction> right;

  void Deserialize(const Fields& f) override;

  // Whether `o` lies in the area (the area itself included).
  bool Contains(const SceneObject* o) const;
  // Runs the left (or right) actions; false when there are none.
  bool Run(bool toRight);
};

}  // namespace engine
