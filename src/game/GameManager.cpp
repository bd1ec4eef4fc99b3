#include "game/GameManager.h"

#include <limits>
#include <memory>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/render/ParticleSystem.h>
#include <engine/storage/DateTimeText.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/tween/Tweens.h>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "base/PrefKeys.h"
#include "field/CoinManager.h"
#include "field/Player.h"
#include "field/TargetManager.h"
#include "game/LevelManager.h"
#include "progression/OfflineCoins.h"
#include "progression/UpgradeManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "social/GameServicesManager.h"
#include "ui/UIManager.h"
#include "ui/UpgradeUIManager.h"

namespace zamborra {

namespace {
constexpr int kFreeCoins = 5000;

void Add(int& total, int amount) {
  total = engine::Mathf::SaturatedAdd(total, amount);
}
}  // namespace

void GameManager::Deserialize(const engine::Fields& f) {
  f.Ref("snowParticlesForground", snowParticlesForground);
  f.Get("collectTweenSpeed", collectTweenSpeed);
}

void GameManager::Awake() {
  SingletonBehaviour::Awake();  // a copy still does the rest of its creation work
  engine().SetTargetFrameRate(60);
  auto& prefs = engine::PreferenceStore::Of(engine());
  totalCoins = PrefKeys::kTotalCoins.Get(prefs);
  totalDiamonds = PrefKeys::kTotalDiamonds.Get(prefs);
  // Written back at once so a fresh install has both keys from its first start.
  SaveCollectedCoins();
  SaveDiamonds();
  AnalyticsManager::StartSdk(engine());
}

void GameManager::Start() {
  ShowCoins();
  ShowDiamonds();
  prevHighscore = GetHighScore();
  collectedCoinsInCurrentLevel = 0;
  if (OfflineCoins* offline = OfflineCoins::Instance) {
    offline->SetStartTime();
    engine::Log::Infof("Start Time1: {} / End Time1: {}", engine::DateTimeText::Format(offline->startTime),
                       offline->endTime ? engine::DateTimeText::Format(*offline->endTime) : std::string());
    offline->CheckOfflineCoins();
    // The absence just measured is paid for: a crash from here on must not pay it again.
    offline->SetEndTime();
  }
}

void GameManager::OnApplicationPause(bool paused) {
  engine::Log::Infof("Application Paused = {}", paused ? "True" : "False");
  if (paused) {
    if (OfflineCoins::Instance) OfflineCoins::Instance->SetEndTime();
    PauseGame();
  } else if (currentState != GameState::Playing && currentState != GameState::Paused) {
    // A level the background paused stays paused behind its panel until the player resumes it.
    // Pays the time away once: the earnings of this absence are offered, or the panel closes.
    if (OfflineCoins::Instance) OfflineCoins::Instance->ReturnFromBackground();
  }
}

void GameManager::OnApplicationQuit() {
  if (OfflineCoins::Instance) OfflineCoins::Instance->SetEndTime();
}

void GameManager::SetCurrentGameState(GameState state) {
  currentState = state;
}

void GameManager::Play() {
  currentState = GameState::Playing;
  if (LevelManager::Instance) LevelManager::Instance->Play();
  if (Player::Instance) Player::Instance->Retry(false);  // the tank follows the finger again
  if (UIManager::Instance) UIManager::Instance->HideMainMenu();
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->LevelStarted();
  if (LevelStarted.HasSubscribers())
    LevelStarted.Raise(LevelManager::Instance ? LevelManager::Instance->currLvlIndex : 0);
  collectedCoins = 0;
  collectedCoinsInCurrentLevel = 0;
  SweepSnow();
}

void GameManager::SweepSnow() {
  if (snowParticlesForground == nullptr) return;
  auto* particles = snowParticlesForground->GetComponent<engine::ParticleSystem>();
  if (particles) particles->Stop();
  engine::Transform& snow = snowParticlesForground->transform();
  engine::Tweens::Of(engine())
      .Scale(snow, 10.0f, 5.0f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this, &snow, particles] {
        if (particles) particles->Clear();
        engine::Tweens::Of(engine()).Scale(snow, 1.0f, 0.1f);
      });
}

void GameManager::IncreaseScore(int points) {
  Add(score, points);
  if (UIManager::Instance) UIManager::Instance->SetScore(score);
}

void GameManager::GameOver() {
  gameOver = true;
  currentState = GameState::Menu;
  SaveHighScore();
  const int level = LevelManager::Instance ? LevelManager::Instance->currLvlIndex : 0;
  if (LevelEnded.HasSubscribers()) LevelEnded.Raise(false, level);
  if (TargetManager::Instance) TargetManager::Instance->GameOver();
  if (OfflineCoins::Instance) OfflineCoins::Instance->SetEndTime();
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->LevelFailed();
  if (RewardedVideoAvailable()) {
    // The continue offer decides what follows.
    if (UIManager::Instance) UIManager::Instance->ShowRewardedVideoPanel();
    return;
  }
  if (LevelManager::Instance) LevelManager::Instance->GameOver();
  if (UIManager::Instance) UIManager::Instance->ShowGameOver(false);
}

bool GameManager::RewardedVideoAvailable() const {
  return AdManager::rewardedAvailable;
}

void GameManager::LevelCompleted() {
  finished = true;
  // Still the index of the level just won: the level manager advances it afterwards.
  const int level = LevelManager::Instance ? LevelManager::Instance->currLvlIndex : 0;
  if (LevelEnded.HasSubscribers()) LevelEnded.Raise(true, level);
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->LevelCompleted();
  SaveHighScore();
  if (OfflineCoins::Instance) OfflineCoins::Instance->SetEndTime();
  if (SoundManager::Instance) SoundManager::Instance->Play(Sounds::LevelCompleted);
}

void GameManager::Retry() {
  if (currentState != GameState::Menu) return;
  engine::Log::Infof("Collected coins in level: {}", collectedCoinsInCurrentLevel);
  if (AnalyticsManager::Instance)
    AnalyticsManager::Instance->CollectedCoins(ResourceType::Gameplay, collectedCoinsInCurrentLevel);
  if (UpgradeUIManager::Instance) UpgradeUIManager::Instance->ShowExclamationMarkIfAffordable();
  collectedCoinsInCurrentLevel = 0;
  if (LevelManager::Instance) LevelManager::Instance->Play();
  if (Player::Instance) Player::Instance->gameOver = true;  // the tank rests until the next level starts
  if (UIManager::Instance) UIManager::Instance->Retry();    // the fade back to the main menu
  if (CoinManager::Instance) CoinManager::Instance->Retry();
  if (TargetManager::Instance) TargetManager::Instance->Retry();
  if (GameServicesManager::Instance) GameServicesManager::Instance->SubmitToLeaderboard(score);
  if (gameOver) score = 0;
  gameOver = false;
}

void GameManager::Pause() {
  if (currentState != GameState::Playing) return;
  engine().SetTimeScale(0.0f);
  currentState = GameState::Paused;
  if (UIManager::Instance) UIManager::Instance->ShowPauseMenu();
}

void GameManager::PauseGame() {
  if (currentState != GameState::Playing) return;
  engine().SetTimeScale(0.0f);
  currentState = GameState::Paused;
  if (UIManager::Instance) UIManager::Instance->ShowPauseMenu();
  if (SoundManager::Instance) {
    SoundManager::Instance->Play(Sounds::Pause);
    SoundManager::Instance->PauseSources();
  }
}

void GameManager::CollectCoin(int value) {
  Add(collectedCoins, value);
  Add(totalCoins, value);
  Add(collectedCoinsInCurrentLevel, value);
  SaveCollectedCoins();
  // The tank hands the coin itself back to CoinManager (with its sound and "+N" label) right after.
  ShowCoins();
}

void GameManager::IncreaseCoins(int amount) {
  Add(totalCoins, amount);
  SaveCollectedCoins();
  ShowCoins();
}

void GameManager::IncreaseDiamonds(int amount) {
  Add(totalDiamonds, amount);
  SaveDiamonds();
  ShowDiamonds();
}

void GameManager::AddFreeCoins() {
  IncreaseCoins(kFreeCoins);
}

void GameManager::CollectCoinsTween(int amount) {
  // The coins are the player's and stored at once, so quitting during the count-up loses nothing; the
  // count-up only holds the shown total back by what it has still to count, so coins collected or paid
  // meanwhile show at once.
  Add(totalCoins, amount);
  SaveCollectedCoins();
  Add(notYetShown_, amount);
  auto counted = std::make_shared<int>(0);
  auto showCounted = [this, counted](int running) {
    notYetShown_ -= running - *counted;
    *counted = running;
    ShowCoins();
  };
  engine::Tweens::Of(engine())
      .To(engine::TweenTarget(*this), 0, amount, collectTweenSpeed, showCounted)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true)
      .OnComplete([showCounted, amount] { showCounted(amount); });
}

int GameManager::GetHighScore() const {
  return PrefKeys::kHighScore.Get(engine::PreferenceStore::Of(engine()));
}

void GameManager::SaveHighScore() {
  if (score > GetHighScore()) PrefKeys::kHighScore.Set(engine::PreferenceStore::Of(engine()), score);
}

void GameManager::SaveCollectedCoins() {
  PrefKeys::kTotalCoins.Set(engine::PreferenceStore::Of(engine()), totalCoins);
}

void GameManager::SaveDiamonds() {
  PrefKeys::kTotalDiamonds.Set(engine::PreferenceStore::Of(engine()), totalDiamonds);
}

void GameManager::ShowCoins() {
  if (UIManager::Instance) UIManager::Instance->SetCoinText(ShownCoins());
}

void GameManager::ShowDiamonds() {
  if (UIManager::Instance) UIManager::Instance->SetDiamondsText(totalDiamonds);
}

}  // namespace zamborra
