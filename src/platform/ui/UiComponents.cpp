/*
 * Ties the type names found in authored data to the UI component classes, through one call that
 * fills the registry it is given.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FocusStep.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcuts.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
  // Each string is the "type" value that authored data uses, as in {"type": "FocusStep"}. It is a
  // literal separate from the class name: a class can be renamed freely, but changing the string
  // breaks data that still holds the old one.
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
