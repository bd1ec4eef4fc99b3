#include "services/AdManager.h"

#include <utility>

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/sdk/PublisherSdk.h>

namespace zamborra {

void AdManager::Awake() {
  SingletonBehaviour<AdManager>::Awake();
  if (IsDuplicate()) return;
  rewardedAvailable = false;  // a new game scene knows of no video until the SDK says so
}

void AdManager::Start() {
  if (IsDuplicate()) return;
  auto& sdk = engine::PublisherSdk::Of(engine());
  adAvailable_ = sdk.AdAvailable.Subscribe([this](engine::AdType type) { OnAdAvailable(type); });
  adNotAvailable_ = sdk.AdNotAvailable.Subscribe([this](engine::AdType type) { OnAdNotAvailable(type); });
  adFinished_ = sdk.AdFinished.Subscribe([this](const engine::AdResponse& r) { OnAdFinished(r); });
  adsInitialized_ = sdk.AdsInitialized.Subscribe([this] { OnAdsInitialized(); });
  // A scene made after advertising came up (a reload) would otherwise never ask for a video.
  if (sdk.AdsReady()) OnAdsInitialized();
}

void AdManager::OnDestroy() {
  adAvailable_.Reset();
  adNotAvailable_.Reset();
  adFinished_.Reset();
  adsInitialized_.Reset();
  if (!IsDuplicate()) rewardedAvailable = false;
  SingletonBehaviour<AdManager>::OnDestroy();
}

void AdManager::PlayRewarded(std::function<void()> success, std::function<void()> failure,
                             std::string_view location, std::string_view reason) {
  SuccesCallback = std::move(success);
  FailedCallback = std::move(failure);
  if (reason == kBonusCoins || reason == kRetry) lastRewarded = std::string(reason);
  engine::PublisherSdk::Of(engine()).PlayRewardedVideo(location, reason);
}

void AdManager::OnAdsInitialized() {
  engine::PublisherSdk::Of(engine()).RequestRewardedVideo();
}

void AdManager::OnAdAvailable(engine::AdType type) {
  if (type == engine::AdType::RewardedVideo) rewardedAvailable = true;
}

void AdManager::OnAdNotAvailable(engine::AdType type) {
  if (type == engine::AdType::RewardedVideo) rewardedAvailable = false;
}

void AdManager::OnAdFinished(const engine::AdResponse& response) {
  const bool rewardVideo = response.type == engine::AdResponse::kRewardVideo;
  if (SuccesCallback) {
    // Taken out first: a callback may start the next video, which must keep its own pair.
    auto success = std::move(SuccesCallback);
    auto failure = std::move(FailedCallback);
    SuccesCallback = nullptr;
    FailedCallback = nullptr;
    if (rewardVideo && response.reason == engine::AdResponse::kClose) {
      success();
    } else {
      // Anything short of a watched video is a failed one, also a video that ended without a close or a
      // dismiss: the caller stopped the game for it and must get it back.
      if (response.reason != engine::AdResponse::kDismiss)
        engine::Log::Infof(
            "Rewarded video ended without an answer (type \"{}\", reason \"{}\"); counted as failed",
            response.type, response.reason);
      if (failure) failure();
    }
  }
  if (rewardVideo) engine::PublisherSdk::Of(engine()).RequestRewardedVideo();
}

}  // namespace zamborra
