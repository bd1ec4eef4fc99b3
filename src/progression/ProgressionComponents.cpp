/*
 * Ties the economy's component types to the names scene files give them, for whichever registry is
 * passed in, and binds the collect operation of the offline earnings into the process-wide action
 * table on the first call only.
 */
#include "progression/ProgressionComponents.h"

#include <mutex>

#include <engine/core/ComponentRegistry.h>
#include <engine/ui/UiActions.h>

#include "progression/CustomizationManager.h"
#include "progression/DailyChallengesManager.h"
#include "progression/DataTracker.h"
#include "progression/OfflineCoins.h"
#include "progression/UpgradeManager.h"

namespace zamborra {

void RegisterProgressionComponents(engine::ComponentRegistry& registry) {
  registry.Add<UpgradeManager>("UpgradeManager");
  registry.Add<OfflineCoins>("OfflineCoins");
  registry.Add<CustomizationManager>("CustomizationManager");
  registry.Add<DataTracker>("DataTracker");
  registry.Add<DailyChallengesManager>("DailyChallengesManager");
  // The action table is global and outlives every registry: fill it once.
  static std::once_flag once;
  std::call_once(once, [] {
    // Controls find the method by these two strings, so they must match the scene files.
    engine::UiActions::Global().Add<OfflineCoins>("OfflineCoins", "CollectOfflineCoins",
                                                  &OfflineCoins::CollectOfflineCoins);
  });
}

}  // namespace zamborra
