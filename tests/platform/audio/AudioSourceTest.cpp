#include <nlohmann/json.hpp>

#include <engine/audio/AudioClip.h>
#include <engine/audio/AudioComponents.h>
#include <engine/audio/AudioSource.h>
#include <engine/core/ComponentRegistry.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneLoader.h>
#include <engine/core/SceneObject.h>

#include "AudioFixture.h"

namespace engine::testing {
namespace {

// Silent sources must keep the timing a real device would give, frame for frame (1/60 s steps).
class AudioSourceTest : public AudioFixture {
 protected:
  AudioSourceTest() {
    WriteClip("Jingle", 0.5);
    WriteClip("Song", 2.0);
    source = &scene->CreateObject("Speaker").AddComponent<AudioSource>();
    jingle = &AudioDevice::Of(engine).Clip("Jingle");
    song = &AudioDevice::Of(engine).Clip("Song");
  }
  void Seconds(double s) { engine.AdvanceSeconds(s); }

  AudioSource* source = nullptr;
  const AudioClip* jingle = nullptr;
  const AudioClip* song = nullptr;
};

TEST_F(AudioSourceTest, OneShotPlaysForTheClipLengthThenStopsByItself) {
  EXPECT_EQ(source->ClipName(), "");
  source->Play();  // no clip: nothing to play
  EXPECT_FALSE(source->isPlaying());

  source->SetClip(jingle);
  EXPECT_EQ(source->ClipName(), "Jingle");
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.45);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.45f, 0.02f);
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->isPaused());

  // Play again restarts from the beginning.
  source->Play();
  Seconds(0.3);
  source->Play();
  Seconds(0.3);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndResumeFinishesTheRest) {
  source->SetClip(jingle);
  source->Play();
  Seconds(0.2);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  Seconds(5.0);  // the pause lasts: the clip does not run out meanwhile
  EXPECT_TRUE(source->isPaused());
  EXPECT_NEAR(source->time(), 0.2f, 0.02f);

  source->Resume();
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.25);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());

  // Pausing a source that is not playing, or resuming one that is not paused, does nothing.
  source->Pause();
  EXPECT_FALSE(source->isPaused());
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopAndNewClipEndPlayback) {
  source->SetClip(song);
  source->Play();
  Seconds(0.5);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  source->UnPause();  // a stopped source stays stopped
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  source->SetClip(jingle);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->ClipName(), "Jingle");

  source->Play();
  source->Pause();
  source->Stop();
  EXPECT_FALSE(source->isPaused());
}

TEST_F(AudioSourceTest, LoopPitchAndTimeScale) {
  source->SetClip(jingle);
  source->SetLoop(true);
  source->Play();
  Seconds(1.7);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2f, 0.03f);
  // Looping switched off mid-play finishes the pass it is in.
  source->SetLoop(false);
  Seconds(0.25);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());

  // Twice the pitch, half the length; pausing the game's time does not hold sound.
  source->SetPitch(2.0f);
  engine.SetTimeScale(0.0f);
  source->Play();
  Seconds(0.2);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndOneShotsLeaveTheStateAlone) {
  source->SetVolume(3.0f);
  EXPECT_EQ(source->volume(), 1.0f);
  source->SetVolume(-1.0f);
  EXPECT_EQ(source->volume(), 0.0f);
  source->SetMute(true);
  source->SetClip(jingle);
  source->Play();
  EXPECT_TRUE(source->isPlaying());  // muted still plays, so it still ends on time
  source->PlayOneShot(*song);
  Seconds(0.6);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->mute());
}

TEST_F(AudioSourceTest, SceneFilesSetTheFieldsAndNameABadClip) {
  ComponentRegistry registry;
  RegisterAudioComponents(registry);
  auto doc = [](const char* clip) {
    return nlohmann::json::parse(std::string(R"({"name": "Game", "objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": ")") +
                                 clip +
                                 R"(", "volume": 0.5, "pitch": 1.5, "loop": true, "playOnAwake": true}]}]})");
  };
  engine.SetScene(SceneLoader::LoadJson(engine, doc("Song"), "game.json", 1, registry));
  engine.Advance(1);
  auto* music = engine.scene()->Find("Music")->GetComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->ClipName(), "Song");
  EXPECT_EQ(music->volume(), 0.5f);
  EXPECT_EQ(music->pitch(), 1.5f);
  EXPECT_TRUE(music->loop());
  EXPECT_TRUE(music->isPlaying());

  try {
    SceneLoader::LoadJson(engine, doc("Missing"), "game.json", 1, registry);
    ADD_FAILURE() << "an unknown clip was accepted";
  } catch (const SceneError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("game.json"), std::string::npos) << what;
    EXPECT_NE(what.find("Missing.wav"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace engine::testing
