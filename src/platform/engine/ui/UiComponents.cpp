/*
 * Fills the given component registry with the UI component types, each under a string equal to its
 * class name.
 */
#include <engine/core/ComponentRegistry.h>
#include <engine/ui/Button.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/CanvasScaler.h>
#include <engine/ui/FocusNavigator.h>
#include <engine/ui/FocusStep.h>
#include <engine/ui/HorizontalLayoutGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/KeyShortcuts.h>
#include <engine/ui/Mask.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/ScrollView.h>
#include <engine/ui/SkeletonGraphic.h>
#include <engine/ui/Slider.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiComponents.h>
#include <engine/ui/VerticalLayoutGroup.h>

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
  // The string is written out apart from the type, so renaming a class leaves the registered name
  // alone. Keep the strings stable: they are the "type" values that authored data uses, as in
  // {"type": "Slider"}. A new UI component needs its own line here, or this function will not
  // register it.
  registry.Add<RectTransform>("RectTransform");
  registry.Add<Canvas>("Canvas");
  registry.Add<CanvasScaler>("CanvasScaler");
  registry.Add<CanvasGroup>("CanvasGroup");
  registry.Add<Button>("Button");
  registry.Add<KeyShortcuts>("KeyShortcuts");
  registry.Add<FocusNavigator>("FocusNavigator");
  registry.Add<FocusStep>("FocusStep");
  registry.Add<Mask>("Mask");
  registry.Add<Image>("Image");
  registry.Add<Text>("Text");
  registry.Add<SkeletonGraphic>("SkeletonGraphic");
  registry.Add<Slider>("Slider");
  registry.Add<ScrollView>("ScrollView");
  registry.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  registry.Add<VerticalLayoutGroup>("VerticalLayoutGroup");
}

}  // namespace engine
