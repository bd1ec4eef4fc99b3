/*
 * Shows one challenge record as a row and moves it from its active panel to its inactive one when
 * the challenge is completed or claimed. SetChallenge resets the row and picks a plain or a bar
 * layout; a completed bar fills first and then hands over to EnableInactive, which waits a random
 * moment before the pop. The row keeps a pointer to the record, and the bar reads it while it
 * fills, so the record has to outlive the animation.
 */
#include "ui/collection/DailyChallengeUIElement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/core/Transform.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Slider.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiTweens.h>

#include "base/StringUtils.h"
#include "progression/DailyChallengesManager.h"

namespace zamborra {

void DailyChallengeUIElement::Deserialize(const engine::Fields& f) {
  f.RequiredRef("active", active);
  f.RequiredRef("inactive", inactive);
  f.RequiredRef("rewardText", rewardText);
  f.RequiredRef("single", single);
  f.RequiredRef("singleDesc", singleDesc);
  f.RequiredRef("progress", progress);
  f.RequiredRef("progressDesc", progressDesc);
  f.RequiredRef("progressText", progressText);
  f.RequiredRef("progressSlider", progressSlider);
  f.RequiredRef("claimButton", claimButton);
  f.RequiredRef("claimRewardText", claimRewardText);
  f.RequiredRef("skipButton", skipButton);
  f.RequiredRef("inactiveDescr", inactiveDescr);
  f.RequiredRef("inactiveSubDescr", inactiveSubDescr);
}

void DailyChallengeUIElement::Awake() {
  // Mixing in the row's own address gives rows different delays under one engine seed, so they do
  // not pop in step.
  delays_.Seed(engine().options().seed ^ reinterpret_cast<std::uintptr_t>(this));
}

void DailyChallengeUIElement::SetChallenge(ChallengeData* cData) {
  data = cData;
  // A null record is stored, which makes ClaimReward do nothing, but the texts stay as they were.
  if (data == nullptr) return;
  type = data->progressType;
  const std::string reward = StringUtils::GetFormattedIntToString(data->reward);
  rewardText->SetText(reward);
  claimRewardText->SetText(reward);
  // The record keeps its words; the row shows them in the capitals of the rest of the interface.
  const std::string description = StringUtils::ToUpper(data->description);
  singleDesc->SetText(description);
  progressDesc->SetText(description);
  inactiveSubDescr->SetText(description);
  // A reopened screen replays the row from the start: an earlier pop or fill must not land later.
  StopRoutine(pop_);
  engine::Tweens::Of(engine()).Kill(*progressSlider);
  const bool completed = data->completed;

  // A claimed row skips bar and pop and goes straight to the inactive panel.
  if (data->claimed) {
    inactiveDescr->SetText(kRewardClaimed);
    claimButton->SetActive(false);
    EnableInactive(true);
    return;
  }
  inactiveDescr->SetText(kMissionCompleted);
  claimButton->SetActive(true);
  active->SetActive(true);
  // Has to come before EnableInactive, which returns at once while this panel is showing.
  inactive->SetActive(false);
  switch (type) {
    case ChallengeProgressType::Single:
    case ChallengeProgressType::Timed:
      single->SetActive(true);
      progress->SetActive(false);
      if (completed) EnableInactive(false);
      break;
    case ChallengeProgressType::Count:
      // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
      // A count of 7 out of 5 fills the bar to 5.
      AnimateBar(static_cast<float>(std::clamp(data->progressCount, 0, std::max(0, data->maxProgressCount))),
                 true, completed);
      break;
    case ChallengeProgressType::Percentage:
      AnimateBar(std::clamp(data->progress, 0.0f, 100.0f), false, completed);
      break;
  }
}

// Sets the maximum before the value, then fills from 0 so that the text counts along with the bar.
void DailyChallengeUIElement::AnimateBar(float to, bool count, bool completed) {
  single->SetActive(false);
  progress->SetActive(true);
  progressSlider->SetMaxValue(count ? static_cast<float>(data->maxProgressCount) : 100.0f);
  progressSlider->SetValue(0.0f);
  ShowBarValue(0.0f);
  engine::Slider* slider = progressSlider;
  engine::UiTweens::Value(*slider, to, kBarTime)
      .SetEase(engine::Ease::OutQuint)
      .SetDelay(kBarDelay)
      .OnUpdate([this, slider] { ShowBarValue(slider->value()); })
      .OnComplete([this, completed] {
        if (completed) EnableInactive(false);
      });
}

// A value of 41.6 reads "42%", or "42/50" for a count with a maximum of 50.
void DailyChallengeUIElement::ShowBarValue(float value) {
  if (data == nullptr) return;
  const long shown = std::lrint(value);  // halves to even
  if (type == ChallengeProgressType::Count)
    progressText->SetText(std::to_string(shown) + "/" + std::to_string(data->maxProgressCount));
  else
    progressText->SetText(std::to_string(shown) + "%");
}

void DailyChallengeUIElement::EnableInactive(bool instant) {
  if (inactive->activeInHierarchy()) return;
  if (instant) {
    active->SetActive(false);
    inactive->SetActive(true);
    return;
  }
  engine::Tweens::Of(engine()).KillObject(*inactive);
  StopRoutine(pop_);
  // The id is kept so that SetChallenge can stop a pop that is still waiting.
  pop_ = StartRoutine(delays_.Range(kPopDelayMin, kPopDelayMax), [this] {
    active->SetActive(false);
    inactive->SetActive(true);
    engine::Transform& t = inactive->transform();
    t.localScale = {kPopScale, kPopScale, 1.0f};
    engine::Tweens::Of(engine()).Scale(t, 1.0f, kPopTime);
  });
}

// ClaimChallenge reports through the record's claimed flag, which is why it is read again after
// the call.
void DailyChallengeUIElement::ClaimReward() {
  if (data == nullptr || data->claimed || DailyChallengesManager::Instance == nullptr) return;
  DailyChallengesManager::Instance->ClaimChallenge(*data);
  // An unfinished challenge is not paid, and its row stays as it is.
  if (!data->claimed) return;
  claimButton->SetActive(false);
  inactiveDescr->SetText(kRewardClaimed);
}

}  // namespace zamborra
