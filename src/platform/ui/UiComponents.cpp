#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Add<RectTransform>("RectTransform");
  registry.Add<Canvas>("Canvas");
  registry.Add<CanvasScaler>("CanvasScaler");
  registry.Add<CanvasGroup>("CanvasGroup");
  registry.Add<Button>("Button");
  registry.Add<Mask>("Mask");
}

}  // namespace engine
