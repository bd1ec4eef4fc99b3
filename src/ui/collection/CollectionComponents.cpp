/*
 * Makes the collection screens' types known to the engine in two steps with different lifetimes.
 * The component types go into whichever registry is passed in, so a second registry gets its own
 * full set. The actions take no registry and are added on the first call alone.
 */
#include "ui/collection/CollectionComponents.h"

#include <mutex>

#include <engine/core/ComponentRegistry.h>

#include "ui/collection/CustomizationUIManager.h"
#include "ui/collection/DailyChallengeUIElement.h"
#include "ui/collection/DailyChallengesUIManager.h"
#include "ui/collection/HorizontalScrollSnap.h"
#include "ui/collection/LoopingList.h"
#include "ui/collection/SkylineShopItem.h"
#include "ui/collection/TankSkinUIContainer.h"

namespace zamborra {

void RegisterCollectionComponents(engine::ComponentRegistry& registry) {
  registry.Add<CustomizationUIManager>("CustomizationUIManager");
  registry.Add<DailyChallengesUIManager>("DailyChallengesUIManager");
  registry.Add<DailyChallengeUIElement>("DailyChallengeUIElement");
  registry.Add<LoopingList>("LoopingList");
  registry.Add<TankSkinUIContainer>("TankSkinUIContainer");
  registry.Add<HorizontalScrollSnap>("HorizontalScrollSnap");
  registry.Add<SkylineShopItem>("SkylineShopItem");
  // The action table is global and outlives every registry: fill it once.
  static std::once_flag once;
  // DailyChallengeUIElement is a component but adds no actions here; a type that gains some needs
  // a line in both lists.
  std::call_once(once, [] {
    CustomizationUIManager::RegisterActions();
    DailyChallengesUIManager::RegisterActions();
    LoopingList::RegisterActions();
    TankSkinUIContainer::RegisterActions();
    SkylineShopItem::RegisterActions();
    HorizontalScrollSnap::RegisterActions();
  });
}

}  // namespace zamborra
