#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <engine/core/Event.h>
#include <engine/core/Extension.h>
#include <engine/core/Random.h>
#include <engine/core/System.h>
#include <engine/sdk/AdResponse.h>
#include <engine/sdk/AdType.h>

namespace engine {

class Engine;
class SdkConsentDialog;
class SdkVideoPlayer;

// Our publisher SDK: it starts itself when first reached, asks for consent on a first start, then
// serves rewarded videos. One per engine: PublisherSdk::Of(engine). Its events are raised on the main
// thread in the animate phase; its clocks and screens run on unscaled time, because the game stops
// time while a video plays.
//
// Start-up: on a first start (no "sdk_privacy_accepted" / "sdk_age_passed" in the preference store) it
// shows the privacy dialog and the age check over the current scene; once they are answered (at once on
// later starts) it takes kInitSeconds, raises InitializationCompleted, and kAdsInitSeconds later
// AdsInitialized, when requests are served. Like the real networks it fetches its first video while it
// starts: the result is announced (AdAvailable or AdNotAvailable) once advertising is ready, or when
// the fetch ends if that is later.
//
// Videos: RequestRewardedVideo fetches for kFetchMinSeconds..kFetchMaxSeconds, then raises AdAvailable
// or, without fill, AdNotAvailable (both with AdType::RewardedVideo). PlayRewardedVideo shows the video
// stand-in: AdStarted, a countdown of kVideoSeconds with a close control, AdFinished with reason "close"
// after the end or "dismiss" before it. A play without a ready video finishes in the same frame with
// reason "error" (and no AdStarted), so a caller is never left waiting.
class PublisherSdk final : public Extension, public System {
 public:
  // Who answers a played video.
  enum class Answer : std::uint8_t {
    Person,   // the player, through the close control
    Close,    // by itself at the end of the countdown
    Dismiss,  // by itself, kAutoDismissSeconds into the video
    None,     // the video ends with the countdown without a close or dismiss (reason "")
  };
  enum class State : std::uint8_t { Consent, Initializing, Initialized, AdsReady };

  static constexpr float kInitSeconds = 1.0f;
  static constexpr float kAdsInitSeconds = 0.25f;
  static constexpr float kFetchMinSeconds = 1.0f;
  static constexpr float kFetchMaxSeconds = 2.0f;
  static constexpr float kVideoSeconds = 5.0f;
  static constexpr float kAutoDismissSeconds = 1.0f;
  static constexpr const char* kNoVideoReason = "error";

  // Preference keys of the SDK's own.
  static constexpr const char* kPrivacyKey = "sdk_privacy_accepted";
  static constexpr const char* kAgePassedKey = "sdk_age_passed";
  static constexpr const char* kAgeKey = "sdk_age";
  // 0 once the player declined recording what they play; absent or 1 after they accepted.
  static constexpr const char* kAnalyticsKey = "sdk_analytics_allowed";

  explicit PublisherSdk(Engine& engine);
  ~PublisherSdk() override;
  PublisherSdk(const PublisherSdk&) = delete;
  PublisherSdk& operator=(const PublisherSdk&) = delete;

  static PublisherSdk& Of(Engine& engine);

  Event<> InitializationCompleted;
  Event<> AdsInitialized;
  Event<AdType> AdAvailable;
  Event<AdType> AdNotAvailable;
  Event<AdType> AdStarted;
  Event<const AdResponse&> AdFinished;

  // Location and reward type are passed through; the stand-in shows them and hands them back.
  void RequestRewardedVideo(std::string_view location = "", std::string_view rewardType = "");
  void PlayRewardedVideo(std::string_view location, std::string_view rewardType);

  // Whether the ad networks have a video for us. Turning fill on retries a fetch that found none;
  // turning it off drops a ready video (AdNotAvailable).
  void SetFill(bool fill);
  bool Fill() const { return fill_; }
  void SetAnswer(Answer answer) { answer_ = answer; }
  Answer GetAnswer() const { return answer_; }
  // Answers the first-start dialogs as accepted without showing them: on by default in headless engines
  // (nobody is there to answer), and set by replays.
  void SetAutoConsent(bool on) { autoConsent_ = on; }

  State GetState() const { return state_; }
  bool IsInitialized() const { return state_ == State::Initialized || state_ == State::AdsReady; }
  bool AdsReady() const { return state_ == State::AdsReady; }
  bool RewardedReady() const { return ready_; }
  bool Fetching() const { return fetching_; }
  // From a play until its AdFinished.
  bool Playing() const;
  // The dialog or video on screen now, if any (tests and replays press their controls).
  SdkConsentDialog* ConsentDialog() const { return consent_.get(); }
  SdkVideoPlayer* VideoPlayer() const { return video_.get(); }

  int Order() const override { return 50; }  // before the tweens, so its screens appear in the same frame
  void Animate(Engine&) override;

 private:
  bool ConsentStored() const;
  void StoreAcceptedConsent();
  // One step of start-up; true when the state moved on (so the next step may follow in this frame).
  bool StepStartup(double now);
  void StartFetch(double now);
  void FinishFetch();
  void AnnounceFetch();
  void TickVideo(float dt);

  Engine& engine_;
  Random random_;
  State state_ = State::Consent;
  double clock_ = 0.0;  // unscaled seconds since the SDK started
  double stateSince_ = 0.0;
  double fetchDoneAt_ = 0.0;
  bool fill_ = true;
  bool fetching_ = false;
  bool ready_ = false;
  bool lastFetchEmpty_ = false;
  bool autoConsent_ = false;
  bool failedPlay_ = false;         // a play without a video, answered in the next animate phase
  bool startupResultHeld_ = false;  // the start-up fetch ended before advertising was ready
  Answer answer_ = Answer::Person;
  std::string pendingLocation_;
  std::string pendingRewardType_;
  std::unique_ptr<SdkConsentDialog> consent_;
  std::unique_ptr<SdkVideoPlayer> video_;
};

}  // namespace engine
