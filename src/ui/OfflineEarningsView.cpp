/*
 * Runs the panel for coins earned while away. Show opens it, and Update adds the double control if
 * a video becomes ready later. A watched video sets doubled_, pays the earnings once more and
 * shows twice the amount. Collected closes through Hide, which waits on real time before it ends a
 * pause. The layout depends on the number's width and the active controls, so code that changes
 * either calls Arrange afterwards.
 */
#include "ui/OfflineEarningsView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Button.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>

#include "game/GameManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "ui/PauseView.h"
#include "ui/ViewTools.h"

namespace zamborra {

void OfflineEarningsView::Deserialize(const engine::Fields& f) {
  f.RequiredRef("panel", panel_);
  f.RequiredRef("collect", collect_);
  f.RequiredRef("double", double_);
  f.RequiredRef("amount", amount_);
  f.RequiredRef("coin", coin_);
  f.RequiredRef("pause", pause_);
}

void OfflineEarningsView::Awake() {
  SingletonBehaviour::Awake();
  if (IsDuplicate()) return;
  doubled_ = false;
  // Read before Arrange can move the control: once it has stood alone at 0, its place beside the
  // double control could not be recovered.
  collectX_ = ViewTools::RectOf(*collect_).anchoredPosition().x;
}

void OfflineEarningsView::Arrange() {
  engine::RectTransform& amount = ViewTools::RectOf(*amount_);
  const float box = amount.rect().width;
  const float text = std::min(amount_->PreferredSize().x, box);
  const float coin = coin_->rect().width;
  // With a box of 300, a number 100 wide, a coin of 40 and centred pivots, the group is 150. The
  // amount goes to -125, so its digits span -75 to 25, and the coin goes to 55, spanning 35 to 75.
  const float group = text + kCoinGap + coin;
  // The number is aligned to the right of its box, beside the coin.
  amount.SetAnchoredPosition(
      {-group * 0.5f + text - box * (1.0f - amount.pivot().x), amount.anchoredPosition().y});
  coin_->SetAnchoredPosition({group * 0.5f - coin * (1.0f - coin_->pivot().x), coin_->anchoredPosition().y});
  engine::RectTransform& collect = ViewTools::RectOf(*collect_);
  collect.SetAnchoredPosition(
      {double_->object().activeSelf() ? collectX_ : 0.0f, collect.anchoredPosition().y});
}

// A collect control that takes no taps means Hide has begun, so a late video is not offered then.
// After a failed video doubled_ is still false, so the control can return while a video is
// available.
void OfflineEarningsView::Update() {
  // A video that becomes ready while the offer is open is offered too: the first one arrives a moment
  // after the start that opened the panel.
  if (!AdManager::rewardedAvailable || doubled_ || !Open() || !collect_->IsInteractable() ||
      double_->object().activeSelf())
    return;
  double_->object().SetActive(true);
  double_->SetInteractable(true);
  Arrange();
}

void OfflineEarningsView::Show(int earnedCoins) {
  if (Open()) return;
  earnedCoins_ = earnedCoins;
  amount_->SetText(std::to_string(earnedCoins));
  panel_->object().SetActive(true);
  pause_->ClosePanel();
  collect_->SetInteractable(true);
  double_->object().SetActive(AdManager::rewardedAvailable);
  double_->SetInteractable(AdManager::rewardedAvailable);
  Arrange();
}

void OfflineEarningsView::UpdateOffer(int earnedCoins, int shownCoins) {
  // A later video pays this base amount, not the number on the panel, which may differ.
  earnedCoins_ = earnedCoins;
  amount_->SetText(std::to_string(shownCoins));
  Arrange();
}

void OfflineEarningsView::CountDown(int from, float duration) {
  engine::Tweens::Of(engine())
      .To(engine::TweenTarget(*amount_), static_cast<float>(from), 0.0f, duration,
          [this](float v) {
            // Rounds to the nearest whole number, where a plain cast would cut 2.6 down to 2.
            amount_->SetText(std::to_string(static_cast<int>(std::nearbyint(v))));
            Arrange();
          })
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true);
}

void OfflineEarningsView::BonusCoins() {
  // Left active but disabled, which stops a second tap and makes Update skip it while the video
  // plays.
  double_->SetInteractable(false);
  ViewTools::PlayRewarded([this] { OnVideoSuccess(); }, [this] { OnVideoFailed(); }, AdManager::kBonusCoins);
}

void OfflineEarningsView::OnVideoSuccess() {
  engine::Log::Info("Rewarded video watched for double offline coins");
  doubled_ = true;
  if (GameManager::Instance) GameManager::Instance->CollectCoinsTween(earnedCoins_);
  // The coins the video added: the collect pays and reports the earnings themselves.
  if (AnalyticsManager::Instance)
    AnalyticsManager::Instance->CollectedCoins(ResourceType::OfflineAdReward, earnedCoins_);
  amount_->SetText(std::to_string(2 * earnedCoins_));
  double_->object().SetActive(false);
  Arrange();
}

void OfflineEarningsView::OnVideoFailed() {
  double_->object().SetActive(false);
  Arrange();
}

void OfflineEarningsView::Hide() {
  collect_->SetInteractable(false);
  double_->SetInteractable(false);
  const float wait = GameManager::CollectDuration() + 0.5f;
  StartRoutineRealtime(wait, [this] {
    panel_->object().SetActive(false);
    pause_->ClosePanel();
    if (ViewTools::StateIs(GameState::Paused)) {
      pause_->SetTimeScaleToOne(0.0f);
      ViewTools::SetState(GameState::Playing);
    }
  });
}

void OfflineEarningsView::Collected() {
  Hide();
  // Hide has already disabled the collect control, so clearing the flag does not let Update bring
  // the double control back while the panel closes.
  doubled_ = false;
}

bool OfflineEarningsView::Open() const {
  return panel_->object().activeInHierarchy();
}

engine::Event<>& OfflineEarningsView::CollectClicked() {
  return collect_->onClick;
}

}  // namespace zamborra
