/*
 * Fills the challenges screen from DailyChallengesManager and passes the player's actions back to
 * it. Opening the menu has the manager check its challenges, hands each slot to its row and then
 * clears the mark on the tab. A skip travels from a row's index through the skip panel to a
 * rewarded video, and the video's callback asks the manager to skip. Claiming the bonus changes
 * the controls only once the manager has accepted it. Methods that need the manager test its
 * Instance first, so the screen can run without one.
 */
#include "ui/collection/DailyChallengesUIManager.h"

#include <memory>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiActions.h>
#include <engine/ui/UiTweens.h>

#include "base/StringUtils.h"
#include "field/AspectRatioCheck.h"
#include "progression/DailyChallengesManager.h"
#include "services/AdManager.h"
#include "ui/collection/DailyChallengeUIElement.h"

namespace zamborra {

namespace {
// Without an AspectRatioCheck instance the screen counts as an ordinary one, and neither the
// container nor the banner is shifted.
bool TallScreen() {
  return AspectRatioCheck::Instance && AspectRatioCheck::Instance->isIPhoneX;
}
}  // namespace

void DailyChallengesUIManager::Deserialize(const engine::Fields& f) {
  f.RequiredRef("challengesContainer", challengesContainer);
  f.RequiredRef("challengeCompletedNotification", challengeCompletedNotification);
  f.RequiredRef("exclamationMark", exclamationMark);
  f.RequiredRef("claimRewardAllActive", claimRewardAllActive);
  f.RequiredRef("claimRewardAllInactive", claimRewardAllInactive);
  f.RequiredRef("challengesCompletedText", challengesCompletedText);
  f.RequiredRefs("rewardAllText", rewardAllText);
  f.RequiredRef("rewardClaimedText", rewardClaimedText);
  f.RequiredRefs("dailyChallengesUI", dailyChallengesUI);
  // UpdateChallengesUI uses the row number as the index into the manager's slots, and
  // ShowChallengesMenu reads row 0, so the number of rows has to match kSlots.
  if (dailyChallengesUI.size() != DailyChallengesManager::kSlots)
    f.Fail("dailyChallengesUI", "the screen has three rows");
  f.RequiredRef("countDownText", countDownText);
  f.RequiredRef("skipChallengePanel", skipChallengePanel);
  f.RequiredRef("skipRewardText", skipRewardText);
  f.Get("notchAnchoredPosition", notchAnchoredPosition);
}

void DailyChallengesUIManager::OnDestroy() {
  SingletonBehaviour::OnDestroy();
  // The pulse loops without end and writes to the mark's transform, so it must not outlive this
  // screen.
  pulse_.Kill();
}

void DailyChallengesUIManager::Start() {
  // Only the registered instance sets the screen up; a second copy would start another endless
  // pulse on its mark.
  if (Instance != this) return;
  if (TallScreen())
    if (auto* rt = challengesContainer->GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition(notchAnchoredPosition);
  // The pulse runs for the whole scene; the mark's own activity decides whether it is seen.
  auto& tweens = engine::Tweens::Of(engine());
  pulse_ = tweens.NewSequence();
  pulse_.Insert(
      0.0f,
      tweens.Scale(exclamationMark->transform(), kPulseScale, kPulseTime).SetEase(engine::Ease::Linear));
  // Yoyo plays every second pass backwards: the mark goes to scale 1.33 in 0.33 s and returns to
  // its own scale over the next 0.33 s.
  pulse_.SetLoops(-1, engine::LoopType::Yoyo);
  pulse_.SetDelay(kPulseDelay);
  SetRewardAllText();
  // A reward left unclaimed in the last run waits on the tab from the first frame, not from the next
  // check of the challenges.
  if (const DailyChallengesManager* manager = DailyChallengesManager::Instance)
    for (const auto& c : manager->currentChallenges)
      if (c && c->completed && !c->claimed) ShowExclamationMark(true);
}

void DailyChallengesUIManager::Update() {
  if (DailyChallengesManager::Instance)
    countDownText->SetText(DailyChallengesManager::Instance->GetCountDown());
}

void DailyChallengesUIManager::ShowChallengesMenu(bool) {
  // Activated before anything else because ShowExclamationMark(false) below hides the mark only
  // when MenuOpen() is already true.
  challengesContainer->SetActive(true);
  if (DailyChallengesManager::Instance) DailyChallengesManager::Instance->CheckAllChallenges();
  UpdateChallengesUI();
  ShowExclamationMark(false);
  // The first row's button speaks for the others, since this method switches them together.
  // activeInHierarchy is also false when a parent of that button is off; switching the buttons on
  // again then makes no difference to those already on.
  if (!AdManager::rewardedAvailable) {
    for (DailyChallengeUIElement* row : dailyChallengesUI) row->skipButton->SetActive(false);
  } else if (!dailyChallengesUI[0]->skipButton->activeInHierarchy()) {
    // A video became ready while the skips were hidden.
    for (DailyChallengeUIElement* row : dailyChallengesUI) row->skipButton->SetActive(true);
  }
}

void DailyChallengesUIManager::HideChallengesMenu() {
  challengesContainer->SetActive(false);
}

// Looks at the whole hierarchy, so a container left active under an inactive parent counts as
// closed.
bool DailyChallengesUIManager::MenuOpen() const {
  return challengesContainer->activeInHierarchy();
}

// Run this again after the manager changes its slots, as SkipChallengeVideoWatched does. Each row
// receives a pointer to the value held in the slot, and an empty slot is passed on as null.
void DailyChallengesUIManager::UpdateChallengesUI() {
  DailyChallengesManager* manager = DailyChallengesManager::Instance;
  if (manager == nullptr) return;
  for (std::size_t i = 0; i < dailyChallengesUI.size(); ++i) {
    auto& slot = manager->currentChallenges[i];
    dailyChallengesUI[i]->SetChallenge(slot ? &*slot : nullptr);
  }
}

// Picks one of three looks. With 2 done the text reads "2/3" beside the inactive control; with 3
// done and nothing claimed it reads "3/3" beside the active one; after the claim just the claimed
// text remains, whatever the count.
void DailyChallengesUIManager::UpdateChallengesCompleted(int count) {
  challengesCompletedText->object().SetActive(true);
  challengesCompletedText->SetText(std::to_string(count) + "/3");
  const bool claimed =
      DailyChallengesManager::Instance && DailyChallengesManager::Instance->rewardForCompleteAllClaimed;
  claimRewardAllActive->SetActive(false);
  claimRewardAllInactive->SetActive(!claimed);
  challengesCompletedText->object().SetActive(!claimed);
  rewardClaimedText->SetActive(claimed);
  if (count == 3 && !claimed) {
    claimRewardAllActive->SetActive(true);
    claimRewardAllInactive->SetActive(false);
  }
}

// The manager decides whether the bonus is paid, and a refusal leaves the controls as they are.
// After a payment the objects end in the same state that UpdateChallengesCompleted gives a claimed
// bonus.
void DailyChallengesUIManager::ClaimRewardForAllChallenges() {
  DailyChallengesManager* manager = DailyChallengesManager::Instance;
  if (manager == nullptr || !manager->ClaimRewardForAllChallenges()) return;
  claimRewardAllActive->SetActive(false);
  claimRewardAllInactive->SetActive(false);
  challengesCompletedText->object().SetActive(false);
  rewardClaimedText->SetActive(true);
}

void DailyChallengesUIManager::SetRewardAllText() {
  if (DailyChallengesManager::Instance == nullptr) return;
  const std::string reward =
      StringUtils::GetFormattedIntToString(DailyChallengesManager::Instance->rewardForCompleteAll);
  for (engine::Text* text : rewardAllText) text->SetText(reward);
}

void DailyChallengesUIManager::ShowChallengeCompleted() {
  // A completion that arrives while the banner is moving is dropped, not queued. The flag falls
  // only when the second tween ends, so it covers the way in, the wait and the way out: 0.5 + 0.5
  // + 0.5 = 1.5 s.
  if (bannerMoving_) return;
  bannerMoving_ = true;
  const float offset = TallScreen() ? kTallScreenOffset : 0.0f;
  engine::RectTransform* banner = challengeCompletedNotification;
  // An ordinary screen has offset 0, so the banner comes to rest at y 0 and leaves to 500. On a
  // tall screen it rests at -100 and leaves to 600. The exit is created in the entry's completion,
  // so the two never pull at the same position together.
  engine::UiTweens::AnchorPosY(*banner, -offset, kBannerTime)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([this, banner, offset] {
        engine::UiTweens::AnchorPosY(*banner, offset + kBannerTravel, kBannerTime)
            .SetEase(engine::Ease::OutQuint)
            .SetDelay(kBannerWait)
            .OnComplete([this] { bannerMoving_ = false; });
      });
}

bool DailyChallengesUIManager::BannerShowing() const {
  return bannerMoving_;
}

// While the menu is open the mark is hidden whatever the argument says. While it is closed, true
// shows the mark and false changes nothing, so an earlier notice stays until the menu is opened.
void DailyChallengesUIManager::ShowExclamationMark(bool show) {
  if (MenuOpen())
    exclamationMark->SetActive(false);
  else if (show)
    exclamationMark->SetActive(true);
}

bool DailyChallengesUIManager::ExclamationMarkShown() const {
  return exclamationMark->activeSelf();
}

void DailyChallengesUIManager::ShowSkipChallengeScreen(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= dailyChallengesUI.size()) return;
  // Kept in a member because the skip itself happens later, when the video's callback arrives.
  challengeToSkip = index;
  // Copied from the row's label, so the panel shows the same amount in the same format.
  skipRewardText->SetText(dailyChallengesUI[index]->rewardText->text());
  skipChallengePanel->SetActive(true);
}

void DailyChallengesUIManager::HideSkipChallengeScreen() {
  skipChallengePanel->SetActive(false);
}

bool DailyChallengesUIManager::SkipPanelOpen() const {
  return skipChallengePanel->activeInHierarchy();
}

// Nothing is skipped at this point. Only the first callback leads to SkipChallengeVideoWatched;
// until it runs, the challenge and the panel stay as they are.
void DailyChallengesUIManager::SkipChallenge() {
  if (AdManager::Instance == nullptr) return;
  // The video ends after this screen may have gone with its scene.
  std::weak_ptr<void> alive = LifeToken();
  AdManager::Instance->PlayRewarded(
      [this, alive] {
        if (!alive.expired()) SkipChallengeVideoWatched();
      },
      nullptr, AdManager::kChallengesLocation, AdManager::kSkip);
}

void DailyChallengesUIManager::SkipChallengeVideoWatched() {
  // The skip has to come before the refill, or the rows would be filled from the state before it.
  if (DailyChallengesManager::Instance) DailyChallengesManager::Instance->SkipChallenge(challengeToSkip);
  UpdateChallengesUI();
  skipChallengePanel->SetActive(false);
}

// Controls reach these methods through the two strings, which the compiler does not check against
// the method names. The claim of a single row is registered here too, beside the screen's own
// operations.
void DailyChallengesUIManager::RegisterActions() {
  auto& actions = engine::UiActions::Global();
  actions.Add<DailyChallengesUIManager>("DailyChallengesUIManager", "ClaimRewardForAllChallenges",
                                        &DailyChallengesUIManager::ClaimRewardForAllChallenges);
  actions.Add<DailyChallengesUIManager>("DailyChallengesUIManager", "ShowSkipChallengeScreen",
                                        &DailyChallengesUIManager::ShowSkipChallengeScreen);
  actions.Add<DailyChallengesUIManager>("DailyChallengesUIManager", "HideSkipChallengeScreen",
                                        &DailyChallengesUIManager::HideSkipChallengeScreen);
  actions.Add<DailyChallengesUIManager>("DailyChallengesUIManager", "SkipChallenge",
                                        &DailyChallengesUIManager::SkipChallenge);
  actions.Add<DailyChallengeUIElement>("DailyChallengeUIElement", "ClaimReward",
                                       &DailyChallengeUIElement::ClaimReward);
}

}  // namespace zamborra
