/*
 * Makes LoadingIndicator known to the component registry, under the name scenes can refer to.
 */
#include <engine/core/ComponentRegistry.h>
#include <engine/sdk/LoadingIndicator.h>
#include <engine/sdk/SdkComponents.h>

namespace engine {

void RegisterSdkComponents(ComponentRegistry& registry) {
  registry.Add<LoadingIndicator>("LoadingIndicator");
}

}  // namespace engine
