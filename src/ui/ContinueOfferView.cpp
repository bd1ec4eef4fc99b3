/*
 * Runs the offer from opening to one of three exits: the ring runs out, the decline control is
 * pressed, or a rewarded video is started. Each exit goes through Hide(), which kills the ring's
 * tween so that a closed offer cannot open the level-end screen later. Starting a video also sets
 * the time scale to 0 and raises retryAdOnce_, which makes the next Show() go straight to the
 * level-end screen and lower the flag again.
 */
#include "ui/ContinueOfferView.h"

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Button.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiTweens.h>

#include "field/Player.h"
#include "game/GameManager.h"
#include "services/AdManager.h"
#include "ui/LevelEndView.h"
#include "ui/PauseView.h"
#include "ui/ViewTools.h"

namespace zamborra {

using engine::Ease;
using engine::UiTweens;

void ContinueOfferView::Deserialize(const engine::Fields& f) {
  f.RequiredRef("panel", panel_);
  // The video control: a canvas group that fades and a rectangle that moves.
  f.RequiredRef("circle", circle_);
  f.RequiredRef("circle", circleRect_);
  f.RequiredRef("ring", ring_);
  f.RequiredRef("decline", declineRect_);
  f.RequiredRef("decline", decline_);
  f.RequiredRef("levelEnd", levelEnd_);
  f.RequiredRef("pause", pause_);
}

void ContinueOfferView::Awake() {
  retryAdOnce_ = false;
}

void ContinueOfferView::Show() {
  if (retryAdOnce_) {
    Hide(false);
    levelEnd_->Show(true);
    retryAdOnce_ = false;
    return;
  }
  if (!ViewTools::StateIs(GameState::Menu)) return;
  auto& tweens = engine::Tweens::Of(engine());

  ViewTools::SetState(GameState::Animating);
  panel_->object().SetActive(true);
  circle_->SetInteractable(true);
  // Takes taps once it has grown in: an element at scale 0 still answers the ray cast at its place.
  decline_->SetInteractable(false);
  // This also drops a shrink left over from Hide(), whose end action would switch the panel off
  // under the new offer.
  tweens.KillObject(declineRect_->object());
  declineRect_->transform().localScale = {0.0f, 0.0f, 1.0f};
  UiTweens::AnchorPosY(*circleRect_, 300.0f, 0.2f).SetEase(Ease::OutBack);
  UiTweens::Fade(*circle_, 1.0f, 0.15f).SetEase(Ease::Linear);

  tweens.Kill(engine::TweenTarget(*ring_));
  ring_->SetFillAmount(1.0f);
  // The drain waits 0.76 s and lasts 10 s, so an untouched offer ends 10.76 s after Show().
  UiTweens::FillAmount(*ring_, 0.0f, 10.0f).SetEase(Ease::Linear).SetDelay(0.76f).OnComplete([this] {
    Hide(false);
    // The state is still Animating here, so the level-end screen opens only with the override.
    levelEnd_->Show(true);
  });
  engine::Button* decline = decline_;
  tweens.Scale(declineRect_->transform(), 1.0f, 0.2f)
      .SetEase(Ease::OutBack)
      .SetDelay(3.0f)
      .OnComplete([decline] { decline->SetInteractable(true); });
}

void ContinueOfferView::Hide(bool instant) {
  auto& tweens = engine::Tweens::Of(engine());
  circle_->SetInteractable(false);
  decline_->SetInteractable(false);
  // Its end action (the level-end screen) must not run once the offer is closed.
  tweens.Kill(engine::TweenTarget(*ring_));

  const float d = instant ? 0.0001f : 0.2f;
  UiTweens::AnchorPosY(*circleRect_, 380.0f, d).SetEase(Ease::OutSine);
  UiTweens::Fade(*circle_, 0.0f, instant ? 0.0001f : 0.1f).SetEase(Ease::Linear);
  tweens.KillObject(declineRect_->object());
  // The panel is switched off when the shrink ends, not before, or the closing animation would be
  // cut short. Open() is already false by then, because the circle has stopped being interactable.
  engine::RectTransform* panel = panel_;
  tweens.Scale(declineRect_->transform(), 0.0f, d).SetEase(Ease::InBack).OnComplete([panel] {
    panel->object().SetActive(false);
  });
}

void ContinueOfferView::Decline() {
  Hide(false);
  levelEnd_->Show(true);
}

void ContinueOfferView::WatchVideo() {
  if (retryAdOnce_) return;
  Hide(true);
  engine().SetTimeScale(0.0f);
  retryAdOnce_ = true;
  ViewTools::PlayRewarded([this] { OnVideoSuccess(); }, [this] { OnVideoFailed(); }, AdManager::kRetry);
}

void ContinueOfferView::OnVideoSuccess() {
  engine::Log::Info("Rewarded video SUCCESS");
  // Undoes the zero time scale from WatchVideo(). The finished flag and the state are set before
  // Retry(), so the player comes back into a level that is already running.
  pause_->SetTimeScaleToOne(0.0f);
  if (GameManager::Instance) GameManager::Instance->finished = false;
  ViewTools::SetState(GameState::Playing);
  if (Player::Instance) Player::Instance->Retry(true);
}

void ContinueOfferView::OnVideoFailed() {
  engine::Log::Info("Rewarded video Failed");
  pause_->SetTimeScaleToOne(0.0f);
  levelEnd_->Show(true);
}

bool ContinueOfferView::Open() const {
  return panel_->object().activeInHierarchy() && circle_->interactable();
}

}  // namespace zamborra
