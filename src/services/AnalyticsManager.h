#pragma once

#include <string_view>

#include "base/SingletonBehaviour.h"
#include "progression/UpgradeType.h"
#include "services/ResourceType.h"

namespace zamborra {

// The one place where the game's happenings become analytics events: level progression, coins gained
// and spent, and what became of the daily challenges. It sends and forgets; queuing and sending are
// the analytics SDK's business.
class AnalyticsManager : public SingletonBehaviour<AnalyticsManager> {
 public:
  static constexpr const char* kLevel = "Level";
  static constexpr const char* kCoins = "Coins";
  static constexpr const char* kUpgrade = "Upgrade";
  static constexpr const char* kCollect = "Collect";
  static constexpr const char* kChallengeFail = "challenge:fail:";
  static constexpr const char* kChallengeSkipped = "challenge:skipped:";
  static constexpr const char* kChallengeCompleted = "challenge:completed:";

  // Starts the analytics SDK with the studio's game key from the game's settings.
  static void StartSdk(engine::Engine& engine);

  void LevelStarted();
  void LevelCompleted();
  void LevelFailed();
  void Upgrade(UpgradeType upgradeType, int cost);
  void CollectedCoins(ResourceType collect, int collectCoins);

  // The ending set of challenges, in slot order: each one that exists (slots may be empty, as pointers
  // or optionals) and is not completed is reported as failed. A challenge kind is reported by the
  // name its ChallengeTypeName gives.
  template <typename Challenges>
  void NewChallengesGenerated(const Challenges& challengesUncompleted) {
    for (const auto& challenge : challengesUncompleted) {
      if constexpr (requires { challenge->completed; }) {
        if (challenge && !challenge->completed) Design(kChallengeFail, ChallengeTypeName(challenge->type));
      } else {
        if (!challenge.completed) Design(kChallengeFail, ChallengeTypeName(challenge.type));
      }
    }
  }
  template <typename ChallengeType>
  void SkippedChallengeWithVideo(ChallengeType type) {
    Design(kChallengeSkipped, ChallengeTypeName(type));
  }
  template <typename ChallengeType>
  void ChallengeCompleted(ChallengeType type) {
    Design(kChallengeCompleted, ChallengeTypeName(type));
  }

 private:
  void Design(std::string_view prefix, std::string_view kind);
  int LevelIndex() const;
  int Score() const;
};

}  // namespace zamborra
