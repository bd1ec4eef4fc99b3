#pragma once

#include <string>

#include <engine/core/Component.h>

namespace engine {

class AudioClip;
class AudioDevice;

// Plays one clip at a time on the object, with volume, pitch, looping and mute.
//
// Scene-file fields: "clip" (a clip name, see AudioDevice::Clip), "volume", "pitch", "loop", "mute",
// "playOnAwake". When the game runs silent the source keeps the same state: it plays for the clip's
// length divided by the pitch, in the engine's unscaled time, and stops by itself unless it loops.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  void Deserialize(const Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Setting a clip stops what the source was playing.
  void SetClip(const AudioClip* clip);
  const AudioClip* clip() const { return clip_; }
  // The current clip's name; empty without a clip.
  std::string ClipName() const;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // a playback speed factor; held above 0
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Starts the clip from its beginning (again, if it was playing or paused).
  void Play();
  void Stop();
  // Holds the position; UnPause (or Resume) continues from it. Neither does anything in another state.
  void Pause();
  void UnPause();
  void Resume() { UnPause(); }
  // True from Play until the clip ends (never, when looping) or the source is stopped or paused.
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // Seconds into the clip.
  float time() const;

  // Plays a clip over whatever the source plays, at its volume × volumeScale and its pitch; not
  // stopped by Stop and not counted by isPlaying.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

 private:
  enum class State { Stopped, Playing, Paused };
  AudioDevice& Device();
  unsigned Source();
  void ApplyGain();
  double Position() const;  // seconds into the clip, without wrapping
  void Rebase();            // restarts the clock at the current position

  const AudioClip* clip_ = nullptr;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;

  State state_ = State::Stopped;
  double startedAt_ = 0.0;  // device clock at the last (re)start
  double offset_ = 0.0;     // clip seconds already played at that moment
  AudioDevice* device_ = nullptr;
  unsigned source_ = 0;
  unsigned boundBuffer_ = 0;
  bool sourceTried_ = false;
};

}  // namespace engine
