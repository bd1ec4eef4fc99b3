#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/sdk/SdkConsentDialog.h>
#include <engine/sdk/SdkVideoPlayer.h>
#include <engine/storage/PreferenceStore.h>

namespace engine {

namespace {
// Sums of 1/60 s steps land a hair off whole seconds.
constexpr double kEpsilon = 1e-6;
constexpr int kAcceptedAge = 18;
}  // namespace

PublisherSdk::PublisherSdk(Engine& engine)
    // Its own sequence, so fetch times never shift the game's random numbers.
    : engine_(engine),
      random_(engine.options().seed ^ 0x5D4B5EEDULL),
      autoConsent_(engine.options().headless) {
  engine_.AddSystem(this);
}

PublisherSdk::~PublisherSdk() {
  // The screens' objects belong to the scene; they go with it if it is still there.
  consent_.reset();
  video_.reset();
  engine_.RemoveSystem(this);
}

PublisherSdk& PublisherSdk::Of(Engine& engine) {
  return engine.Installed<PublisherSdk>();
}

bool PublisherSdk::Playing() const {
  return video_ != nullptr || failedPlay_;
}

bool PublisherSdk::ConsentStored() const {
  const auto& prefs = PreferenceStore::Of(engine_);
  return prefs.GetInt(kPrivacyKey, 0) == 1 && prefs.GetInt(kAgePassedKey, 0) == 1;
}

void PublisherSdk::StoreAcceptedConsent() {
  auto& prefs = PreferenceStore::Of(engine_);
  if (prefs.GetInt(kPrivacyKey, 0) != 1) prefs.SetInt(kPrivacyKey, 1);
  if (prefs.GetInt(kAgePassedKey, 0) != 1) {
    prefs.SetInt(kAgeKey, kAcceptedAge);
    prefs.SetInt(kAgePassedKey, 1);
  }
}

void PublisherSdk::RequestRewardedVideo(std::string_view location, std::string_view rewardType) {
  (void)location;
  (void)rewardType;
  if (!AdsReady()) {
    Log::Infof("publisher SDK: rewarded video requested before advertising was ready; ignored");
    return;
  }
  if (ready_) {
    startupResultHeld_ = false;
    AdAvailable.Raise(AdType::RewardedVideo);  // the one we hold is still good
    return;
  }
  if (!fetching_) StartFetch(clock_);
}

void PublisherSdk::PlayRewardedVideo(std::string_view location, std::string_view rewardType) {
  if (video_ || failedPlay_) {
    Log::Infof("publisher SDK: a video is already playing; play request ignored");
    return;
  }
  pendingLocation_ = std::string(location);
  pendingRewardType_ = std::string(rewardType);
  Scene* scene = engine_.scene();
  if (!ready_ || scene == nullptr) {
    // No video to show: say so in this frame's animate phase rather than leave the caller waiting, and
    // not inside the caller's own call.
    failedPlay_ = true;
    return;
  }
  ready_ = false;  // a video plays once
  video_ = std::make_unique<SdkVideoPlayer>(*scene, kVideoSeconds);
  AdStarted.Raise(AdType::RewardedVideo);
}

void PublisherSdk::SetFill(bool fill) {
  if (fill == fill_) return;
  fill_ = fill;
  if (!fill_ && ready_) {
    ready_ = false;
    AdNotAvailable.Raise(AdType::RewardedVideo);
  } else if (fill_ && lastFetchEmpty_ && !fetching_ && AdsReady()) {
    StartFetch(clock_);  // the networks retry a request that found nothing
  }
}

void PublisherSdk::StartFetch(double now) {
  fetching_ = true;
  startupResultHeld_ = false;  // this fetch's answer supersedes it
  fetchDoneAt_ = now + random_.Range(kFetchMinSeconds, kFetchMaxSeconds);
}

void PublisherSdk::FinishFetch() {
  fetching_ = false;
  lastFetchEmpty_ = !fill_;
  ready_ = fill_;
  if (!AdsReady()) {
    startupResultHeld_ = true;
    return;
  }
  AnnounceFetch();
}

void PublisherSdk::AnnounceFetch() {
  startupResultHeld_ = false;
  if (ready_)
    AdAvailable.Raise(AdType::RewardedVideo);
  else
    AdNotAvailable.Raise(AdType::RewardedVideo);
}

bool PublisherSdk::StepStartup(double now) {
  switch (state_) {
    case State::Consent: {
      if (!ConsentStored() && autoConsent_) StoreAcceptedConsent();
      if (!ConsentStored()) {
        Scene* scene = engine_.scene();
        if (scene == nullptr) return false;
        // Shown over whatever scene is there; made again if that scene went away under it.
        if (!consent_ || !consent_->Alive())
          consent_ = std::make_unique<SdkConsentDialog>(*scene, PreferenceStore::Of(engine_));
        if (!consent_->Done()) return false;
      }
      consent_.reset();
      state_ = State::Initializing;
      stateSince_ = clock_;
      StartFetch(clock_);
      return true;
    }
    case State::Initializing:
      if (now - stateSince_ + kEpsilon < kInitSeconds) return false;
      state_ = State::Initialized;
      stateSince_ = stateSince_ + kInitSeconds;
      InitializationCompleted.Raise();
      return true;
    case State::Initialized:
      if (now - stateSince_ + kEpsilon < kAdsInitSeconds) return false;
      state_ = State::AdsReady;
      AdsInitialized.Raise();
      if (startupResultHeld_) AnnounceFetch();  // unless a request in AdsInitialized answered it
      return true;
    case State::AdsReady:
      return false;
  }
  return false;
}

void PublisherSdk::TickVideo(float dt) {
  if (failedPlay_) {
    failedPlay_ = false;
    AdFinished.Raise(
        AdResponse{AdResponse::kRewardVideo, kNoVideoReason, pendingLocation_, pendingRewardType_});
    return;
  }
  if (!video_) return;
  if (!video_->Alive()) video_->Finish("");  // its scene went away: nobody answered
  video_->Tick(dt);
  if (!video_->Result()) {
    switch (answer_) {
      case Answer::Person:
        break;
      case Answer::Close:
        if (video_->Ended()) video_->Close();
        break;
      case Answer::Dismiss:
        if (video_->Elapsed() + kEpsilon >= kAutoDismissSeconds || video_->Ended())
          video_->Finish(AdResponse::kDismiss);
        break;
      case Answer::None:
        if (video_->Ended()) video_->Finish("");
        break;
    }
  }
  if (!video_->Result()) return;
  AdResponse response{AdResponse::kRewardVideo, *video_->Result(), pendingLocation_, pendingRewardType_};
  video_.reset();
  AdFinished.Raise(response);
}

void PublisherSdk::Animate(Engine& engine) {
  const float dt = engine.time().unscaledDeltaTime;
  const double now = clock_ + dt;
  while (StepStartup(now)) {
  }
  clock_ = now;
  if (fetching_ && clock_ + kEpsilon >= fetchDoneAt_) FinishFetch();
  TickVideo(dt);
}

}  // namespace engine
