#pragma once

#include <engine/core/Component.h>
#include <engine/core/Event.h>

#include "base/SingletonBehaviour.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace zamborra {

class PauseView;

// The panel that offers the coins earned while the game was away: collect them, or double them for a
// video. OfflineCoins owns the amount and the payment; this panel shows them.
class OfflineEarningsView : public SingletonBehaviour<OfflineEarningsView> {
 public:
  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Update() override;

  // Opens with `earnedCoins` (a second call while it is shown does nothing).
  void Show(int earnedCoins);
  // A later absence joined the open offer: `earnedCoins` in all, `shownCoins` on the panel.
  void UpdateOffer(int earnedCoins, int shownCoins);
  // The panel's number runs down from `from` to 0 on real time.
  void CountDown(int from, float duration);
  // Both controls stop taking taps; the panel (and a pause panel under it) closes on real time, and a
  // pause the background started ends.
  void Hide();
  // The collect control was used: the panel closes and the doubling is spent.
  void Collected();

  // The double-for-a-video control.
  void BonusCoins();
  void OnVideoSuccess();
  void OnVideoFailed();

  bool Open() const;
  // The amount was doubled by a video: shown and counted down twice over.
  bool Doubled() const { return doubled_; }
  engine::Event<>& CollectClicked();

 private:
  // Space between the amount and its coin.
  static constexpr float kCoinGap = 10.0f;
  // The amount and its coin as one group on the panel's middle, whatever the number's width, and the
  // collect control in the middle once it is alone.
  void Arrange();

  engine::RectTransform* panel_ = nullptr;
  engine::Button* collect_ = nullptr;
  engine::Button* double_ = nullptr;
  engine::Text* amount_ = nullptr;
  engine::RectTransform* coin_ = nullptr;
  PauseView* pause_ = nullptr;
  bool doubled_ = false;
  // The amount the panel was opened with.
  int earnedCoins_ = 0;
  // The collect control's place beside the double control.
  float collectX_ = 0.0f;
};

}  // namespace zamborra
