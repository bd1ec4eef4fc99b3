#include <engine/core/Fields.h>
#include <engine/ui/Mask.h>
#include <engine/ui/RectTransform.h>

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
