#pragma once

#include <vector>

#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/tween/Sequence.h>

#include "base/SingletonBehaviour.h"
#include "ui/DrawerMenu.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace zamborra {

class DailyChallengeUIElement;

// The challenges screen in the drawer's third tab: three rows, the completed counter and the claim-all
// control, the countdown, the skip panel, the completion banner (also while the screen is closed) and
// the pulsing mark on the tab. It shows and forwards; DailyChallengesManager owns the challenges.
class DailyChallengesUIManager : public SingletonBehaviour<DailyChallengesUIManager>, public DrawerMenu {
 public:
  // After the challenge manager, whose start computes the bonus this screen shows.
  static constexpr int kExecutionOrder = 0;

  static constexpr float kPulseScale = 1.33f;
  static constexpr float kPulseTime = 0.33f;
  static constexpr float kPulseDelay = 0.25f;
  static constexpr float kBannerTime = 0.5f;
  static constexpr float kBannerWait = 0.5f;
  static constexpr float kBannerTravel = 500.0f;
  static constexpr float kTallScreenOffset = 100.0f;

  engine::SceneObject* challengesContainer = nullptr;
  engine::RectTransform* challengeCompletedNotification = nullptr;
  engine::SceneObject* exclamationMark = nullptr;
  engine::SceneObject* claimRewardAllActive = nullptr;
  engine::SceneObject* claimRewardAllInactive = nullptr;
  engine::Text* challengesCompletedText = nullptr;
  std::vector<engine::Text*> rewardAllText;
  engine::SceneObject* rewardClaimedText = nullptr;
  std::vector<DailyChallengeUIElement*> dailyChallengesUI;
  engine::Text* countDownText = nullptr;
  engine::SceneObject* skipChallengePanel = nullptr;
  engine::Text* skipRewardText = nullptr;
  int challengeToSkip = 0;
  // Where the screen sits on tall screens with a notch (a value of the layout).
  engine::Vector2 notchAnchoredPosition{0.0f, 385.0f};

  void Deserialize(const engine::Fields& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The drawer's third tab opened or went.
  void ShowMenu() override { ShowChallengesMenu(true); }
  void HideMenu() override { HideChallengesMenu(); }

  void ShowChallengesMenu(bool menuOpened);
  void HideChallengesMenu();
  void UpdateChallengesUI();
  void UpdateChallengesCompleted(int count);
  void ShowChallengeCompleted();
  void ShowExclamationMark(bool show);
  void SetRewardAllText();
  void ClaimRewardForAllChallenges();
  void ShowSkipChallengeScreen(int index);
  void HideSkipChallengeScreen();
  void SkipChallenge();
  void SkipChallengeVideoWatched();

  bool MenuOpen() const;
  bool BannerShowing() const;
  bool SkipPanelOpen() const;
  bool ExclamationMarkShown() const;

  // Registers the operations the screen's controls call.
  static void RegisterActions();

 private:
  engine::Sequence pulse_;
  bool bannerMoving_ = false;
};

}  // namespace zamborra
