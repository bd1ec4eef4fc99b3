#pragma once

#include <cstdint>

#include <engine/core/Component.h>
#include <engine/core/Event.h>

#include "base/GameState.h"
#include "base/SingletonBehaviour.h"

namespace engine {
class SceneObject;
}

namespace zamborra {

// The hub of the game: state, score and high score, coins and diamonds, and the start, loss and win of
// every level. The calls into the other managers sit at the step where each one happens, in order.
class GameManager : public SingletonBehaviour<GameManager> {
 public:
  // Zero-based level index.
  static inline engine::Event<int> LevelStarted;
  // Won (true) or lost, and the zero-based index of the level that ended.
  static inline engine::Event<bool, int> LevelEnded;

  GameState currentState = GameState::Menu;
  // Falling snow over the main menu, swept away when a level starts; may be absent.
  engine::SceneObject* snowParticlesForground = nullptr;
  int score = 0;
  int prevHighscore = 0;
  static constexpr float kDefaultCollectTweenSpeed = 0.5f;
  float collectTweenSpeed = kDefaultCollectTweenSpeed;
  // How long a count of coins runs: the scene's collectTweenSpeed (the default without a GameManager).
  static float CollectDuration() {
    return Instance ? Instance->collectTweenSpeed : kDefaultCollectTweenSpeed;
  }
  int totalCoins = 0;
  int totalDiamonds = 0;
  int collectedCoins = 0;
  int collectedCoinsInCurrentLevel = 0;
  bool finished = false;
  bool gameOver = false;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void SetCurrentGameState(GameState state);
  void Play();
  void IncreaseScore(int points);
  void GameOver();
  void LevelCompleted();
  void Retry();
  void Pause();
  void PauseGame();

  // Banks a coin of `value` touched by the tank (the coin itself goes back to its pool).
  void CollectCoin(int value);
  void IncreaseCoins(int amount);
  void IncreaseDiamonds(int amount);
  void AddFreeCoins();
  // Adds and stores `amount` at once; the shown total counts up to it on unscaled time.
  void CollectCoinsTween(int amount);
  // The total on screen: behind `totalCoins` by what running count-ups have still to count.
  int ShownCoins() const { return totalCoins - notYetShown_; }

  int GetHighScore() const;
  void SaveHighScore();
  void SaveCollectedCoins();
  void SaveDiamonds();

 private:
  void ShowCoins();
  void ShowDiamonds();
  void SweepSnow();
  bool RewardedVideoAvailable() const;

  int notYetShown_ = 0;
};

}  // namespace zamborra
