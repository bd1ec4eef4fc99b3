/*
 * Builds the level-end screen out of its own panel and two parts borrowed from the heads-up
 * display, the score and the progress block. Show() moves them under root_, sets the texts, and
 * starts tweens whose delays form one timeline. The state is Animating until the best-score panel
 * has faded in, then becomes Menu and the continue control wakes. Close() ends the display and
 * returns the borrowed parts, so each Show() needs its Close() before the heads-up display is used
 * again. The bonus offer runs beside this and ends in a success or a failure callback.
 */
#include "ui/LevelEndView.h"

#include <fmt/format.h>

#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/SceneObject.h>
#include <engine/render/Camera.h>
#include <engine/render/ParticleSystem.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Button.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Slider.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiTweens.h>

#include "game/GameManager.h"
#include "progression/UpgradeManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "ui/NumberFormat.h"
#include "ui/UpgradeUIManager.h"
#include "ui/ViewTools.h"

namespace zamborra {

namespace {
using engine::Ease;
using engine::UiTweens;
using ViewTools::RectOf;
using ViewTools::SetAlphaNow;
using ViewTools::SetYNow;

// The headline's colour for a won and a lost level, and the confetti of a win, from the game's palette.
constexpr engine::Color kWonColor{0.549f, 1.0f, 0.416f, 1.0f};   // #8CFF6A
constexpr engine::Color kLostColor{1.0f, 0.435f, 0.710f, 1.0f};  // #FF6FB5
constexpr engine::Color kConfettiColors[] = {
    {1.0f, 0.824f, 0.247f, 1.0f}, {0.31f, 0.82f, 1.0f, 1.0f},   {1.0f, 0.435f, 0.710f, 1.0f},
    {0.549f, 1.0f, 0.416f, 1.0f}, {1.0f, 0.624f, 0.263f, 1.0f},
};
// Five colours with 14 pieces each make a burst of 70.
constexpr int kConfettiPerColor = 14;
// The lowest the continue prompt fades to while it pulses: it stays readable over the moving field.
constexpr float kPromptLowAlpha = 0.7f;
}  // namespace

void LevelEndView::Deserialize(const engine::Fields& f) {
  f.RequiredRef("root", root_);
  f.RequiredRef("panel", panel_);
  f.RequiredRef("blackGlow", blackGlow_);
  f.RequiredRef("share", share_);
  f.RequiredRef("best", best_);
  f.RequiredRef("bestPanel", bestPanel_);
  f.RequiredRef("newBest", newBest_);
  f.RequiredRef("progressCompleted", progressCompleted_);
  f.RequiredRef("headline", headline_);
  f.RequiredRef("confetti", confetti_);
  f.RequiredRef("tapToContinue", tapToContinue_);
  f.RequiredRef("continue", continue_);
  f.RequiredRef("bonus", bonus_);
  f.RequiredRef("bonusAmount", bonusAmount_);
  f.RequiredRef("bonusCaption", bonusCaption_);
  f.RequiredRef("hudTop", hudTop_);
  f.RequiredRef("score", score_);
  f.RequiredRef("progress", progress_);
  f.RequiredRef("progressBar", progressBar_);
}

void LevelEndView::Awake() {
  // Remembers the laid-out X before PlaceShare() can overwrite it with 0; read any later, the
  // place beside the offer could be lost.
  shareX_ = RectOf(*share_).anchoredPosition().x;
}

void LevelEndView::PlaceShare() {
  engine::RectTransform& share = RectOf(*share_);
  // Looks at whether the bonus control is switched on, so call this after changing that, not
  // before.
  share.SetAnchoredPosition({bonus_->object().activeSelf() ? shareX_ : 0.0f, share.anchoredPosition().y});
}

void LevelEndView::Show(bool overrideState) {
  if (!ViewTools::StateIs(GameState::Menu) && !overrideState) return;
  auto& tweens = engine::Tweens::Of(engine());
  GameManager* game = GameManager::Instance;

  engine::RectTransform& scoreRect = RectOf(*score_);
  // Both parts change parent before their tweens start, because the target heights further down
  // (500 and 225) count from root_.
  scoreRect.SetParent(root_, true);
  progress_->SetParent(root_, true);

  bonus_->object().SetActive(false);
  continue_->SetInteractable(false);
  ViewTools::SetState(GameState::Animating);

  const int percent = NumberFormat::Percent(progressBar_->value());
  progressCompleted_->SetText(fmt::format("{}% COMPLETED", percent));
  // Without a GameManager the level reads as lost.
  const bool won = game && !game->gameOver;
  headline_->SetText(won ? "LEVEL COMPLETE" : "LEVEL FAILED");
  const engine::Color tint = won ? kWonColor : kLostColor;
  // Starts at alpha 0 so the headline stays unseen until its fade begins at 1.13 s, the moment the
  // confetti of a win goes off too.
  headline_->color = {tint.r, tint.g, tint.b, 0.0f};
  UiTweens::Fade(*headline_, 1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(1.13f);
  if (won) StartRoutineRealtime(1.13f, [this] { Celebrate(); });

  panel_->object().SetActive(true);
  SetYNow(RectOf(*progressCompleted_), 124.0f);

  // Ends a score punch still running from HudView::SetScore(), which would fight over the scale
  // set next.
  tweens.KillObject(scoreRect.object());
  scoreRect.transform().localScale = {1.0f, 1.0f, 1.0f};
  // The score lands after 0.9 + 0.4 = 1.3 s, and only then is it compared with the old best.
  UiTweens::AnchorPosY(scoreRect, 500.0f, 0.4f).SetEase(Ease::OutBack).SetDelay(0.9f).OnComplete([this] {
    NewBestCheck();
  });
  UiTweens::FontSize(*score_, 160.0f, 0.25f).SetEase(Ease::OutExpo).SetDelay(0.9f).SetSnapping(true);
  UiTweens::AnchorPosY(*progress_, 225.0f, 0.33f).SetEase(Ease::OutBack).SetDelay(0.8f);
  tweens.Scale(progress_->transform(), 1.33f, 0.25f).SetEase(Ease::OutExpo).SetDelay(0.8f);

  SetYNow(RectOf(*bestPanel_), 328.0f);
  best_->SetText(NumberFormat::Grouped(game ? game->GetHighScore() : 0));

  UiTweens::Fade(*share_, 1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(1.13f);
  UiTweens::Fade(*progressCompleted_, 1.0f, 0.2f).SetDelay(1.13f);
  engine::Text* prompt = tapToContinue_;
  // It pulses, but never so far that it cannot be read.
  UiTweens::Fade(*prompt, 1.0f, 0.2f).SetDelay(1.13f).OnComplete([prompt] {
    // This loop has no end of its own; Close() kills it through the text's tween target.
    UiTweens::Fade(*prompt, kPromptLowAlpha, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
  });
  UiTweens::Fade(*blackGlow_, 1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.35f);
  engine::RectTransform& glow = RectOf(*blackGlow_);
  SetYNow(glow, 251.0f);
  tweens.Scale(glow.transform(), 1.0f, 0.25f).SetEase(Ease::InCirc).SetDelay(0.35f);
  engine::Button* accept = continue_;
  // The last fade to finish, at 1.13 + 0.25 = 1.38 s, opens the screen for input. Until then the
  // state is Animating, which makes Show(false) return early.
  UiTweens::Fade(*bestPanel_, 1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(1.13f).OnComplete([accept] {
    ViewTools::SetState(GameState::Menu);
    accept->SetInteractable(true);
  });

  // A level with 7 coins offers 14. With no coins the bonus is 0 and the offer stays hidden.
  const int bonus = game ? 2 * game->collectedCoins : 0;
  if (AdManager::rewardedAvailable && bonus >= 1) {
    bonusAmount_->SetText(std::to_string(bonus));
    bonus_->object().SetActive(true);
    bonus_->SetInteractable(false);  // until it has grown in, as the decline control
    UiTweens::Fade(*bonusCaption_, 1.0f, 0.3f).SetEase(Ease::Linear).SetDelay(1.13f);
    engine::Button* bonusButton = bonus_;
    tweens.Scale(bonus_->transform(), 1.0f, 0.3f)
        .SetEase(Ease::OutBack)
        .SetDelay(0.9f)
        .OnComplete([bonusButton] { bonusButton->SetInteractable(true); });
  }
  // Comes last because the share control's place depends on whether the offer was switched on
  // above.
  PlaceShare();
}

void LevelEndView::NewBestCheck() {
  GameManager* game = GameManager::Instance;
  // Only a higher score counts: with an old best of 120, a score of 120 returns here and 121 goes
  // on.
  if (!game || game->score < 1 || game->score <= game->prevHighscore) return;
  // Raising the old best makes a second check of the same score return early.
  game->prevHighscore = game->score;
  UiTweens::Fade(*newBest_, 1.0f, 0.25f);
}

void LevelEndView::Celebrate() {
  const engine::Camera* camera = engine::Camera::Main(scene());
  // This runs 1.13 s after Show(), and the screen may have been closed in the meantime.
  if (camera == nullptr || !Open()) return;
  const engine::Vector2 at = RectOf(*headline_).ScreenRect().center();
  engine::Vector3 world = camera->ScreenToWorldPoint({at.x, at.y, 0.0f});
  // Puts the burst on the plane z = 0, whatever depth the camera's conversion gave.
  world.z = 0.0f;
  for (const engine::Color& c : kConfettiColors) confetti_->Emit(kConfettiPerColor, world, c);
}

void LevelEndView::Close() {
  auto& tweens = engine::Tweens::Of(engine());
  UiTweens::Fade(*blackGlow_, 0.0f, 0.25f).SetEase(Ease::Linear);
  // The fade is killed before the alpha is cleared, or a delayed one could bring the headline
  // back. The same goes for the pulsing prompt below.
  tweens.Kill(engine::TweenTarget(*headline_));
  SetAlphaNow(*headline_, 0.0f);

  tweens.Kill(engine::TweenTarget(*tapToContinue_));
  SetAlphaNow(*tapToContinue_, 0.0f);
  SetAlphaNow(*bestPanel_, 0.0f);
  SetAlphaNow(*progressCompleted_, 0.0f);
  SetAlphaNow(*share_, 0.0f);

  continue_->SetInteractable(false);
  UiTweens::Fade(*newBest_, 0.0f, 0.001f);

  panel_->object().SetActive(false);
  bonus_->object().SetActive(false);
  UiTweens::Fade(*bonusCaption_, 0.0f, 0.001f);
  tweens.KillObject(bonus_->object());
  // Show() gives its grow-in only an end value, so the control has to rest at scale 0 for the next
  // offer to grow from nothing.
  bonus_->transform().localScale = {0.0f, 0.0f, 1.0f};

  // Returns the parts that Show() took. Their font size, scale and height are still those of this
  // screen until HudView::Reset() runs.
  RectOf(*score_).SetParent(&hudTop_->object(), true);
  progress_->SetParent(&hudTop_->object(), true);
}

bool LevelEndView::Open() const {
  return panel_->object().activeInHierarchy();
}

void LevelEndView::SetBest(const std::string& best) {
  ViewTools::SetLaidOutText(*best_, best);
}

void LevelEndView::BonusCoins() {
  // One video per offer: a second press while the first plays must not pay twice.
  bonus_->SetInteractable(false);
  ViewTools::PlayRewarded([this] { OnBonusVideoSuccess(); }, [this] { OnBonusVideoFailed(); },
                          AdManager::kBonusCoins);
}

void LevelEndView::OnBonusVideoSuccess() {
  engine::Log::Info("Rewarded video watched for bonus coins");
  GameManager* game = GameManager::Instance;
  // The payment and the analytics entry both read collectedCoins, so it is cleared only after
  // them. Once it is 0, the same coins can no longer produce another bonus offer.
  if (game) game->CollectCoinsTween(2 * game->collectedCoins);
  if (game && AnalyticsManager::Instance)
    AnalyticsManager::Instance->CollectedCoins(ResourceType::GamePlayAdReward, 2 * game->collectedCoins);
  bonus_->object().SetActive(false);
  UiTweens::Fade(*bonusCaption_, 0.0f, 0.001f);
  if (game) game->collectedCoins = 0;
  if (UpgradeUIManager::Instance) UpgradeUIManager::Instance->ShowExclamationMarkIfAffordable();
  PlaceShare();
}

void LevelEndView::OnBonusVideoFailed() {
  // Withdraws the offer without touching collectedCoins and lets the share control move to the
  // middle.
  bonus_->object().SetActive(false);
  UiTweens::Fade(*bonusCaption_, 0.0f, 0.001f);
  PlaceShare();
}

}  // namespace zamborra
