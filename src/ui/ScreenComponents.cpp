/*
 * Makes the screens usable from scene data. RegisterScreenComponents adds the component types to
 * the registry it is given, then has UIManager fill the global table that maps names to operations
 * on GameManager and UIManager. The types go into every registry passed in, while the table is
 * filled a single time.
 */
#include "ui/ScreenComponents.h"

#include <mutex>

#include "game/GameManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiActions.h"
#include "ui/NavigationTab.h"
#include "ui/UIManager.h"

namespace zamborra {

void RegisterScreenComponents(engine::ComponentRegistry& registry) {
  registry.Add<UIManager>("UIManager");
  registry.Add<NavigationTab>("NavigationTab");
  // Safe to repeat for each new registry, because the once flag inside turns later calls into
  // no-ops.
  UIManager::RegisterActions();
}

void UIManager::RegisterActions() {
  // The action table is global and outlives every registry: fill it once.
  static std::once_flag once;
  // call_once also makes a second thread wait until the first has finished filling the table.
  std::call_once(once, [] {
    auto& a = engine::UiActions::Global();
    // Each entry pairs a type name and an operation name with a member function. Member pointers
    // carry no instance, so the table can be filled before any screen exists. The strings are
    // separate from the C++ names: renaming a method does not change the name it is looked up by.
    a.Add<GameManager>("GameManager", "Pause", &GameManager::Pause);
    a.Add<GameManager>("GameManager", "PauseGame", &GameManager::PauseGame);
    a.Add<GameManager>("GameManager", "Retry", &GameManager::Retry);
    // The screen operations follow, under the same type name that UIManager is registered with
    // above.
    a.Add<UIManager>("UIManager", "ShowMainMenu", &UIManager::ShowMainMenu);
    a.Add<UIManager>("UIManager", "HideMainMenu", &UIManager::HideMainMenu);
    a.Add<UIManager>("UIManager", "ShowUpgradeMenu", &UIManager::ShowUpgradeMenu);
    a.Add<UIManager>("UIManager", "HideUpgradeMenu", &UIManager::HideUpgradeMenu);
    a.Add<UIManager>("UIManager", "ShowCustomizationMenu", &UIManager::ShowCustomizationMenu);
    a.Add<UIManager>("UIManager", "HideCustomizationMenu", &UIManager::HideCustomizationMenu);
    a.Add<UIManager>("UIManager", "ShowChallengesMenu", &UIManager::ShowChallengesMenu);
    a.Add<UIManager>("UIManager", "HideChallengesMenu", &UIManager::HideChallengesMenu);
    a.Add<UIManager>("UIManager", "HideAllMenus", &UIManager::HideAllMenus);
    a.Add<UIManager>("UIManager", "ShowPauseMenu", &UIManager::ShowPauseMenu);
    a.Add<UIManager>("UIManager", "HidePauseMenu", &UIManager::HidePauseMenu);
    a.Add<UIManager>("UIManager", "SetTimeScaleToOne", &UIManager::SetTimeScaleToOne);
    a.Add<UIManager>("UIManager", "HideRewardedVideoPanel", &UIManager::HideRewardedVideoPanel);
    a.Add<UIManager>("UIManager", "DeclineRewardedVideo", &UIManager::DeclineRewardedVideo);
    a.Add<UIManager>("UIManager", "ShowRewardedVideoForRetry", &UIManager::ShowRewardedVideoForRetry);
    a.Add<UIManager>("UIManager", "ShowGameOver", &UIManager::ShowGameOver);
    a.Add<UIManager>("UIManager", "GameOverBonusCoins", &UIManager::GameOverBonusCoins);
    a.Add<UIManager>("UIManager", "OfflineBonusCoins", &UIManager::OfflineBonusCoins);
    a.Add<UIManager>("UIManager", "HideOfflineCoinsPanel", &UIManager::HideOfflineCoinsPanel);
  });
}

}  // namespace zamborra
