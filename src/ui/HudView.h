#pragma once

#include <functional>
#include <string>
#include <vector>

#include <engine/core/Component.h>

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

namespace zamborra {

// The heads-up display of play: the top strip with the score, the level progress between the current
// and the next level number, the coin and diamond totals, and the pause button.
class HudView : public engine::Component {
 public:
  void Deserialize(const engine::Fields& f) override;
  void Awake() override;

  // Slides the top strip in and fades the pause button in.
  void Show();
  // Puts everything back as a level starts, at once (it also undoes the level-end layout).
  void Reset();
  void SetShown(bool shown);
  bool Shown() const;

  void SetLevel(int levelIndex);
  void SetScore(int score);
  // Moves the bar to the share of targets destroyed, in whole percent; only during play.
  void SetProgress(int targetCount, int destroyedTargets);
  void SetCoins(int totalCoins);
  void SetDiamonds(int totalDiamonds);
  // The badge of the next level pops; `done` runs when it has settled.
  void CelebrateLevel(std::function<void()> done);

  float Progress() const;
  const std::string& ScoreText() const;

 private:
  engine::SceneObject* root_ = nullptr;
  engine::RectTransform* top_ = nullptr;
  engine::Text* score_ = nullptr;
  engine::Image* pauseButton_ = nullptr;
  engine::Slider* progressBar_ = nullptr;
  engine::RectTransform* progress_ = nullptr;
  engine::Text* currentLevel_ = nullptr;
  engine::Text* nextLevel_ = nullptr;
  engine::Image* nextLevelBadge_ = nullptr;
  std::vector<engine::Text*> coinTexts_;
  std::vector<engine::Text*> diamondTexts_;
};

}  // namespace zamborra
