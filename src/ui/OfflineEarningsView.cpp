/*
 * Runs the offer of coins earned while away, from opening to payout and close. Show fills and
 * opens the panel, BonusCoins plays a video whose success pays the same amount once more, and
 * Collected starts the close. Update brings the video control back while the offer still stands.
 * The earned amount and the doubled flag are shared by these steps, and the pause panel is closed
 * along the way so that play can resume.
 */
#include "ui/OfflineEarningsView.h"

#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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
  f.RequiredRef("pause", pause_);
}

void OfflineEarningsView::Awake() {
  if (Instance != nullptr && Instance != this) return;  // the duplicate's screens are going
  Instance = this;
  doubled_ = false;
}

void OfflineEarningsView::Update() {
  // A video that becomes ready while the offer is open is offered too: the first one arrives a moment
  // after the start that opened the panel.
  if (!AdManager::rewardedAvailable || doubled_ || !Open() || !collect_->IsInteractable() ||
      double_->object().activeSelf())
    return;
  // Reached while collect still takes taps, so the control does not come back during the closing
  // wait that Hide starts.
  double_->object().SetActive(true);
  double_->SetInteractable(true);
}

void OfflineEarningsView::OnDestroy() {
  // A duplicate being destroyed must leave the registered instance in place.
  if (Instance == this) Instance = nullptr;
}

void OfflineEarningsView::Show(int earnedCoins) {
  // An open offer keeps its amount; UpdateOffer is the way to change it.
  if (Open()) return;
  earnedCoins_ = earnedCoins;
  amount_->SetText(std::to_string(earnedCoins));
  panel_->object().SetActive(true);
  pause_->ClosePanel();
  collect_->SetInteractable(true);
  double_->object().SetActive(AdManager::rewardedAvailable);
  double_->SetInteractable(AdManager::rewardedAvailable);
}

void OfflineEarningsView::UpdateOffer(int earnedCoins, int shownCoins) {
  // The stored amount is what a later video pays, so it is kept apart from the number on the
  // panel.
  earnedCoins_ = earnedCoins;
  amount_->SetText(std::to_string(shownCoins));
}

void OfflineEarningsView::CountDown(int from, float duration) {
  engine::Text* text = amount_;
  engine::Tweens::Of(engine())
      .To(engine::TweenTarget(*text), static_cast<float>(from), 0.0f, duration,
          [text](float v) { text->SetText(std::to_string(static_cast<int>(std::nearbyint(v)))); })
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true);
}

void OfflineEarningsView::BonusCoins() {
  // Disabled before the video is requested, so a second tap cannot ask for another.
  double_->SetInteractable(false);
  ViewTools::PlayRewarded([this] { OnVideoSuccess(); }, [this] { OnVideoFailed(); }, AdManager::kBonusCoins);
}

void OfflineEarningsView::OnVideoSuccess() {
  engine::Log::Info("Rewarded video watched for double offline coins");
  doubled_ = true;
  // Pays the extra share alone: with 120 earned, this adds 120 and the panel then reads 240.
  if (GameManager::Instance) GameManager::Instance->CollectCoinsTween(earnedCoins_);
  // The coins the video added: the collect pays and reports the earnings themselves.
  if (AnalyticsManager::Instance)
    AnalyticsManager::Instance->CollectedCoins(ResourceType::OfflineAdReward, earnedCoins_);
  amount_->SetText(std::to_string(2 * earnedCoins_));
  double_->object().SetActive(false);
}

// The doubled flag stays false, so Update can offer the control again when a video is available.
void OfflineEarningsView::OnVideoFailed() {
  double_->object().SetActive(false);
}

void OfflineEarningsView::Hide() {
  collect_->SetInteractable(false);
  double_->SetInteractable(false);
  // The panel stays up for the collect duration plus half a second, counted in real time because
  // the game may be stopped.
  const float wait = GameManager::CollectDuration() + 0.5f;
  StartRoutineRealtime(wait, [this] {
    panel_->object().SetActive(false);
    pause_->ClosePanel();
    // A state other than Paused is left alone, together with its time scale.
    if (ViewTools::StateIs(GameState::Paused)) {
      pause_->SetTimeScaleToOne(0.0f);
      ViewTools::SetState(GameState::Playing);
    }
  });
}

void OfflineEarningsView::Collected() {
  Hide();
  // Cleared while the panel is still up; Update stays quiet because Hide has already disabled
  // collect.
  doubled_ = false;
}

bool OfflineEarningsView::Open() const {
  return panel_->object().activeInHierarchy();
}

engine::Event<>& OfflineEarningsView::CollectClicked() {
  return collect_->onClick;
}

}  // namespace zamborra
