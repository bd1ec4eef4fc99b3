#pragma once

#include <engine/core/Component.h>
#include <engine/core/Random.h>
#include <engine/core/Routines.h>

#include "progression/ChallengeData.h"

namespace engine {
class SceneObject;
class Slider;
class Text;
}  // namespace engine

namespace zamborra {

// One row of the challenges screen: the challenge's task and reward, its progress bar (or a plain
// label), and once done its "mission completed" panel with the claim control.
class DailyChallengeUIElement : public engine::Component {
 public:
  static constexpr float kBarDelay = 0.33f;
  static constexpr float kBarTime = 0.66f;
  static constexpr float kPopDelayMin = 0.15f;
  static constexpr float kPopDelayMax = 0.33f;
  static constexpr float kPopScale = 1.1f;
  static constexpr float kPopTime = 0.1f;
  static constexpr const char* kMissionCompleted = "MISSION COMPLETED";
  static constexpr const char* kRewardClaimed = "REWARD CLAIMED";

  // The manager's own record, not a copy; null until a set exists.
  ChallengeData* data = nullptr;
  ChallengeProgressType type = ChallengeProgressType::Single;
  engine::SceneObject* active = nullptr;
  engine::SceneObject* inactive = nullptr;
  engine::Text* rewardText = nullptr;
  engine::SceneObject* single = nullptr;
  engine::Text* singleDesc = nullptr;
  engine::SceneObject* progress = nullptr;
  engine::Text* progressDesc = nullptr;
  engine::Text* progressText = nullptr;
  engine::Slider* progressSlider = nullptr;
  engine::SceneObject* claimButton = nullptr;
  engine::Text* claimRewardText = nullptr;
  engine::SceneObject* skipButton = nullptr;
  engine::Text* inactiveDescr = nullptr;
  engine::Text* inactiveSubDescr = nullptr;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;

  void SetChallenge(ChallengeData* cData);
  void EnableInactive(bool instant);
  void ClaimReward();

 private:
  void AnimateBar(float to, bool count, bool completed);
  void ShowBarValue(float value);
  // Each row draws its own pop delay, from a stream of its own so the screen never changes the field.
  engine::Random delays_;
  engine::RoutineId pop_ = 0;
};

}  // namespace zamborra
