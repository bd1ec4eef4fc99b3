/*
 * Makes the social components known by name, so that scene data can create them, and binds named
 * control operations to their methods. Components go into the registry passed in, on each call;
 * the actions go into one global table, only on the first call.
 */
#include "social/SocialComponents.h"

#include <mutex>

#include <engine/core/ComponentRegistry.h>
#include <engine/ui/UiActions.h>

#include "social/GCManager.h"
#include "social/GPGSManager.h"
#include "social/GameServicesManager.h"
#include "social/ShareManager.h"

namespace zamborra {

void RegisterSocialComponents(engine::ComponentRegistry& registry) {
  registry.Add<GameServicesManager>("GameServicesManager");
  registry.Add<GPGSManager>("GPGSManager");
  registry.Add<GCManager>("GCManager");
  registry.Add<ShareManager>("ShareManager");
  // The action table is global and outlives every registry: fill it once.
  static std::once_flag once;
  // A second registry still gets its components above, while the table is not filled twice.
  std::call_once(once, [] {
    auto& actions = engine::UiActions::Global();
    using Front = GameServicesManager;
    actions.Add<Front>("GameServicesManager", "SignIn", &Front::SignIn);
    actions.Add<Front>("GameServicesManager", "ToggleSignInOut", &Front::ToggleSignInOut);
    actions.Add<Front>("GameServicesManager", "SignOut", &Front::SignOut);
    actions.Add<Front>("GameServicesManager", "ShowLeaderboard", &Front::ShowLeaderboard);
    actions.Add<Front>("GameServicesManager", "ShowAchievements", &Front::ShowAchievements);
    actions.Add<ShareManager>("ShareManager", "ShareDefault", &ShareManager::ShareDefault);
    // ShareGameOver is overloaded, so the cast picks the version without arguments, which fetches
    // the score itself.
    actions.Add<ShareManager>("ShareManager", "ShareGameOver",
                              static_cast<void (ShareManager::*)()>(&ShareManager::ShareGameOver));
  });
}

}  // namespace zamborra
