#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

namespace zamborra {

class NavigationTab;

// Runs the screens: the main menu and its drawer, the heads-up display, the pause panel, the fade,
// the screen shake, the level-end screen, the continue offer and the reward panels. It holds no game
// rules: GameManager, LevelManager and the field call in, the controls of ui.json call its operations.
// Every move, fade and scale is a tween in canvas units of the 1080 x 1920 layout.
class UIManager : public engine::Component {
 public:
  static inline UIManager* Instance = nullptr;

  // Heads-up display.
  engine::RectTransform* HUDTop = nullptr;
  engine::SceneObject* hudParent = nullptr;
  engine::Text* scoreText = nullptr;
  engine::Image* pauseButton = nullptr;
  engine::Slider* progressBar = nullptr;
  engine::RectTransform* progressRect = nullptr;
  engine::Text* currLvlNmbr = nullptr;
  engine::Text* nextLvlNmbr = nullptr;
  engine::Image* nextLvlNmbrBack = nullptr;
  std::vector<engine::Text*> coinTexts;
  std::vector<engine::Text*> diamondsTexts;

  // Main menu and drawer.
  engine::SceneObject* container = nullptr;
  engine::RectTransform* topMenuContainer = nullptr;
  engine::SceneObject* backgroundTopMenu = nullptr;
  engine::RectTransform* mainContainer = nullptr;
  engine::Image* blocker = nullptr;
  std::vector<NavigationTab*> tabs;
  // The skyline background in use (its own component comes with the skyline shop).
  engine::SceneObject* currentSkyline = nullptr;
  engine::RectTransform* logoContainer1 = nullptr;
  engine::RectTransform* logoContainer2 = nullptr;
  engine::RectTransform* floor = nullptr;
  engine::RectTransform* swipeBar = nullptr;
  engine::RectTransform* swipeGlow = nullptr;
  engine::CanvasGroup* levelHighscoreText = nullptr;
  engine::Text* highscoreText = nullptr;
  engine::Text* levelText = nullptr;

  // Level end.
  engine::SceneObject* gameOverParent = nullptr;
  engine::RectTransform* continuePanel = nullptr;
  engine::Image* blackGlow = nullptr;
  engine::Image* shareButton = nullptr;
  engine::Text* highscoreGameOverText = nullptr;
  engine::Text* progressCompleted = nullptr;
  engine::Text* tapToContinue = nullptr;
  engine::Text* newHighScoreText = nullptr;
  engine::CanvasGroup* highscorePanel = nullptr;
  engine::Button* continueButton = nullptr;
  engine::Button* bonusCoinsButton = nullptr;
  engine::Text* bonusCoinsAmount = nullptr;
  engine::Text* bonusCoinsText = nullptr;
  // A continue after a video has been used: the next loss gets no offer.
  bool RetryAdOnce = false;

  // Continue offer.
  engine::RectTransform* rewardedVidPanel = nullptr;
  engine::CanvasGroup* rewardedVideoCircle = nullptr;
  engine::RectTransform* rewardedVideoCircleRect = nullptr;
  engine::RectTransform* retryButton = nullptr;
  engine::Image* rewardedVideoProgressCircle = nullptr;

  // Offline earnings.
  engine::RectTransform* offlineCoinsPanel = nullptr;
  engine::Button* collectOfflineEarningsButton = nullptr;
  engine::Button* doubleOfflineCoinsButton = nullptr;
  engine::Text* OfflineCoinText = nullptr;
  // The offline amount was doubled by a video: shown and counted down twice over.
  bool doubledCoins = false;
  // The amount the panel was opened with.
  int offlineEarnedCoins = 0;

  // Pause and fade.
  engine::RectTransform* pausePanel = nullptr;
  engine::Text* tapToContinuePause = nullptr;
  engine::Tween pauseTween;
  engine::Image* fade = nullptr;

  // The main menu is fully shown: a tap on the play field starts a level.
  bool showingMainMenu = false;
  engine::Image* floorImage = nullptr;
  engine::Image* subLogoImage = nullptr;
  // Where the tank drives on the main menu and where it stands in play, in world units of this scene.
  engine::Vector3 tankMenuPosition{0.0f, -15.2f, 0.0f};
  float tankPlayY = -10.2f;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Main menu, drawer and HUD.
  void ShowMainMenu();
  void HideMainMenu();
  void ShowHUD();
  void HideHUD();
  void ShowMenuBar();
  void HideMenuBar();
  void SetActiveTab(int index, bool turnOffAll);
  void ShowUpgradeMenu();
  void HideUpgradeMenu();
  void ShowCustomizationMenu();
  void HideCustomizationMenu();
  void HideCustomizationCallBack();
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
  void CameraShake(float duration);
  // Punches each rectangle out and back (5 swings, elasticity 90, whole units) and shakes the camera.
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
  void OnRewardedVideoSuccess();
  void OnRewardedVideoFailed();
  void ShowGameOver(bool overrideState);
  void GameOverBonusCoins();
  void GameOverOnRewardedVideoSuccess();
  void GameOverOnRewardedVideoFailed();
  void Retry();
  // Opens the offline-earnings panel with `earnedCoins` (a second call while it is shown does nothing).
  void ShowOfflineCoinsPanel(int earnedCoins);
  void OfflineBonusCoins();
  void OfflineCoinsOnRewardedVideoSuccess();
  void OfflineCoinsOnRewardedVideoFailed();
  void HideOfflineCoinsPanel();

  // For the state snapshot and tests: which panels are on screen.
  bool RewardedVideoPanelOpen() const;
  bool GameOverOpen() const;
  bool PauseMenuOpen() const;
  bool OfflineCoinsPanelOpen() const;
  // The drawer's menu open now: -1 none, else the tab index.
  int OpenMenu() const { return openMenu_; }

  // Registers the operations the controls of ui.json call.
  static void RegisterActions();

 private:
  void ReturnToMainMenu();
  void NewBestCheck();
  void StopMainMenuTweens();
  void CloseDrawer(int tab);
  float MainLow() const;
  bool StateIs(GameState s) const;
  void SetState(GameState s);
  engine::RectTransform* ScoreRect() const;

  int openMenu_ = -1;
};

}  // namespace zamborra
