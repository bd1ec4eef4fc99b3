#include "ui/collection/CollectionComponents.h"

#include "platform/core/ComponentRegistry.h"

namespace zamborra {

void RegisterCollectionComponents(engine::ComponentRegistry& /*registry*/) {
  // registry.Add<CustomizationUIManager>("CustomizationUIManager"); and the like, one line a screen.
}

}  // namespace zamborra
