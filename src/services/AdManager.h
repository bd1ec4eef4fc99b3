#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <engine/core/Event.h>
#include <engine/sdk/AdResponse.h>
#include <engine/sdk/AdType.h>

#include "base/SingletonBehaviour.h"

namespace zamborra {

// The advertising front of the game scene: keeps track of whether a rewarded video is ready, plays one
// for a screen and calls that screen back. At most one video is pending; a new PlayRewarded replaces
// both callbacks.
//
// Location and reason texts the screens pass: "Gameover" with "Retry" (continue a lost level) or
// "Bonus_Coins" (doubled level or offline coins); "Challages" with "Skip" (skip a daily challenge).
class AdManager : public SingletonBehaviour<AdManager> {
 public:
  static constexpr const char* kRetry = "Retry";
  static constexpr const char* kBonusCoins = "Bonus_Coins";
  static constexpr const char* kSkip = "Skip";
  static constexpr const char* kGameoverLocation = "Gameover";
  static constexpr const char* kChallengesLocation = "Challages";

  // The SDK has said a rewarded video is ready. Only its availability events change it.
  static inline bool rewardedAvailable = false;

  // The reason of the last level-end video started ("Retry" or "Bonus_Coins"); other reasons leave it.
  std::string lastRewarded;
  std::function<void()> SuccesCallback;
  std::function<void()> FailedCallback;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // `failure` may be empty. The outcome arrives later through one of the callbacks.
  void PlayRewarded(std::function<void()> success, std::function<void()> failure, std::string_view location,
                    std::string_view reason);

  // Handlers of the SDK's events.
  void OnAdsInitialized();
  void OnAdAvailable(engine::AdType type);
  void OnAdNotAvailable(engine::AdType type);
  void OnAdFinished(const engine::AdResponse& response);

  // Whether a video was played and has not finished yet.
  bool VideoPending() const { return static_cast<bool>(SuccesCallback); }

 private:
  engine::Subscription adsInitialized_;
  engine::Subscription adAvailable_;
  engine::Subscription adNotAvailable_;
  engine::Subscription adFinished_;
};

}  // namespace zamborra
