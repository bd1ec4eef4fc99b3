#include "platform/ui/Mask.h"

#include "platform/core/Fields.h"

namespace engine {

void Mask::Deserialize(const Fields& f) { f.Get("showMaskGraphic", showMaskGraphic); }

}  // namespace engine
