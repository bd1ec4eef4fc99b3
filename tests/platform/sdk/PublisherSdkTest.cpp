/*
 * Drives the publisher SDK as a player and a game would: consent and age questions, start-up,
 * fetching a rewarded video, playing it and reporting how it ended. SdkFixture owns a headless
 * engine, subscribes to the SDK's events and notes them as strings in order, so most tests advance
 * time and compare the list. The stages build on each other: the answers must be stored before the
 * SDK starts, advertising must be ready before a request counts, and a video must be fetched
 * before it can play. Time moves only when a test advances the engine, so waits are exact to the
 * frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/input/Keyboard.h>
#include <engine/input/Pointer.h>
#include <engine/render/Screen.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/sdk/SdkConsentDialog.h>
#include <engine/sdk/SdkVideoPlayer.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/ui/Button.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>

#include "support/ZamborraBinary.h"

namespace engine {
namespace {

// A headless engine with an empty scene and the SDK, recording its events in order.
struct SdkFixture {
  // With consentStored the questions count as answered. Without it, a test still has to switch
  // auto consent off before the first frame if it wants the dialog, because a headless engine
  // accepts by itself.
  explicit SdkFixture(bool consentStored = true) {
    engine.SetScene(std::make_unique<Scene>(engine, "Test", 0));
    if (consentStored) {
      prefs().SetInt(PublisherSdk::kPrivacyKey, 1);
      prefs().SetInt(PublisherSdk::kAgePassedKey, 1);
    }
    Listen();
  }
  // The handlers capture this, so a fixture must stay where it was built and not be copied or
  // moved.
  void Listen() {
    auto& s = sdk();
    subs.push_back(s.InitializationCompleted.Subscribe([this] { Note("initialized"); }));
    subs.push_back(s.AdsInitialized.Subscribe([this] { Note("ads"); }));
    // An ad type other than rewarded video is noted as "?", which makes the exact list comparisons
    // fail.
    subs.push_back(
        s.AdAvailable.Subscribe([this](AdType t) { Note(t == AdType::RewardedVideo ? "available" : "?"); }));
    subs.push_back(s.AdNotAvailable.Subscribe(
        [this](AdType t) { Note(t == AdType::RewardedVideo ? "unavailable" : "?"); }));
    subs.push_back(s.AdStarted.Subscribe([this](AdType) { Note("started"); }));
    subs.push_back(s.AdFinished.Subscribe([this](const AdResponse& r) {
      // The reason is part of the text, so an ending without a reason reads "finished:" and
      // differs from "finished:close".
      Note("finished:" + r.reason);
      last = r;
    }));
  }
  void Note(std::string what) { events.push_back(std::move(what)); }
  PublisherSdk& sdk() { return PublisherSdk::Of(engine); }
  PreferenceStore& prefs() { return PreferenceStore::Of(engine); }
  void Seconds(double s) { engine.AdvanceSeconds(s); }
  // Starts the SDK and waits until it serves requests.
  void UntilAdsReady() {
    sdk();
    Seconds(PublisherSdk::kInitSeconds + PublisherSdk::kAdsInitSeconds);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(sdk().AdsReady());
  }
  void UntilVideoReady() {
    UntilAdsReady();
    sdk().RequestRewardedVideo();
    // Waits for the longest possible fetch, since the video may come at any time between the
    // minimum and this.
    Seconds(PublisherSdk::kFetchMaxSeconds);
    ASSERT_TRUE(sdk().RewardedReady());
    // Drops the start-up events, so that a test sees only what it causes itself.
    events.clear();
  }
  bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
  SceneObject* Find(const char* path) { return engine.scene()->Find(path); }
  // A real press and release at the centre of an element, through the UI ray cast.
  void Press(const char* path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    auto* rt = o->GetComponent<RectTransform>();
    // Worked out once and used for press and release alike, so that both hit the same point even
    // if the press changes the layout. The element needs a RectTransform.
    const Vector2 at = rt->LocalToScreen(rt->rect().center());
    Pointer::Of(engine).ScreenDown(at);
    // Press and release each get a frame of their own, so a Press costs two frames of video or
    // dialog time.
    engine.Advance(1);
    Pointer::Of(engine).ScreenUp(at);
    engine.Advance(1);
  }

  // Declared first and so destroyed last, after the subscriptions to events that live in it.
  Engine engine{EngineOptions{.headless = true}};
  std::vector<Subscription> subs;
  std::vector<std::string> events;
  AdResponse last;
};

TEST(PublisherSdkTest, StartsInASecondThenServesAdsAQuarterSecondLater) {
  SdkFixture f;
  f.sdk();
  // At 60 frames a second, 59 frames stop just short of the full second.
  f.engine.Advance(59);
  EXPECT_FALSE(f.Has("initialized"));
  f.engine.Advance(1);  // 1.0 s
  EXPECT_EQ(f.events, (std::vector<std::string>{"initialized"}));
  EXPECT_FALSE(f.sdk().AdsReady());
  f.engine.Advance(15);  // 1.25 s
  // The first video may be announced in the same frame as "ads", so only the first two events are
  // compared here.
  ASSERT_GE(f.events.size(), 2u);
  EXPECT_EQ((std::vector<std::string>{f.events[0], f.events[1]}),
            (std::vector<std::string>{"initialized", "ads"}));
  f.Seconds(10);
  EXPECT_EQ(f.events, (std::vector<std::string>{"initialized", "ads", "available"}))
      << "each start-up event is raised once";
}

TEST(PublisherSdkTest, StartsOnRealTimeWhileTheGameIsStopped) {
  SdkFixture f;
  // Time scale 0 stops game time only; the helper must still reach readiness in its usual wait.
  f.engine.SetTimeScale(0.0f);
  f.UntilAdsReady();
}

TEST(PublisherSdkTest, FirstStartAsksForConsentAndAgeBeforeStartingAndStoresTheAnswers) {
  SdkFixture f(false);
  f.sdk().SetAutoConsent(false);
  // Well past the normal start-up time, so only the open question can be holding the SDK back.
  f.Seconds(5);
  EXPECT_FALSE(f.Has("initialized")) << "no start until the player answered";
  ASSERT_NE(f.sdk().ConsentDialog(), nullptr);
  ASSERT_NE(f.Find("SdkConsent/Privacy/Accept"), nullptr);
  EXPECT_FALSE(f.Find("SdkConsent/Age")->activeSelf());

  f.Press("SdkConsent/Privacy/Accept");
  EXPECT_EQ(f.prefs().GetInt(PublisherSdk::kPrivacyKey), 1);
  // The two answers are stored one by one; leaving now would keep the first and leave the second
  // open.
  EXPECT_FALSE(f.prefs().HasKey(PublisherSdk::kAgePassedKey));
  ASSERT_TRUE(f.Find("SdkConsent/Age")->activeInHierarchy());

  // Two up and one down end at the start age plus one, so both buttons have to work.
  f.Press("SdkConsent/Age/Plus");
  f.Press("SdkConsent/Age/Plus");
  f.Press("SdkConsent/Age/Minus");
  const int age = SdkConsentDialog::kStartAge + 1;
  EXPECT_EQ(f.Find("SdkConsent/Age/Value")->GetComponent<Text>()->text(), std::to_string(age));
  f.Press("SdkConsent/Age/Confirm");
  EXPECT_EQ(f.prefs().GetInt(PublisherSdk::kAgePassedKey), 1);
  EXPECT_EQ(f.prefs().GetInt(PublisherSdk::kAgeKey), age);
  EXPECT_EQ(f.sdk().ConsentDialog(), nullptr);
  f.engine.Advance(1);  // its objects go at the end of the frame they were destroyed in
  EXPECT_EQ(f.Find("SdkConsent"), nullptr);
  // The five seconds spent waiting in the dialog do not count; start-up runs its full time from
  // the last answer.
  EXPECT_FALSE(f.Has("initialized"));
  f.Seconds(PublisherSdk::kInitSeconds);
  EXPECT_TRUE(f.Has("initialized"));
}

// Declining the recording of play is an answer too: the game goes on to the age check and starts, and
// the answer is kept. Escape gives it from the keyboard.
TEST(PublisherSdkTest, DecliningToRecordPlayStillStartsTheGame) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "tap");
    SdkFixture f(false);
    f.sdk().SetAutoConsent(false);
    f.Seconds(1);
    if (byKey) {
      Keyboard::Of(f.engine).Press(Key::Escape);
      // Pressed and released before any frame runs, so the dialog has to notice a tap that is
      // shorter than a frame.
      Keyboard::Of(f.engine).Release(Key::Escape);
      f.engine.Advance(2);
    } else {
      f.Press("SdkConsent/Privacy/Decline");
    }
    // This key says that the question was answered, not how; the refusal itself is stored as 0
    // under the analytics key.
    EXPECT_EQ(f.prefs().GetInt(PublisherSdk::kPrivacyKey), 1);
    // The fallback of 1 makes a missing key fail here, so the refusal must really have been
    // stored.
    EXPECT_EQ(f.prefs().GetInt(PublisherSdk::kAnalyticsKey, 1), 0);
    ASSERT_TRUE(f.Find("SdkConsent/Age")->activeInHierarchy());
    f.Press("SdkConsent/Age/Confirm");
    f.Seconds(PublisherSdk::kInitSeconds + 1);
    EXPECT_TRUE(f.Has("initialized"));
  }
}

TEST(PublisherSdkTest, TheKeyboardAnswersTheFirstStartQuestions) {
  SdkFixture f(false);
  f.sdk().SetAutoConsent(false);
  f.Seconds(1);
  auto& keys = Keyboard::Of(f.engine);
  auto tap = [&](Key key) {
    keys.Press(key);
    keys.Release(key);
    // The frames between taps let each key act before the next one, so the second Enter meets the
    // age step and not the privacy step.
    f.engine.Advance(2);
  };
  tap(Key::Enter);
  EXPECT_EQ(f.prefs().GetInt(PublisherSdk::kPrivacyKey), 1);
  tap(Key::Right);
  tap(Key::Right);
  tap(Key::Left);
  tap(Key::Enter);
  EXPECT_EQ(f.prefs().GetInt(PublisherSdk::kAgeKey), SdkConsentDialog::kStartAge + 1);
  EXPECT_EQ(f.sdk().ConsentDialog(), nullptr);
}

TEST(PublisherSdkTest, AgeStaysWithinItsRange) {
  SdkFixture f(false);
  // Only the first answer is stored, so the dialog opens directly on the age step.
  f.prefs().SetInt(PublisherSdk::kPrivacyKey, 1);
  f.sdk().SetAutoConsent(false);
  f.engine.Advance(1);
  SdkConsentDialog* dialog = f.sdk().ConsentDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->step(), SdkConsentDialog::Step::Age) << "privacy was already accepted";
  // More steps than the range is wide, in both directions, so the age has to stop at each end and
  // not wrap or run on.
  for (int i = 0; i < 200; ++i) dialog->ChangeAge(-1);
  EXPECT_EQ(dialog->age(), SdkConsentDialog::kMinAge);
  for (int i = 0; i < 200; ++i) dialog->ChangeAge(1);
  EXPECT_EQ(dialog->age(), SdkConsentDialog::kMaxAge);
}

TEST(PublisherSdkTest, ConsentAnswersOutliveTheRunAndAreNotAskedAgain) {
  zamborra::testing::TempDir dir;
  {
    SdkFixture first(false);
    // Opened before the first frame, in which the SDK decides whether to ask.
    first.prefs().Open(dir / "store.sqlite");
    first.sdk().SetAutoConsent(false);
    first.engine.Advance(1);
    ASSERT_NE(first.sdk().ConsentDialog(), nullptr);
    first.sdk().ConsentDialog()->Accept();
    first.sdk().ConsentDialog()->Confirm();
    first.Seconds(2);
    ASSERT_TRUE(first.Has("initialized"));
  }
  // The block above has ended the first run, so the second one gets the answers from the file
  // alone.
  SdkFixture second(false);
  second.prefs().Open(dir / "store.sqlite");
  second.sdk().SetAutoConsent(false);
  second.engine.Advance(1);
  EXPECT_EQ(second.sdk().ConsentDialog(), nullptr);
  EXPECT_EQ(second.Find("SdkConsent"), nullptr);
  second.Seconds(PublisherSdk::kInitSeconds);
  EXPECT_TRUE(second.Has("initialized"));
}

TEST(PublisherSdkTest, AutoConsentStoresTheAnswersAsAcceptedWithoutADialog) {
  SdkFixture f(false);  // headless: auto consent is on
  f.engine.Advance(1);
  EXPECT_EQ(f.Find("SdkConsent"), nullptr);
  EXPECT_EQ(f.prefs().GetInt(PublisherSdk::kPrivacyKey), 1);
  EXPECT_EQ(f.prefs().GetInt(PublisherSdk::kAgePassedKey), 1);
  EXPECT_TRUE(f.prefs().HasKey(PublisherSdk::kAgeKey));
  f.Seconds(PublisherSdk::kInitSeconds);
  EXPECT_TRUE(f.Has("initialized"));
}

TEST(PublisherSdkTest, ARequestedVideoArrivesAfterTheFetchByFill) {
  for (bool fill : {true, false}) {
    SCOPED_TRACE(fill ? "fill" : "no fill");
    SdkFixture f;
    // Set before start-up, because the fetch made during start-up already depends on it.
    f.sdk().SetFill(fill);
    f.UntilAdsReady();
    f.Seconds(PublisherSdk::kFetchMaxSeconds);  // the start-up fetch is over
    if (fill) {                                 // its video is used up
      // Lets the video end by itself and be used up, so that the request below needs a new fetch.
      f.sdk().SetAnswer(PublisherSdk::Answer::Dismiss);
      f.sdk().PlayRewardedVideo("", "");
      f.Seconds(PublisherSdk::kAutoDismissSeconds + 0.1);
      ASSERT_FALSE(f.sdk().RewardedReady());
    }
    f.events.clear();
    f.sdk().RequestRewardedVideo();
    f.Seconds(PublisherSdk::kFetchMinSeconds - 0.05);
    EXPECT_TRUE(f.events.empty()) << "a fetch takes at least a second";
    // Together with the wait above this comes to exactly kFetchMaxSeconds.
    f.Seconds(PublisherSdk::kFetchMaxSeconds - PublisherSdk::kFetchMinSeconds + 0.05);
    EXPECT_EQ(f.events, (std::vector<std::string>{fill ? "available" : "unavailable"}));
    EXPECT_EQ(f.sdk().RewardedReady(), fill);
  }
}

TEST(PublisherSdkTest, FillChangesReachTheGame) {
  SdkFixture f;
  f.sdk().SetFill(false);
  f.UntilAdsReady();
  f.sdk().RequestRewardedVideo();
  f.Seconds(PublisherSdk::kFetchMaxSeconds);
  f.events.clear();
  // The game makes no new request here.
  f.sdk().SetFill(true);  // the networks retry the request that found nothing
  f.Seconds(PublisherSdk::kFetchMaxSeconds);
  EXPECT_EQ(f.events, (std::vector<std::string>{"available"}));
  // Withdraws a video that was ready, and says so inside the call; no frame runs before the check.
  f.sdk().SetFill(false);
  EXPECT_EQ(f.events, (std::vector<std::string>{"available", "unavailable"}));
  EXPECT_FALSE(f.sdk().RewardedReady());
}

// The first video is fetched while the SDK starts, as the real networks do, so a game scene that opens
// with the start-up can offer one; its answer never comes before advertising is ready.
TEST(PublisherSdkTest, TheFirstVideoIsFetchedDuringStartUpAndAnnouncedOnceAdsAreReady) {
  for (bool fill : {true, false}) {
    SCOPED_TRACE(fill ? "fill" : "no fill");
    SdkFixture f;
    f.sdk().SetFill(fill);
    f.sdk().RequestRewardedVideo();  // before advertising is ready: ignored
    f.Seconds(PublisherSdk::kInitSeconds + PublisherSdk::kAdsInitSeconds + PublisherSdk::kFetchMaxSeconds);
    // The exact list also shows that the early request did not lead to a second announcement.
    EXPECT_EQ(f.events, (std::vector<std::string>{"initialized", "ads", fill ? "available" : "unavailable"}));
    EXPECT_EQ(f.sdk().RewardedReady(), fill);
    EXPECT_FALSE(f.sdk().Fetching());
  }
}

TEST(PublisherSdkTest, TheCloseControlReportsCloseAfterTheCountdownAndDismissBefore) {
  const struct {
    // Seconds from the start of the video to the press on the close control. The press itself
    // takes two frames, so the 0.5 before the end leaves room to stay clearly on the dismiss side.
    double closeAt;
    const char* reason;
  } cases[] = {{PublisherSdk::kVideoSeconds + 0.1, "close"},
               {PublisherSdk::kVideoSeconds - 0.5, "dismiss"},
               {0.1, "dismiss"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closeAt);
    SdkFixture f;
    f.UntilVideoReady();
    f.engine.SetTimeScale(0.0f);  // the game stops while a video plays; the video does not
    f.sdk().PlayRewardedVideo("Gameover", "Retry");
    // The start is reported inside the call, and the video's objects exist before the next frame.
    EXPECT_EQ(f.events, (std::vector<std::string>{"started"}));
    EXPECT_TRUE(f.sdk().Playing());
    ASSERT_NE(f.Find("SdkVideo/Close"), nullptr);
    f.Seconds(c.closeAt);
    EXPECT_EQ(f.events.size(), 1u) << "nobody answered yet";
    f.Press("SdkVideo/Close");
    EXPECT_EQ(f.events, (std::vector<std::string>{"started", std::string("finished:") + c.reason}));
    // The response repeats the place and reward given to PlayRewardedVideo, so a game can tell
    // which offer it belongs to.
    EXPECT_EQ(f.last.type, "rewardVideo");
    EXPECT_EQ(f.last.location, "Gameover");
    EXPECT_EQ(f.last.rewardType, "Retry");
    EXPECT_FALSE(f.sdk().Playing());
    f.engine.Advance(1);
    EXPECT_EQ(f.Find("SdkVideo"), nullptr);
  }
}

TEST(PublisherSdkTest, TheVideoCountsDownItsSeconds) {
  SdkFixture f;
  f.UntilVideoReady();
  f.sdk().PlayRewardedVideo("", "");
  f.engine.Advance(1);
  auto seconds = [&f] { return f.Find("SdkVideo/Ring/Seconds")->GetComponent<Text>()->text(); };
  auto earned = [&f] { return f.Find("SdkVideo/Ring/Earned")->activeSelf(); };
  EXPECT_EQ(seconds(), "5");
  EXPECT_FALSE(earned());
  // One frame has gone already, so this is 61 frames in and shows 4; the four seconds after it
  // bring 301 frames, just past the end, where the number gives way to the earned mark.
  f.Seconds(1.0);
  EXPECT_EQ(seconds(), "4");
  f.Seconds(4.0);
  EXPECT_EQ(seconds(), "");
  EXPECT_TRUE(earned());
}

TEST(PublisherSdkTest, AnAnswerSetByAReplayEndsTheVideoByItself) {
  const struct {
    PublisherSdk::Answer answer;
    double endsAfter;
    const char* finished;
  } cases[] = {
      {PublisherSdk::Answer::Close, PublisherSdk::kVideoSeconds, "finished:close"},
      {PublisherSdk::Answer::Dismiss, PublisherSdk::kAutoDismissSeconds, "finished:dismiss"},
      {PublisherSdk::Answer::None, PublisherSdk::kVideoSeconds, "finished:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finished);
    SdkFixture f;
    // Set before the video is ready and still in force when it plays. With None the video runs its
    // full length and ends with an empty reason.
    f.sdk().SetAnswer(c.answer);
    f.UntilVideoReady();
    f.sdk().PlayRewardedVideo("Gameover", "Bonus_Coins");
    // The end must fall within 0.05 seconds on either side of the expected time.
    f.Seconds(c.endsAfter - 0.05);
    EXPECT_FALSE(f.Has(c.finished));
    f.Seconds(0.1);
    EXPECT_EQ(f.events, (std::vector<std::string>{"started", c.finished}));
  }
}

TEST(PublisherSdkTest, PlayingWithoutAReadyVideoFinishesInTheSameFrameWithoutStarting) {
  SdkFixture f;
  f.sdk().SetFill(false);
  f.UntilAdsReady();
  f.events.clear();
  f.sdk().PlayRewardedVideo("Gameover", "Retry");
  EXPECT_TRUE(f.events.empty()) << "never inside the caller's own call";
  // Counts as playing until the next frame reports the error, so the caller's own call has
  // returned before any handler runs.
  EXPECT_TRUE(f.sdk().Playing());
  f.engine.Advance(1);
  EXPECT_EQ(f.events, (std::vector<std::string>{"finished:error"}));
  EXPECT_EQ(f.last.rewardType, "Retry");
  EXPECT_FALSE(f.sdk().Playing());
}

TEST(PublisherSdkTest, AVideoPlaysOnceAndASecondPlayWhileItRunsIsIgnored) {
  SdkFixture f;
  f.sdk().SetAnswer(PublisherSdk::Answer::Close);
  f.UntilVideoReady();
  f.sdk().PlayRewardedVideo("Gameover", "Retry");
  // The second call brings no event of its own, not even an error, and leaves the first reward
  // type in the response.
  f.sdk().PlayRewardedVideo("Challages", "Skip");
  EXPECT_EQ(f.events, (std::vector<std::string>{"started"}));
  f.Seconds(PublisherSdk::kVideoSeconds + 0.1);
  EXPECT_EQ(f.last.rewardType, "Retry");
  EXPECT_FALSE(f.sdk().RewardedReady()) << "the video that played is used up";
}

TEST(PublisherSdkTest, TheVideoCoversTheGameAndTakesItsTouches) {
  SdkFixture f;
  // A full-screen control of the game under the video.
  SceneObject& canvas = f.engine.scene()->CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  auto& c = canvas.AddComponent<Canvas>();
  // A high sorting order for the game's own canvas, which the video still has to cover.
  c.sortingOrder = 100;
  SceneObject& under = f.engine.scene()->CreateObject("Under", &canvas);
  auto& rt = under.AddComponent<RectTransform>();
  // Anchors from corner to corner with no extra size stretch the control over the whole canvas, so
  // a touch that got past the video would hit it anywhere.
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  under.AddComponent<Image>();
  int clicks = 0;
  auto sub = under.AddComponent<Button>().onClick.Subscribe([&clicks] { ++clicks; });

  f.UntilVideoReady();
  f.sdk().PlayRewardedVideo("", "");
  f.engine.Advance(1);
  f.Press("SdkVideo/Ring");
  // The press on the ring must not have ended the video, or there would be no close control left
  // to press; "dismiss" shows that this touch arrived.
  f.Press("SdkVideo/Close");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(f.last.reason, "dismiss");
}

TEST(PublisherSdkTest, EveryControlIsOnScreenOnPhonesAndTablets) {
  const struct { int width, height; } views[] = {{540, 960}, {720, 1600}, {768, 1024}};
  for (const auto& v : views) {
    SCOPED_TRACE(std::to_string(v.width) + "x" + std::to_string(v.height));
    SdkFixture f(false);
    // Screen and pointer each hold the size, so both are set, and before the first frame builds
    // the dialog.
    Screen::Of(f.engine).width = v.width;
    Screen::Of(f.engine).height = v.height;
    Pointer::Of(f.engine).SetScreenSize(static_cast<float>(v.width), static_cast<float>(v.height));
    f.sdk().SetAutoConsent(false);
    f.engine.Advance(1);
    auto onScreen = [&](const char* path) {
      SceneObject* o = f.Find(path);
      ASSERT_NE(o, nullptr) << path;
      const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_GE(r.x, 0.0f) << path;
      EXPECT_GE(r.y, 0.0f) << path;
      // Half a pixel of tolerance for rounding in the layout.
      EXPECT_LE(r.x + r.width, v.width + 0.5f) << path;
      EXPECT_LE(r.y + r.height, v.height + 0.5f) << path;
    };
    // The age panel is still inactive here, but its place on the screen can be checked already.
    for (const char* path : {"SdkConsent/Privacy", "SdkConsent/Age"}) onScreen(path);
    // Accept has to come first, as it moves the same dialog on to the age step that Confirm
    // answers.
    f.sdk().ConsentDialog()->Accept();
    f.sdk().ConsentDialog()->Confirm();
    f.UntilVideoReady();
    f.sdk().PlayRewardedVideo("", "");
    f.engine.Advance(1);
    for (const char* path : {"SdkVideo/Close", "SdkVideo/Ring", "SdkVideo/Title", "SdkVideo/Hint"})
      onScreen(path);
  }
}

}  // namespace
}  // namespace engine
