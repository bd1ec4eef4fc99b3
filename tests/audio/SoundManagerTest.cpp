/*
 * Checks how the sound manager starts, throttles, pauses, mutes, stops and pools sounds. Most
 * tests build a SoundFixture, which stores the sound setting, loads a scene with the sound and
 * advertising managers and runs one frame. They then drive it through Play and Stop, level events,
 * an application pause or a watched video, and read the result from the sources and the play
 * counts. Sources join the pool as sounds need them, so tests that index into the pool rely on the
 * order in which the sounds were started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/audio/AudioClip.h>
#include <engine/audio/AudioSource.h>
#include <engine/core/Component.h>
#include <engine/core/ComponentRegistry.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/SceneError.h>
#include <engine/sdk/PublisherSdk.h>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "game/GameManager.h"
#include "services/AdManager.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {
namespace {

using engine::PublisherSdk;

// The sound manager on the real sound table and clips, beside the advertising front.
struct SoundFixture {
  // A value of -1 leaves the preference unset, which is how the tests reach the default. Storing
  // has to come before the load, so that the setting is already there when the manager comes up.
  explicit SoundFixture(int storedSound = -1) {
    if (storedSound >= 0) t.prefs().SetInt("settings_sound", storedSound);
    t.LoadJson(R"({"objects": [{"name": "SoundManager", "components": [{"type": "SoundManager"}]},
                               {"name": "AdManager", "components": [{"type": "AdManager"}]}]})");
    t.Frames(1);
  }
  SoundManager& sound() { return *SoundManager::Instance; }
  PublisherSdk& sdk() { return PublisherSdk::Of(t.engine()); }
  int Playing() const {
    int n = 0;
    for (const engine::AudioSource* s : SoundManager::Instance->sources) n += s->isPlaying() ? 1 : 0;
    return n;
  }
  // True for an empty pool as well, so a test has to start a sound first for the answer to mean
  // anything.
  bool AllMuted() const {
    for (const engine::AudioSource* s : SoundManager::Instance->sources)
      if (!s->mute()) return false;
    return true;
  }
  // Waits for a video, plays it with `reason` and lets it run to its end, watched.
  void WatchVideo(const char* location, const char* reason) {
    // Adds up the longest wait for each stage, SDK start, ads start and fetch, so a video is ready
    // whatever the fetch took. The extra 0.1 s keeps the check off the exact boundary.
    t.Seconds(PublisherSdk::kInitSeconds + PublisherSdk::kAdsInitSeconds + PublisherSdk::kFetchMaxSeconds +
              0.1);
    // A failed ASSERT leaves only this helper, not the calling test. The test then goes on with
    // midVideoMuted still false.
    ASSERT_TRUE(AdManager::rewardedAvailable);
    sdk().SetAnswer(PublisherSdk::Answer::Close);
    AdManager::Instance->PlayRewarded([] {}, [] {}, location, reason);
    t.Frames(2);
    // Sampled while the video runs, because by the time the helper returns the mute is back to the
    // setting. Both the manager's flag and each source have to agree.
    midVideoMuted = sound().muted && AllMuted();
    t.Seconds(PublisherSdk::kVideoSeconds + 0.1);
  }

  GameTestScene t;
  bool midVideoMuted = false;
};

TEST(SoundManagerTest, TheStoredSoundSettingDecidesTheMute) {
  // Sound is on for a stored 1 or no stored value. Other numbers mute, as the row with 2 shows, so
  // the setting is not read as "anything but zero".
  const struct {
    int stored;  // -1: never stored
    bool muted;
  } cases[] = {{-1, false}, {1, false}, {0, true}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SoundFixture f(c.stored);
    EXPECT_EQ(f.sound().muted, c.muted);
    f.sound().Play(Sounds::Pop);
    // ASSERT rather than EXPECT, since the next lines index into the pool.
    ASSERT_EQ(f.sound().sources.size(), 1u);
    EXPECT_EQ(f.sound().sources[0]->mute(), c.muted) << "a new source follows the mute";
    EXPECT_TRUE(f.sound().sources[0]->isPlaying());
  }
}

TEST(SoundManagerTest, AVideoIsSilentAndItsEndGoesBackToTheSetting) {
  // With 1 stored the mute has to be lifted after the video. With 0 it has to stay, so the end of
  // a video may not simply unmute.
  for (int stored : {1, 0}) {
    SCOPED_TRACE(stored);
    SoundFixture f(stored);
    f.sound().Play(Sounds::IntroSong, true);
    f.WatchVideo(AdManager::kChallengesLocation, AdManager::kSkip);
    EXPECT_TRUE(f.midVideoMuted);
    EXPECT_EQ(f.sound().muted, stored == 0);
    EXPECT_EQ(f.AllMuted(), stored == 0) << "with sound off the game stays silent after the video";
    EXPECT_EQ(f.sound().Music(), Sounds::IntroSong);
  }
}

TEST(SoundManagerTest, OnlyAWatchedContinueVideoSwitchesToTheLevelMusic) {
  SoundFixture f;
  f.sound().Play(Sounds::IntroSong, true);
  // The menu song is looping when the continue video ends, so the manager has to stop it as well
  // as start the level song. Playing() being 1 shows that the two do not overlap.
  f.WatchVideo(AdManager::kGameoverLocation, AdManager::kRetry);
  EXPECT_EQ(f.sound().Music(), Sounds::GameplaySong);
  EXPECT_EQ(f.Playing(), 1) << "the menu music stopped";

  // Back on the main menu; a challenge skip afterwards must leave the menu music alone, although the
  // last level-end video asked for was the continue.
  f.sound().Stop(Sounds::GameplaySong);
  f.sound().Play(Sounds::IntroSong, true);
  f.WatchVideo(AdManager::kChallengesLocation, AdManager::kSkip);
  // The skip did not overwrite lastRewarded, which still holds the retry. The choice of music
  // therefore cannot rest on that field alone.
  EXPECT_EQ(AdManager::Instance->lastRewarded, AdManager::kRetry);
  EXPECT_EQ(f.sound().Music(), Sounds::IntroSong);
  EXPECT_EQ(f.Playing(), 1);
}

TEST(SoundManagerTest, MusicAlreadyLoopingIsNotStartedTwice) {
  // The watched continue video and the tank's continue both ask for the level music in one frame.
  SoundFixture f;
  f.sound().Play(Sounds::GameplaySong, true);
  f.sound().Play(Sounds::GameplaySong, true);
  EXPECT_EQ(f.Playing(), 1);
  // The play count shows that the second request was ignored, not that the song was stopped and
  // started again.
  EXPECT_EQ(f.sound().PlayCount(Sounds::GameplaySong), 1);
}

TEST(SoundManagerTest, PausedGameHoldsEffectsBackButStartsMusicAndKeepsTheJingle) {
  SoundFixture f;
  f.sound().Play(Sounds::GameplaySong, true);
  f.t.Frames(30);
  // About half a second into the song after 30 frames. It is compared with the position after the
  // resume.
  const float musicAt = f.sound().sources[0]->time();

  // The order matters: the jingle is started first and then has to be spared by PauseSources. The
  // music sits in source 0 and the jingle in source 1.
  f.sound().Play(Sounds::Pause);
  f.sound().PauseSources();
  EXPECT_TRUE(f.sound().sources[0]->isPaused());
  EXPECT_TRUE(f.sound().sources[1]->isPlaying()) << "the pause jingle is not paused";

  f.sound().Play(Sounds::Pop);
  EXPECT_EQ(f.sound().PlayCount(Sounds::Pop), 0) << "an effect during the pause is never started";
  f.sound().Play(Sounds::IntroSong, true);
  EXPECT_EQ(f.sound().PlayCount(Sounds::IntroSong), 1) << "a music request still starts";
  EXPECT_EQ(f.sound().sources[0]->clip()->name(), Sounds::GameplaySong)
      << "a paused source is busy: nothing takes it over";

  // Three seconds pass while paused. Had the music run on silently, its position would be off by
  // far more than the 0.02 s allowed, which is little over one frame at 60 per second.
  f.t.Seconds(3.0);
  f.sound().ResumeSources();
  EXPECT_FALSE(f.sound().paused);
  EXPECT_TRUE(f.sound().sources[0]->isPlaying());
  EXPECT_NEAR(f.sound().sources[0]->time(), musicAt, 0.02f) << "continues where it stopped";
  EXPECT_EQ(f.sound().PlayCount(Sounds::Pop), 0) << "the held-back effect does not start later";
}

// The menu music played on while the game was in the background.
TEST(SoundManagerTest, TheBackgroundSilencesEverythingAndTheReturnGoesBackToTheSetting) {
  // The background mutes the sources without touching the muted flag. With 1 stored, all sources
  // are silent while muted stays false, and that flag is what the return goes back to.
  for (int stored : {1, 0}) {
    SCOPED_TRACE(stored);
    SoundFixture f(stored);
    f.sound().Play(Sounds::IntroSong, true);
    f.t.engine().SendApplicationPause(true);
    EXPECT_TRUE(f.AllMuted());
    f.sound().Play(Sounds::GameplaySong, true);
    EXPECT_TRUE(f.AllMuted()) << "music started in the background is silent too";
    EXPECT_EQ(f.sound().muted, stored == 0) << "the setting is kept";
    f.t.engine().SendApplicationPause(false);
    // Starting the second song by Play alone does not stop the first, so both sources exist and
    // both have to follow the setting again.
    ASSERT_EQ(f.sound().sources.size(), 2u);
    for (const engine::AudioSource* s : f.sound().sources) EXPECT_EQ(s->mute(), stored == 0);
  }
}

TEST(SoundManagerTest, ThrottledPlayKeepsItsIntervalAtAnyFrameRate) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    SoundFixture f;
    const double step = 1.0 / fps;
    int frames = 0;
    // Steps the engine directly, because the frame length has to vary. Asking on each frame for 2
    // s with a 0.1 s interval should give about 20 plays.
    for (double t = 0.0; t < 2.0; t += step, ++frames) {
      f.sound().Play(Sounds::Cannon, 0.1f);
      f.t.engine().Frame(step);
    }
    const int plays = f.sound().PlayCount(Sounds::Cannon);
    EXPECT_NEAR(plays, 20, 1) << "over " << frames << " frames";
    // Each gap is the interval rounded to whole frames.
    const auto recent = f.sound().Recent();
    for (std::size_t i = 1; i < recent.size(); ++i) {
      // At 144 frames per second the interval is 14.4 frames, so a gap of 14 frames (0.097 s) or
      // 15 (0.104 s) is accepted. The 1e-6 only absorbs floating-point error.
      const double gap = static_cast<double>(recent[i].frame - recent[i - 1].frame) * step;
      EXPECT_GE(gap, 0.1 - step - 1e-6);
      EXPECT_LE(gap, 0.1 + step + 1e-6);
    }
  }
}

TEST(SoundManagerTest, LevelMusicStartsWithTheLevelAndStopsOnlyWhenItIsLost) {
  // The level song plays on after a win and stops after a loss, when Music() gives an empty name.
  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    SoundFixture f;
    f.sound().Play(Sounds::IntroSong, true);
    GameManager::LevelStarted.Raise(0);
    EXPECT_EQ(f.sound().Music(), Sounds::GameplaySong);
    EXPECT_EQ(f.Playing(), 1) << "the menu music stopped";
    GameManager::LevelEnded.Raise(won, 0);
    EXPECT_EQ(f.sound().Music(), won ? std::string_view(Sounds::GameplaySong) : std::string_view());
  }
}

TEST(SoundManagerTest, ThePoolGrowsWhenBusyAndIsTrimmedToWhatStillSounds) {
  SoundFixture f;
  f.sound().Play(Sounds::GameplaySong, true);
  // The four pops overlap with each other and with the music, so none can share a source: 1 + 4 =
  // 5.
  for (int i = 0; i < 4; ++i) f.sound().Play(Sounds::Pop);
  EXPECT_EQ(f.sound().sources.size(), 5u) << "a source per sound playing at once";
  f.t.Seconds(1.0);  // the pops are over
  f.sound().Play(Sounds::Pop);
  EXPECT_EQ(f.sound().sources.size(), 5u) << "an idle source is reused";
  f.t.Seconds(1.0);
  // A won level keeps its music, so exactly one source is still sounding when the pool is trimmed.
  // A lost one would stop that too.
  GameManager::LevelEnded.Raise(true, 0);
  f.t.Frames(1);
  ASSERT_EQ(f.sound().sources.size(), 1u) << "only the music is left";
  EXPECT_EQ(f.sound().Music(), Sounds::GameplaySong);
  EXPECT_EQ(SoundManager::Instance->object().Children().size(), 1u) << "the idle sources' objects are gone";
}

TEST(SoundManagerTest, StopSilencesEverySourceOfTheSoundWhicheverVariantItPlays) {
  SoundFixture f;
  // Six draws make it likely that both variants are sounding, so a Stop that matched only one clip
  // would leave some of them playing.
  for (int i = 0; i < 6; ++i) f.sound().Play(Sounds::Cannon);  // two variants, drawn at random
  f.sound().Play(Sounds::Resume);
  f.sound().Stop(Sounds::Cannon);
  EXPECT_EQ(f.Playing(), 1);
  // The six cannon shots hold sources 0 to 5, so the resume sound is in source 6.
  EXPECT_TRUE(f.sound().sources[6]->isPlaying());
}

TEST(SoundManagerTest, AnUnknownNamePlaysNothingAndIsLoggedOnce) {
  SoundFixture f;
  std::vector<std::string> lines;
  // Keeps only lines with the unknown name, so other log output cannot change the count.
  auto previous = engine::Log::SetSink([&lines](engine::Log::Level, std::string_view line) {
    if (line.find("NoSuchSound") != std::string_view::npos) lines.emplace_back(line);
  });
  f.sound().Play("NoSuchSound");
  f.sound().Play("NoSuchSound", true);
  f.sound().Play("NoSuchSound", 0.0f);
  f.sound().Stop("NoSuchSound");
  // The sink writes into the local vector, which is destroyed before the fixture. Without
  // restoring the old sink here, a line logged during scene teardown could reach a dead vector.
  engine::Log::SetSink(previous);
  EXPECT_TRUE(f.sound().sources.empty());
  EXPECT_EQ(f.sound().TotalPlays(), 0);
  // Four calls through different forms of Play and Stop share one log line, so a sound asked for
  // on each frame does not flood the log.
  EXPECT_EQ(lines.size(), 1u);
}

TEST(SoundManagerTest, AMissingSoundTableStopsTheSceneNamingTheFile) {
  // Uses the bare scene, because the load itself has to throw and the fixture loads in its
  // constructor.
  GameTestScene t;
  try {
    t.LoadJson(R"({"objects": [{"name": "SoundManager", "components": [{"type": "SoundManager",
                   "collection": "AudioData/NoSuchTable"}]}]})");
    ADD_FAILURE() << "the scene loaded";
  } catch (const engine::SceneError& e) {
    const std::string what = e.what();
    // The message has to carry both the file that was looked for and the scene field that named
    // it.
    EXPECT_NE(what.find("NoSuchTable.json"), std::string::npos) << what;
    EXPECT_NE(what.find("collection"), std::string::npos) << what;
  }
}

TEST(SoundManagerTest, EverySoundTheGameNamesIsInTheTable) {
  SoundFixture f;
  // The list is written by hand, so a name added to Sounds is checked only once it is added here
  // too.
  for (const char* name :
       {Sounds::BuyUpgrade, Sounds::HitSmall, Sounds::HitMedium, Sounds::HitLarge, Sounds::HitExtraLarge,
        Sounds::Pop, Sounds::Cannon, Sounds::GameOver, Sounds::LevelCompleted, Sounds::MissionCompleted,
        Sounds::Pause, Sounds::Resume, Sounds::IntroSong, Sounds::GameplaySong, Sounds::CollectCoin,
        Sounds::CollectCoin2, Sounds::CollectCoin5, Sounds::CollectCoin10, Sounds::CollectCoin50}) {
    f.sound().Play(name);
    EXPECT_EQ(f.sound().PlayCount(name), 1) << name;
  }
}

}  // namespace
}  // namespace zamborra::testing
