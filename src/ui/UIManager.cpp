/*
 * Routes calls from the game and the controls of the layout to the eight screen views, and orders
 * the steps where several views must change together. Start opens the main menu. HideMainMenu
 * swaps it for the HUD, and LevelComplete leads through the HUD's celebration to the level-end
 * panel. From there, Retry fades out and ReturnToMainMenu starts the round again. ShowMainMenu and
 * Retry act only in GameState::Menu, so the state must be set before they are called. Most other
 * methods hand their arguments to one view and keep nothing here.
 */
#include "ui/UIManager.h"

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/render/ParticleSystem.h>
#include <engine/storage/PreferenceStore.h>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "base/PrefKeys.h"
#include "field/Target.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "progression/CustomizationManager.h"
#include "ui/ContinueOfferView.h"
#include "ui/DrawerView.h"
#include "ui/HudView.h"
#include "ui/LevelEndView.h"
#include "ui/MainMenuView.h"
#include "ui/NumberFormat.h"
#include "ui/OfflineEarningsView.h"
#include "ui/PauseView.h"
#include "ui/ScreenEffects.h"
#include "ui/ViewTools.h"
#include "ui/collection/CustomizationUIManager.h"

namespace zamborra {

// All eight references are required because the methods below use these pointers without a null
// check.
void UIManager::Deserialize(const engine::Fields& f) {
  f.RequiredRef("hud", hud_);
  f.RequiredRef("mainMenu", mainMenu_);
  f.RequiredRef("drawer", drawer_);
  f.RequiredRef("pause", pause_);
  f.RequiredRef("continueOffer", continueOffer_);
  f.RequiredRef("levelEnd", levelEnd_);
  f.RequiredRef("offlineEarnings", offline_);
  f.RequiredRef("effects", effects_);
}

void UIManager::Start() {
  // A second UIManager that did not become the singleton stops here, so it neither subscribes to
  // shakes nor counts another play.
  if (Instance != this) return;
  // The handler captures this, so it must not outlive the component; its handle is kept in
  // ballShakes_.
  ballShakes_ = Target::CameraShakeRequested.Subscribe([this](float duration) { CameraShake(duration); });
  ShowMainMenu();
  // ShowMainMenu fills the labels itself, but it returns early outside GameState::Menu; this call
  // fills them in that case too.
  SetLevelUI();
  // Counted after ShowMainMenu on purpose: on the first run the menu still reads 0 and skips
  // ShowContent, then the count becomes 1. A return to the menu in the same run reads 1 and shows
  // the content.
  SetTimesPlayed();
}

// ---------------------------------------------------------------------------------------------------
// Main menu and HUD

void UIManager::ShowMainMenu() {
  // The state moves to Animating below, so a repeated call while the menu is coming up does
  // nothing. Passing this test also proves that GameManager::Instance exists, which the unchecked
  // uses below rely on.
  if (!ViewTools::StateIs(GameState::Menu)) return;
  if (SoundManager* sound = SoundManager::Instance) {
    sound->Stop(Sounds::GameplaySong);
    sound->Play(Sounds::IntroSong, true);
  }
  drawer_->SetBlocking(true);
  hud_->SetShown(false);
  if (GetTimesPLayed() >= 1) mainMenu_->ShowContent();

  GameManager::Instance->finished = false;
  ViewTools::SetState(GameState::Animating);
  SetLevelUI();

  effects_->FadeIn();
  mainMenu_->Show();
  drawer_->ShowBar();

  if (engine::SceneObject* snow = GameManager::Instance->snowParticlesForground)
    if (auto* particles = snow->GetComponent<engine::ParticleSystem>()) particles->Play();
}

// Unlike ShowMainMenu, this has no state test and leaves the game state alone; the caller is
// responsible for both. The drawer is unblocked, closed and its bar hidden before the HUD comes
// up.
void UIManager::HideMainMenu() {
  mainMenu_->Hide();
  SetLevelUI();
  drawer_->SetBlocking(false);
  drawer_->Close();
  drawer_->HideBar();
  ShowHUD();
}

void UIManager::ShowHUD() {
  hud_->Show();
}

void UIManager::HideHUD() {
  hud_->Reset();
}

// Refreshes the level, score, progress and best score on every view that shows them. A manager
// absent from the scene counts as 0, so the labels still get a value. Progress is put back to 0 of
// 0, so a call in the middle of a level clears what the HUD shows until the next SetProgress.
void UIManager::SetLevelUI() {
  const int n = LevelManager::Instance ? LevelManager::Instance->currLvlIndex : 0;
  hud_->SetLevel(n);
  mainMenu_->SetLevel(n);
  SetScore(GameManager::Instance ? GameManager::Instance->score : 0);
  SetProgress(0, 0);
  // Formatted once, so the main menu and the level-end panel show the same text.
  const std::string best =
      NumberFormat::Grouped(GameManager::Instance ? GameManager::Instance->GetHighScore() : 0);
  mainMenu_->SetBest(best);
  levelEnd_->SetBest(best);
}

void UIManager::SetScore(int score) {
  hud_->SetScore(score);
}

void UIManager::SetProgress(int targetCount, int destroyedTargets) {
  hud_->SetProgress(targetCount, destroyedTargets);
}

void UIManager::SetCoinText(int totalCoins) {
  hud_->SetCoins(totalCoins);
}

void UIManager::SetDiamondsText(int totalDiamonds) {
  hud_->SetDiamonds(totalDiamonds);
}

void UIManager::SetLogoAndFloor(const std::string& floorSprite, const std::string& logoSprite) {
  mainMenu_->SetLogoAndFloor(floorSprite, logoSprite);
}

void UIManager::SetCurrentSkyline(engine::SceneObject& skyline) {
  mainMenu_->SetCurrentSkyline(skyline);
}

int UIManager::GetTimesPLayed() const {
  return PrefKeys::kTimesPlayed.Get(engine::PreferenceStore::Of(engine()));
}

// Adds one to the stored count. The addition saturates: at the largest int the count stays there
// instead of wrapping to a negative number, which would fail the "at least 1" test in
// ShowMainMenu.
void UIManager::SetTimesPlayed() {
  PrefKeys::kTimesPlayed.Set(engine::PreferenceStore::Of(engine()),
                             engine::Mathf::SaturatedAdd(GetTimesPLayed(), 1));
}

// ---------------------------------------------------------------------------------------------------
// The drawer

void UIManager::SetActiveTab(int index, bool turnOffAll) {
  drawer_->SetActiveTab(index, turnOffAll);
}

void UIManager::ShowUpgradeMenu() {
  drawer_->Open(DrawerView::kUpgrades);
}

void UIManager::HideUpgradeMenu() {
  drawer_->CloseTab(DrawerView::kUpgrades);
}

void UIManager::ShowCustomizationMenu() {
  drawer_->Open(DrawerView::kCustomization);
}

void UIManager::HideCustomizationMenu() {
  drawer_->CloseTab(DrawerView::kCustomization);
}

void UIManager::ShowChallengesMenu() {
  drawer_->Open(DrawerView::kChallenges);
}

void UIManager::HideChallengesMenu() {
  drawer_->CloseTab(DrawerView::kChallenges);
}

void UIManager::HideAllMenus() {
  drawer_->Close();
}

// ---------------------------------------------------------------------------------------------------
// Pause, time and the screen shake

void UIManager::ShowPauseMenu() {
  pause_->Show();
}

// The pause view is told whether the offline-earnings panel is still open, since it has no other
// word of that panel from here.
void UIManager::HidePauseMenu() {
  pause_->Hide(offline_->Open());
}

void UIManager::SetTimeScaleToOne(float delay) {
  pause_->SetTimeScaleToOne(delay);
}

void UIManager::CameraShake(float duration) {
  effects_->Shake(duration);
}

void UIManager::ShakePositions(std::span<engine::RectTransform* const> rects, float duration) {
  effects_->ShakePositions(rects, duration);
}

// ---------------------------------------------------------------------------------------------------
// Level end and continue offer

void UIManager::LevelComplete() {
  engine::Log::Info("level complete");
  // The level-end panel is opened by the callback given to the HUD, not directly, so the
  // celebration decides when it appears. The callback captures this.
  hud_->CelebrateLevel([this] { ShowGameOver(true); });
}

void UIManager::ShowRewardedVideoPanel() {
  continueOffer_->Show();
}

void UIManager::HideRewardedVideoPanel(bool instant) {
  continueOffer_->Hide(instant);
}

void UIManager::DeclineRewardedVideo() {
  continueOffer_->Decline();
}

void UIManager::ShowRewardedVideoForRetry() {
  continueOffer_->WatchVideo();
}

void UIManager::ShowGameOver(bool overrideState) {
  levelEnd_->Show(overrideState);
}

void UIManager::GameOverBonusCoins() {
  levelEnd_->BonusCoins();
}

void UIManager::GameOverOnRewardedVideoSuccess() {
  levelEnd_->OnBonusVideoSuccess();
}

// Leaves the level-end panel for a fresh main menu. The panel closes first, and the menu is
// rebuilt only in the fade's callback, so the swap is left to the end of the fade.
void UIManager::Retry() {
  if (!ViewTools::StateIs(GameState::Menu)) return;
  levelEnd_->Close();
  effects_->FadeOut([this] { ReturnToMainMenu(); });
}

// The new tank and skyline are picked before the menu is shown, so it comes up with the new look.
// Both customization singletons must exist; without either one the current look stays.
void UIManager::ReturnToMainMenu() {
  if (const CustomizationUIManager* screen = CustomizationUIManager::Instance)
    if (CustomizationManager* custom = CustomizationManager::Instance) {
      if (screen->ShufflesTank()) custom->ShuffleTank();
      if (screen->ShufflesSkylines()) custom->ShuffleSkyline();
    }
  // Must come before ShowMainMenu, which returns at once in any state but Menu.
  ViewTools::SetState(GameState::Menu);
  HideHUD();
  ShowMainMenu();
}

// ---------------------------------------------------------------------------------------------------
// Offline earnings

void UIManager::ShowOfflineCoinsPanel(int earnedCoins) {
  offline_->Show(earnedCoins);
}

void UIManager::OfflineBonusCoins() {
  offline_->BonusCoins();
}

void UIManager::OfflineCoinsOnRewardedVideoSuccess() {
  offline_->OnVideoSuccess();
}

void UIManager::HideOfflineCoinsPanel() {
  offline_->Hide();
}

// ---------------------------------------------------------------------------------------------------
// What is on screen

bool UIManager::ShowingMainMenu() const {
  // These queries ask the views each time and cache nothing, so they cannot drift from what a view
  // reports.
  return mainMenu_->Shown();
}
bool UIManager::RewardedVideoPanelOpen() const {
  return continueOffer_->Open();
}
bool UIManager::GameOverOpen() const {
  return levelEnd_->Open();
}
bool UIManager::PauseMenuOpen() const {
  return pause_->Open();
}
bool UIManager::OfflineCoinsPanelOpen() const {
  return offline_->Open();
}
int UIManager::OpenMenu() const {
  return drawer_->OpenMenu();
}

}  // namespace zamborra
