#pragma once

#include <string>

#include <engine/core/Component.h>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

namespace zamborra {

// The level-end screen: the score and the level progress grow into it from the heads-up display, the
// best score, a new-best label, the bonus-coins offer for a video, and the control that leaves it.
class LevelEndView : public engine::Component {
 public:
  void Deserialize(const engine::Fields& f) override;
  void Awake() override;

  // Opens the screen; without `overrideState` only in the Menu state. It takes the continue tap 1.38 s
  // later.
  void Show(bool overrideState);
  // Clears the screen behind the fade and gives the score and progress back to the heads-up display.
  void Close();
  bool Open() const;
  void SetBest(const std::string& best);

  // The bonus-coins control: twice the level's coins for a video.
  void BonusCoins();
  void OnBonusVideoSuccess();
  void OnBonusVideoFailed();

 private:
  void NewBestCheck();
  // The share control beside the bonus offer, or in the middle when it is alone.
  void PlaceShare();
  // A burst of confetti behind the headline of a won level.
  void Celebrate();

  engine::SceneObject* root_ = nullptr;
  engine::RectTransform* panel_ = nullptr;
  engine::Image* blackGlow_ = nullptr;
  engine::Image* share_ = nullptr;
  engine::Text* best_ = nullptr;
  engine::CanvasGroup* bestPanel_ = nullptr;
  engine::Text* newBest_ = nullptr;
  engine::Text* progressCompleted_ = nullptr;
  engine::Text* headline_ = nullptr;
  engine::ParticleSystem* confetti_ = nullptr;
  engine::Text* tapToContinue_ = nullptr;
  engine::Button* continue_ = nullptr;
  engine::Button* bonus_ = nullptr;
  engine::Text* bonusAmount_ = nullptr;
  engine::Text* bonusCaption_ = nullptr;
  // The heads-up display's parts that move into this screen and back.
  engine::RectTransform* hudTop_ = nullptr;
  engine::Text* score_ = nullptr;
  engine::RectTransform* progress_ = nullptr;
  engine::Slider* progressBar_ = nullptr;
  // The share control's place beside the bonus offer.
  float shareX_ = 0.0f;
};

}  // namespace zamborra
