#include "platform/ui/Mask.h"

#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Elements cache their UI parts (RectTransform::parts).
Mask::Mask() {
  RectTransform::InvalidateLinks();
}
Mask::~Mask() {
  RectTransform::InvalidateLinks();
}

void Mask::Deserialize(const Fields& f) {
  f.Get("showMaskGraphic", showMaskGraphic);
}

}  // namespace engine
