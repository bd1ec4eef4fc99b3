#pragma once

#include <cstdint>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Component.h>
#include <engine/core/Event.h>
#include <engine/ui/PointerHandler.h>
#include <engine/ui/UiAction.h>

namespace engine {

class Graphic;

// A control that runs its click actions when pressed and released over it. The look follows the state:
// pressed while the pointer is down over it, disabled when not interactable (its own flag or a canvas
// group above). A press that moves off the button or turns into a scroll view's drag clicks nothing.
//
// Authored: {"type": "Button", "interactable": true, "transition": "ColorTint" | "Scale" | "None",
//            "targetGraphic": "path", "pressedColor": ..., "disabledColor": ..., "pressedScale": 0.95,
//            "onClick": [{"target": "Canvas/UIManager", "call": "Pause"}]}
class Button : public Component, public PointerHandler {
 public:
  enum class Transition { None, ColorTint, Scale };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.92f;
  Graphic* targetGraphic = nullptr;  // the Graphic on the same object unless set
  // Listeners added in code; each holds its Subscription.
  Event<> onClick;
  // Bindings from the scene file, run before the listeners.
  std::vector<UiAction> clickActions;

  void Deserialize(const Fields& f) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  void SetInteractable(bool value) { interactable = value; }
  // Own flag, active and enabled, and every canvas group above lets it be used.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_ && inside_; }

  // A tap from code or a replay: clicks if the button can be used now. Answers whether it clicked.
  bool Click();

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerHover(bool inside) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;

 private:
  void ApplyLook();
  // What the canvas groups above make of it, kept until a group's flags, the UI components, the
  // hierarchy or a switch in its tree change (the look is set every frame).
  bool GroupsLetUse() const;
  bool pressed_ = false;
  bool inside_ = false;
  mutable bool groupsLetUse_ = true;
  mutable std::uint64_t groupsKey_[4] = {};
};

}  // namespace engine
