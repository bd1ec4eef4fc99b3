/*
 * Builds the label once, at Awake; an object without a text component is left alone.
 */
#include "ui/VersionLabel.h"

#include <engine/core/SceneObject.h>
#include <engine/ui/Text.h>

namespace zamborra {

void VersionLabel::Awake() {
  if (auto* text = object().GetComponent<engine::Text>()) text->SetText(std::string("v") + ZAMBORRA_VERSION);
}

}  // namespace zamborra
