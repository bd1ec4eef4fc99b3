/*
 * Turns pointer events into a pressed look and clicks, for a button set up from scene fields.
 * Pointer handlers update pressed_ and inside_, and ApplyLook derives the tint and scale from them
 * and from IsInteractable. LateUpdate repeats this each frame, so changes to the interactable flag
 * or to the canvas groups show without any event. Click runs the configured actions and then
 * onClick.
 */
#include <algorithm>

#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/Button.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Graphic.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiActions.h>

namespace engine {

void Button::Deserialize(const Fields& f) {
  f.Get("interactable", interactable);
  std::string t;
  f.Get("transition", t);
  // An empty name leaves transition as it was; any other unknown name is reported through Fail.
  if (t == "None")
    transition = Transition::None;
  else if (t == "ColorTint")
    transition = Transition::ColorTint;
  else if (t == "Scale")
    transition = Transition::Scale;
  else if (!t.empty())
    f.Fail("transition", "expected None, ColorTint or Scale, not \"" + t + "\"");
  f.Get("normalColor", normalColor);
  f.Get("pressedColor", pressedColor);
  f.Get("disabledColor", disabledColor);
  f.Get("pressedScale", pressedScale);
  f.Ref("targetGraphic", targetGraphic);
  UiAction::ReadList(f, "onClick", clickActions);
}

void Button::Awake() {
  // A graphic named in the fields takes precedence over the object's own.
  if (!targetGraphic) targetGraphic = object().GetComponent<Graphic>();
}

void Button::Start() {
  // Find the targets now, while the scene is fresh, so a wrong path shows up in the log at once.
  for (auto& a : clickActions) a.Resolve(object());
  ApplyLook();
}

void Button::LateUpdate() {
  ApplyLook();
}

void Button::OnDisable() {
  // Clears the press so that it does not carry over to the next time the button is enabled.
  pressed_ = inside_ = false;
  ApplyLook();
}

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && GroupsLetUse();
}

bool Button::GroupsLetUse() const {
  // The group lookup is cached against these four counters and repeated only when one of them
  // differs.
  const std::uint64_t key[4] = {scene().HierarchyVersion(), RectTransform::LinksGeneration(),
                                CanvasGroup::Version(), object().TreeSwitchVersion()};
  if (!std::equal(key, key + 4, groupsKey_)) {
    std::copy(key, key + 4, groupsKey_);
    groupsLetUse_ = CanvasGroup::InteractableAt(object());
  }
  return groupsLetUse_;
}

void Button::ApplyLook() {
  const bool usable = IsInteractable();
  const bool down = usable && IsPressed();
  if (targetGraphic) {
    // White and scale 1 are written for the other transitions too, so switching transition removes
    // the previous effect.
    Color tint = Color::White();
    if (transition == Transition::ColorTint)
      tint = !usable ? disabledColor : down ? pressedColor : normalColor;
    targetGraphic->tint = tint;
  }
  if (auto* rt = object().GetComponent<RectTransform>())
    rt->SetVisualScale(transition == Transition::Scale && down ? pressedScale : 1.0f);
}

// False means the button was not usable and nothing ran.
bool Button::Click() {
  if (!IsInteractable()) return false;
  // A listener may destroy this button (a screen closing): keep what we need first.
  Weak<Component> alive(this);
  SceneObject& owner = object();
  for (std::size_t i = 0; i < clickActions.size() && alive; ++i) clickActions[i].Invoke(owner);
  if (alive) onClick.Raise();
  return true;
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = inside_ = true;
  ApplyLook();
}

void Button::OnPointerHover(bool inside) {
  // pressed_ is left alone, so sliding off the button does not by itself end the press.
  inside_ = inside;
  ApplyLook();
}

void Button::OnPointerUp(const PointerEvent&) {
  pressed_ = inside_ = false;
  ApplyLook();
}

void Button::OnPointerClick(const PointerEvent&) {
  Click();
}

}  // namespace engine
