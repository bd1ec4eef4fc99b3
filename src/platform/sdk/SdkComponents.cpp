/*
 * Makes LoadingIndicator known to the registry passed in; nothing else is touched or kept.
 */
#include "platform/sdk/SdkComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/sdk/LoadingIndicator.h"

namespace engine {

void RegisterSdkComponents(ComponentRegistry& registry) {
  registry.Add<LoadingIndicator>("LoadingIndicator");
}

}  // namespace engine
