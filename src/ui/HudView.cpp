/*
 * Shows the values that other code hands in: texts are written directly, while the strip, the bar
 * and the badge move by short tweens. Reset() parks the strip at Y 630 with the pause button
 * transparent, and Show() brings both in from there, so Reset() belongs before Show().
 * LevelEndView borrows the score and the progress block and enlarges them, and Reset() restores
 * their size and place.
 */
#include "ui/HudView.h"

#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Slider.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiTweens.h>

#include "base/GameState.h"
#include "base/StringUtils.h"
#include "ui/NumberFormat.h"
#include "ui/ViewTools.h"

namespace zamborra {

using engine::Ease;
using engine::UiTweens;

void HudView::Deserialize(const engine::Fields& f) {
  f.RequiredRef("root", root_);
  f.RequiredRef("top", top_);
  f.RequiredRef("score", score_);
  f.RequiredRef("pauseButton", pauseButton_);
  f.RequiredRef("progressBar", progressBar_);
  f.RequiredRef("progress", progress_);
  f.RequiredRef("currentLevel", currentLevel_);
  f.RequiredRef("nextLevel", nextLevel_);
  f.RequiredRef("nextLevelBadge", nextLevelBadge_);
  f.RequiredRefs("coinTexts", coinTexts_);
  f.RequiredRefs("diamondTexts", diamondTexts_);
}

void HudView::Awake() {
  score_->SetText("0");
  progressBar_->SetValue(0.0f);
}

void HudView::Show() {
  root_->SetActive(true);
  UiTweens::AnchorPosY(*top_, 0.0f, 0.5f).SetEase(Ease::OutSine);
  UiTweens::Fade(*pauseButton_, 1.0f, 0.33f).SetEase(Ease::Linear);
}

void HudView::Reset() {
  auto& tweens = engine::Tweens::Of(engine());
  ViewTools::SetYNow(*top_, 630.0f);
  ViewTools::SetAlphaNow(*pauseButton_, 0.0f);
  // Anchored positions count from the parent, so the score and the progress block must be back
  // under the strip (LevelEndView::Close()) before these values fit.
  ViewTools::SetYNow(ViewTools::RectOf(*score_), 0.0f);
  tweens.Kill(engine::TweenTarget(*score_));
  score_->SetFontSize(100.0f);
  ViewTools::SetYNow(*progress_, -58.0f);
  progress_->transform().localScale = {1.0f, 1.0f, 1.0f};
  // A fill tween still running would write its own value over the zero below.
  tweens.Kill(engine::TweenTarget(*progressBar_));
  progressBar_->SetValue(0.0f);
  nextLevel_->color = engine::Color::White();
  nextLevelBadge_->color = {0.0f, 0.0f, 0.0f, 0.5f};
}

void HudView::SetShown(bool shown) {
  root_->SetActive(shown);
}

bool HudView::Shown() const {
  return root_->activeInHierarchy();
}

void HudView::SetLevel(int levelIndex) {
  // The index counts from 0: index 4 shows 5 as the current level and 6 as the next.
  currentLevel_->SetText(std::to_string(levelIndex + 1));
  nextLevel_->SetText(std::to_string(levelIndex + 2));
}

void HudView::SetScore(int score) {
  auto& tweens = engine::Tweens::Of(engine());
  // Points can arrive faster than the 0.2 s punch lasts. The old punch is killed and the scale set
  // back to 1 first, or each new punch would start from a swollen size.
  tweens.Kill("scoreScale");
  score_->transform().localScale = {1.0f, 1.0f, 1.0f};
  tweens.PunchScale(score_->transform(), {0.2f, 0.2f, 0.0f}, 0.2f, 10, 1.0f)
      .SetEase(Ease::InOutCirc)
      .SetId("scoreScale");
  score_->SetText(NumberFormat::Grouped(score));
}

void HudView::SetProgress(int targetCount, int destroyedTargets) {
  if (!ViewTools::StateIs(GameState::Playing)) return;
  // The bar runs from 0 to 100, not 0 to 1: 3 of 4 targets give 75. A level without targets stays
  // at 0 instead of dividing by zero.
  const float share = targetCount == 0
                          ? 0.0f
                          : static_cast<float>(destroyedTargets) / static_cast<float>(targetCount) * 100.0f;
  const int goal = NumberFormat::Percent(share);
  UiTweens::Value(*progressBar_, static_cast<float>(goal), 0.2f).SetEase(Ease::OutCirc);
}

void HudView::SetCoins(int totalCoins) {
  const std::string text = StringUtils::GetFormattedIntToString(totalCoins);
  for (engine::Text* t : coinTexts_) t->SetText(text);
}

void HudView::SetDiamonds(int totalDiamonds) {
  const std::string text = StringUtils::GetFormattedIntToString(totalDiamonds);
  for (engine::Text* t : diamondTexts_) t->SetText(text);
}

void HudView::CelebrateLevel(std::function<void()> done) {
  auto& tweens = engine::Tweens::Of(engine());
  engine::Transform& badge = nextLevelBadge_->transform();
  tweens.Scale(badge, 1.5f, 0.2f)
      .SetEase(Ease::OutBack)
      .OnComplete([this, &tweens, &badge, done = std::move(done)] {
        engine::Log::Info("scaleback");
        tweens.Scale(badge, 1.0f, 0.1f);
        nextLevel_->color = currentLevel_->color;
        nextLevelBadge_->color = engine::Color::White();
        done();
      });
}

float HudView::Progress() const {
  return progressBar_->value();
}

const std::string& HudView::ScoreText() const {
  return score_->text();
}

}  // namespace zamborra
