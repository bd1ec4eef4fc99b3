#pragma once

#include <span>
#include <string>

#include <engine/core/Component.h>
#include <engine/core/Event.h>

#include "base/SingletonBehaviour.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace zamborra {

class ContinueOfferView;
class DrawerView;
class HudView;
class LevelEndView;
class MainMenuView;
class OfflineEarningsView;
class PauseView;
class ScreenEffects;

// Runs the screens. Each screen is its own view component on the canvas (HudView, MainMenuView,
// DrawerView, PauseView, ContinueOfferView, LevelEndView, OfflineEarningsView, ScreenEffects), which
// owns its parts, its tweens and its state; this component holds the flow between them and the
// operations that GameManager, LevelManager, the field and the controls of ui.json call. It holds no
// game rules.
class UIManager : public SingletonBehaviour<UIManager> {
 public:
  void Deserialize(const engine::Fields& f) override;
  void Start() override;

  // Main menu, drawer and HUD.
  void ShowMainMenu();
  void HideMainMenu();
  void ShowHUD();
  void HideHUD();
  void SetActiveTab(int index, bool turnOffAll);
  void ShowUpgradeMenu();
  void HideUpgradeMenu();
  void ShowCustomizationMenu();
  void HideCustomizationMenu();
  void ShowChallengesMenu();
  void HideChallengesMenu();
  void HideAllMenus();
  void ShowPauseMenu();
  void HidePauseMenu();
  // Eases the time scale back to 1 over 0.8 s on real time, after `delay` real seconds.
  void SetTimeScaleToOne(float delay);
  void SetLevelUI();
  void SetScore(int score);
  void SetProgress(int targetCount, int destroyedTargets);
  void SetCoinText(int totalCoins);
  void SetDiamondsText(int totalDiamonds);
  void SetLogoAndFloor(const std::string& floorSprite, const std::string& logoSprite);
  // The skyline background in use; the one before it is switched off.
  void SetCurrentSkyline(engine::SceneObject& skyline);
  void CameraShake(float duration);
  void ShakePositions(std::span<engine::RectTransform* const> rects, float duration);
  int GetTimesPLayed() const;
  void SetTimesPlayed();

  // Level end, continue offer and reward panels.
  void LevelComplete();
  void ShowRewardedVideoPanel();
  void HideRewardedVideoPanel(bool instant);
  // The decline control of the continue offer: ends it as an empty countdown ring does.
  void DeclineRewardedVideo();
  void ShowRewardedVideoForRetry();
  void ShowGameOver(bool overrideState);
  void GameOverBonusCoins();
  void GameOverOnRewardedVideoSuccess();
  void Retry();
  // Opens the offline-earnings panel with `earnedCoins` (a second call while it is shown does nothing).
  void ShowOfflineCoinsPanel(int earnedCoins);
  void OfflineBonusCoins();
  void OfflineCoinsOnRewardedVideoSuccess();
  void HideOfflineCoinsPanel();

  // What is on screen, for the input, the state snapshot and tests.
  bool ShowingMainMenu() const;
  bool RewardedVideoPanelOpen() const;
  bool GameOverOpen() const;
  bool PauseMenuOpen() const;
  bool OfflineCoinsPanelOpen() const;
  // The drawer's menu open now: -1 none, else the tab index.
  int OpenMenu() const;

  const HudView& Hud() const { return *hud_; }
  const MainMenuView& MainMenu() const { return *mainMenu_; }
  const DrawerView& Drawer() const { return *drawer_; }
  const PauseView& Pause() const { return *pause_; }
  const ContinueOfferView& ContinueOffer() const { return *continueOffer_; }
  const LevelEndView& LevelEnd() const { return *levelEnd_; }
  const OfflineEarningsView& OfflineEarnings() const { return *offline_; }

 private:
  void ReturnToMainMenu();

  HudView* hud_ = nullptr;
  MainMenuView* mainMenu_ = nullptr;
  DrawerView* drawer_ = nullptr;
  PauseView* pause_ = nullptr;
  ContinueOfferView* continueOffer_ = nullptr;
  LevelEndView* levelEnd_ = nullptr;
  OfflineEarningsView* offline_ = nullptr;
  ScreenEffects* effects_ = nullptr;
  engine::Subscription ballShakes_;
};

}  // namespace zamborra
