#pragma once

#include <engine/core/Component.h>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

namespace zamborra {

class LevelEndView;
class PauseView;

// The continue offer after a lost level: a video to play on from where the level stopped, a ring that
// counts down 10 s, and a decline control that shows 3 s in. Either way out without a continue ends in
// the level-end screen. One continue per loss in a row: the loss after a continue gets no offer.
class ContinueOfferView : public engine::Component {
 public:
  void Deserialize(const engine::Fields& f) override;
  void Awake() override;

  void Show();
  void Hide(bool instant);
  // The decline control: ends the offer as an empty ring does.
  void Decline();
  // The video control.
  void WatchVideo();
  void OnVideoSuccess();
  void OnVideoFailed();

  bool Open() const;
  // A continue after a video has been used: the next loss gets no offer.
  bool RetryAdOnce() const { return retryAdOnce_; }

 private:
  engine::RectTransform* panel_ = nullptr;
  engine::CanvasGroup* circle_ = nullptr;
  engine::RectTransform* circleRect_ = nullptr;
  engine::Image* ring_ = nullptr;
  engine::RectTransform* declineRect_ = nullptr;
  engine::Button* decline_ = nullptr;
  LevelEndView* levelEnd_ = nullptr;
  PauseView* pause_ = nullptr;
  bool retryAdOnce_ = false;
};

}  // namespace zamborra
