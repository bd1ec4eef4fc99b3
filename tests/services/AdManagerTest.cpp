/*
 * Checks how a request for a rewarded video ends, in success, in failure or in no callback, and
 * how availability follows the SDK. The fixture loads a scene with one ad manager, waits until a
 * first video could have been fetched, and notes callbacks as strings such as "success:Retry".
 * Most tests choose the SDK's answer, play, step past the video's length and compare the notes;
 * others hand a finished response straight to the manager to reach outcomes that do not depend on
 * a played video.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/sdk/PublisherSdk.h>

#include "services/AdManager.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {
namespace {

using engine::PublisherSdk;

// The advertising front in a scene of its own, on the real SDK stand-in, advertising up and a video
// fetched unless the fill is off.
struct AdFixture {
  explicit AdFixture(bool fill = true) {
    // Set before the scene loads, so the first fetch already runs with or without fill as the test
    // asked.
    sdk().SetFill(fill);
    t.LoadJson(R"({"objects": [{"name": "AdManager", "components": [{"type": "AdManager"}]}]})");
    // The sum of the SDK start, the advertising start and the longest fetch, which follow one
    // another, with 0.1 s to spare.
    t.Seconds(PublisherSdk::kInitSeconds + PublisherSdk::kAdsInitSeconds + PublisherSdk::kFetchMaxSeconds +
              0.1);
  }
  PublisherSdk& sdk() { return PublisherSdk::Of(t.engine()); }
  AdManager& ads() { return *AdManager::Instance; }
  // Plays a video with callbacks that note what ran.
  void Play(const char* location, const char* reason, bool withFailure = true) {
    // The callbacks run after this function has returned, so they capture their own copy of the
    // text. With withFailure false an empty function is passed, which the manager must not call.
    const std::string tag = reason;
    ads().PlayRewarded([this, tag] { calls.push_back("success:" + tag); },
                       withFailure ? std::function<void()>([this, tag] { calls.push_back("failure:" + tag); })
                                   : std::function<void()>(),
                       location, reason);
  }
  void AnswerBy(PublisherSdk::Answer answer) { sdk().SetAnswer(answer); }
  void UntilVideoOver() { t.Seconds(PublisherSdk::kVideoSeconds + 0.1); }

  GameTestScene t;
  std::vector<std::string> calls;
};

TEST(AdManagerTest, AVideoIsAvailableOnlyWithFill) {
  AdFixture filled(true);
  EXPECT_TRUE(AdManager::rewardedAvailable);
  // No time is stepped before the next check, so the flag has to change within this call.
  filled.sdk().SetFill(false);
  EXPECT_FALSE(AdManager::rewardedAvailable) << "follows the SDK's availability events";

  AdFixture empty(false);
  EXPECT_FALSE(AdManager::rewardedAvailable);
}

TEST(AdManagerTest, AnsweredVideoCallsBackOnceByOutcome) {
  const struct {
    PublisherSdk::Answer answer;
    std::vector<std::string> calls;
  } cases[] = {
      {PublisherSdk::Answer::Close, {"success:Retry"}},
      {PublisherSdk::Answer::Dismiss, {"failure:Retry"}},
      // A video that ends without a close or a dismiss: the caller stopped the game for it and must hear
      // back.
      {PublisherSdk::Answer::None, {"failure:Retry"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calls.front());
    AdFixture f;
    f.AnswerBy(c.answer);
    // Game time stands still from here on, yet the video must still end and its callback must
    // still arrive.
    f.t.engine().SetTimeScale(0.0f);  // as the continue offer does while its video plays
    f.Play("Gameover", "Retry");
    EXPECT_TRUE(f.ads().VideoPending());
    f.UntilVideoOver();
    EXPECT_EQ(f.calls, c.calls);
    EXPECT_FALSE(f.ads().VideoPending());
    // A second full video length is waited out, so a late repeat of the callback would be noticed.
    f.UntilVideoOver();
    EXPECT_EQ(f.calls, c.calls) << "called back exactly once";
  }
}

TEST(AdManagerTest, AFinishedVideoAsksForTheNextEvenWithNothingPending) {
  AdFixture f;
  f.AnswerBy(PublisherSdk::Answer::Close);
  f.Play("Gameover", "Bonus_Coins");
  f.UntilVideoOver();
  ASSERT_EQ(f.calls, (std::vector<std::string>{"success:Bonus_Coins"}));
  EXPECT_TRUE(f.sdk().Fetching()) << "the next video is requested at once";
  f.t.Seconds(PublisherSdk::kFetchMaxSeconds);
  EXPECT_TRUE(f.sdk().RewardedReady());

  // A stray finish with no video pending runs nothing but still asks for a video.
  f.sdk().SetFill(false);
  // Handed over directly with no video playing: the count stays at the one call from the video
  // before.
  f.ads().OnAdFinished({"rewardVideo", "close", "", ""});
  EXPECT_EQ(f.calls.size(), 1u);
  EXPECT_TRUE(f.sdk().Fetching());
}

TEST(AdManagerTest, OnlyTheLastCallerOfTwoIsCalledBack) {
  AdFixture f;
  f.AnswerBy(PublisherSdk::Answer::Close);
  f.Play("Gameover", "Retry");
  // Replaces the callbacks of the request still pending, so "Retry" hears neither success nor
  // failure.
  f.Play("Gameover", "Bonus_Coins");
  f.UntilVideoOver();
  EXPECT_EQ(f.calls, (std::vector<std::string>{"success:Bonus_Coins"}));
}

TEST(AdManagerTest, LastRewardedKeepsTheLastLevelEndReason) {
  AdFixture f;
  EXPECT_EQ(f.ads().lastRewarded, "");
  f.AnswerBy(PublisherSdk::Answer::Dismiss);
  f.Play("Gameover", "Retry");
  EXPECT_EQ(f.ads().lastRewarded, "Retry");
  f.UntilVideoOver();
  f.Play("Challages", "Skip", false);
  // The reason changes as soon as a video is requested, whatever its outcome, but a request from
  // this other location leaves it alone: "Retry" stays through "Skip" and gives way to
  // "Bonus_Coins" at the next "Gameover".
  EXPECT_EQ(f.ads().lastRewarded, "Retry");
  f.UntilVideoOver();
  EXPECT_TRUE(f.calls.size() == 1u) << "a dismissed skip has no failure callback to run";
  f.t.Seconds(PublisherSdk::kFetchMaxSeconds);
  f.Play("Gameover", "Bonus_Coins");
  EXPECT_EQ(f.ads().lastRewarded, "Bonus_Coins");
}

// Success needs both the rewarded type and the "close" reason. An interstitial that closes has the
// right reason but the wrong type, so it counts as failed.
TEST(AdManagerTest, ResponsesOtherThanAWatchedRewardedVideoCountAsFailed) {
  const struct {
    engine::AdResponse response;
    const char* call;
  } cases[] = {
      {{"rewardVideo", "close", "", ""}, "success:Retry"},
      {{"rewardVideo", "dismiss", "", ""}, "failure:Retry"},
      {{"rewardVideo", "error", "", ""}, "failure:Retry"},
      {{"interstitial", "close", "", ""}, "failure:Retry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.response.type + "/" + c.response.reason);
    AdFixture f;
    f.ads().PlayRewarded([&f] { f.calls.push_back("success:Retry"); },
                         [&f] { f.calls.push_back("failure:Retry"); }, "Gameover", "Retry");
    f.ads().OnAdFinished(c.response);
    EXPECT_EQ(f.calls, (std::vector<std::string>{c.call}));
  }
}

TEST(AdManagerTest, PlayingWithNoVideoReadyFailsInTheSameFrame) {
  AdFixture f(false);
  f.Play("Gameover", "Retry");
  // Nothing is called back from inside the request; the failure comes while the next frame is
  // stepped, when the caller has finished its own work.
  EXPECT_TRUE(f.calls.empty());
  f.t.Frames(1);
  EXPECT_EQ(f.calls, (std::vector<std::string>{"failure:Retry"}));
}

TEST(AdManagerTest, ANewSceneStartsWithoutAVideoAndAsksForOne) {
  AdFixture f;
  ASSERT_TRUE(AdManager::rewardedAvailable);
  // An empty scene takes the place of the one with the old manager, while the engine and its SDK
  // carry on.
  f.t.engine().SetScene(std::make_unique<engine::Scene>(f.t.engine(), "Between", -1));
  f.t.LoadJson(R"({"objects": [{"name": "AdManager", "components": [{"type": "AdManager"}]}]})");
  // The flag is static and was true a moment ago, so the new manager must have cleared it while
  // loading. One frame later it is true again, far too soon for a new fetch to be needed.
  EXPECT_FALSE(AdManager::rewardedAvailable);
  f.t.Frames(1);
  EXPECT_TRUE(AdManager::rewardedAvailable) << "the SDK still holds the video fetched before";
}

}  // namespace
}  // namespace zamborra::testing
