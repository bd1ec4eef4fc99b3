#pragma once

#include <array>
#include <optional>
#include <string>

#include <engine/core/Component.h>
#include <engine/core/DateTime.h>
#include <engine/core/Event.h>
#include <engine/core/Random.h>
#include <engine/core/TimeSpan.h>

#include "base/SingletonBehaviour.h"
#include "progression/ChallengeData.h"

namespace zamborra {

// The three daily challenges: a new set every 24 hours of wall-clock time, judged against the play
// statistics, paid out when claimed, with a bonus for finishing all three and a skip for a video.
class DailyChallengesManager : public SingletonBehaviour<DailyChallengesManager> {
 public:
  // After the statistics tracker, before the challenges screen that reads the bonus at its start.
  static constexpr int kExecutionOrder = -10;
  static constexpr int kSlots = 3;

  int rewardForCompleteAll = 0;
  bool rewardForCompleteAllClaimed = false;
  // Empty only until a set exists.
  std::array<std::optional<ChallengeData>, kSlots> currentChallenges;
  std::string savePrefix;
  engine::TimeSpan timeUntilNewChallenges = kPeriod;
  engine::DateTime startTime{0, engine::DateTime::Kind::Utc};
  engine::TimeSpan currentTime{};
  bool countDown = false;

  static constexpr engine::TimeSpan kPeriod{engine::TimeSpan::kTicksPerDay};

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void GenerateChallenges();
  void CheckAllChallenges();
  bool CheckChallengeStatus(ChallengeData& c);
  // Pays the reward of the completed, unclaimed challenge named like `data`; a second claim pays nothing.
  void ClaimChallenge(const ChallengeData& data);
  // Pays the bonus once all three are completed; false (and nothing paid) otherwise or when paid already.
  bool ClaimRewardForAllChallenges();
  // Counts an unfinished challenge as completed (after a watched video); its reward is still claimed.
  void SkipChallenge(int index);
  int GetReward(int random) const;
  int SetRewardForAllChallenges() const;
  // Time left in the set, "hh:mm:ss", never above 24:00:00 nor below 00:00:00.
  std::string GetCountDown() const;
  void LoadChallenges();
  // The slots reach the store at the end of the frame (and at pause, quit and teardown); a slot whose
  // record did not change is not written again.
  void SaveChallenges();

  int CompletedCount() const;

 private:
  void ReadTimes();
  void StoreTimes();
  void Tick();
  void FillChallenge(ChallengeData& c, ChallengeType type);
  void SeedDraws();
  void WriteChallenges();

  engine::Subscription updatedStats_;
  std::array<std::string, kSlots> keys_;
  // What each slot's key holds, so that a check that changed nothing writes nothing.
  std::array<std::optional<ChallengeData>, kSlots> stored_;
  std::string text_;
  bool unsaved_ = false;
  // The start time was read from the store or made for a new set: only then is it stored.
  bool timesKnown_ = false;
  // The challenge draws have their own stream, so a new set never changes how the field plays.
  engine::Random draws_;
};

}  // namespace zamborra
