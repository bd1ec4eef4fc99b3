/*
 * Connects the scene and layout files to the C++ classes of the screens by name. Component types
 * go into the registry the caller passes in, while the operations that controls call go into one
 * global action table. RegisterGameUiComponents is the entry point: it fills the given registry on
 * each call, but runs RegisterActions only the first time. The strings are lookup keys, so
 * renaming a method or class here does not require changing them, while changing a string breaks
 * the files that use it.
 */
#include "ui/UiComponents.h"

#include <mutex>

#include <engine/core/ComponentRegistry.h>
#include <engine/ui/UiActions.h>

#include "ui/AlternateChildren.h"
#include "ui/BandedGradient.h"
#include "ui/ContinueOfferView.h"
#include "ui/DrawerView.h"
#include "ui/HudView.h"
#include "ui/LevelEndView.h"
#include "ui/MainMenuView.h"
#include "ui/NavigationTab.h"
#include "ui/OfflineEarningsView.h"
#include "ui/PauseView.h"
#include "ui/SaveWarning.h"
#include "ui/ScreenEffects.h"
#include "ui/TarvoSettings.h"
#include "ui/UIManager.h"
#include "ui/UpgradeUIElement.h"
#include "ui/UpgradeUIManager.h"
#include "ui/VersionLabel.h"
#include "ui/collection/CollectionComponents.h"

namespace zamborra {

namespace {
// Each entry pairs a component name and an action name with a member function, whose signature
// sets the argument a control must supply: none for ShowMainMenu, a float for SetTimeScaleToOne, a
// bool for ShowGameOver.
void RegisterActions() {
  auto& a = engine::UiActions::Global();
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
  a.Add<TarvoSettings>("TarvoSettings", "Show", &TarvoSettings::Show);
  a.Add<TarvoSettings>("TarvoSettings", "Hide", &TarvoSettings::Hide);
  // The three switch actions carry getter-like names but are bound to the setters, which flip the
  // setting whatever bool arrives. Binding the getters of the same name would leave the switches
  // without effect.
  a.Add<TarvoSettings>("TarvoSettings", "IsSoundOnOff", &TarvoSettings::SetIsSoundOnOff);
  a.Add<TarvoSettings>("TarvoSettings", "IsVibrationOnOff", &TarvoSettings::SetIsVibrationOnOff);
  a.Add<TarvoSettings>("TarvoSettings", "IsRecordPlayOnOff", &TarvoSettings::SetIsRecordPlayOnOff);
  // BuyWithCoins and BuyWithDiamonds are overloaded for int and UpgradeType, so the cast picks the
  // int form, which takes the row index bound in the layout. Without it the compiler could not
  // tell which overload is meant.
  a.Add<UpgradeUIManager, void, int>(
      "UpgradeUIManager", "BuyWithCoins",
      static_cast<void (UpgradeUIManager::*)(int)>(&UpgradeUIManager::BuyWithCoins));
  a.Add<UpgradeUIManager, void, int>(
      "UpgradeUIManager", "BuyWithDiamonds",
      static_cast<void (UpgradeUIManager::*)(int)>(&UpgradeUIManager::BuyWithDiamonds));
}
}  // namespace

// Call this before loading a scene that names these types. Each registry needs its own call, since
// only the actions are shared.
void RegisterGameUiComponents(engine::ComponentRegistry& registry) {
  registry.Add<UIManager>("UIManager");
  registry.Add<SaveWarning>("SaveWarning");
  registry.Add<HudView>("HudView");
  registry.Add<MainMenuView>("MainMenuView");
  registry.Add<DrawerView>("DrawerView");
  registry.Add<NavigationTab>("NavigationTab");
  registry.Add<PauseView>("PauseView");
  registry.Add<ContinueOfferView>("ContinueOfferView");
  registry.Add<LevelEndView>("LevelEndView");
  registry.Add<OfflineEarningsView>("OfflineEarningsView");
  registry.Add<ScreenEffects>("ScreenEffects");
  registry.Add<BandedGradient>("BandedGradient");
  registry.Add<TarvoSettings>("TarvoSettings");
  registry.Add<AlternateChildren>("AlternateChildren");
  registry.Add<VersionLabel>("VersionLabel");
  registry.Add<UpgradeUIManager>("UpgradeUIManager");
  registry.Add<UpgradeUIElement>("UpgradeUIElement");
  RegisterCollectionComponents(registry);
  // The action table is global and outlives every registry: fill it once.
  static std::once_flag once;
  // A second call, for instance with another registry, skips this step; a call from another thread
  // at the same moment waits until the table is filled.
  std::call_once(once, RegisterActions);
}

}  // namespace zamborra
