#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <engine/audio/AudioDataCollection.h>
#include <engine/core/Event.h>
#include <engine/core/Random.h>

#include "base/SingletonBehaviour.h"

namespace engine {
class AudioClip;
class AudioSource;
struct AdResponse;
}  // namespace engine

namespace zamborra {

// Plays the sound table by name through a pool of audio sources on its own object: the effects, the
// menu and level music, and silence while a video plays. It follows the player's sound setting, holds
// effects back while the game is paused and switches the music at level start and end.
class SoundManager : public SingletonBehaviour<SoundManager> {
 public:
  // A sound that started, for the state snapshot.
  struct Started {
    std::string_view name;
    std::int64_t frame = 0;
  };
  static constexpr std::size_t kRecent = 16;

  std::vector<engine::AudioSource*> sources;
  engine::AudioDataCollection collection;
  bool muted = false;
  bool paused = false;
  float timer = 0.0f;

  // Reads and decodes the sound table's clips into the device (while a splash shows), so the scene
  // that plays them opens without doing it. A broken clip is left for that scene to report.
  static void LoadClipsEarly(engine::Engine& engine);

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;
  // Nothing sounds while the game is in the background; the setting is kept for the return.
  void OnApplicationPause(bool paused) override;

  // One-shot; held back (never started) while paused.
  void Play(std::string_view audioName);
  // One-shot at most every `time` seconds, counted in the frame times of the calls (one timer for all).
  void Play(std::string_view audioName, float time);
  // Starts even while paused; `loop` true makes it loop. Music already looping keeps playing instead
  // of starting a second copy over itself.
  void Play(std::string_view audioName, bool loop);
  // Stops every source playing one of the sound's clips (any variant).
  void Stop(std::string_view clipName);
  void SetMute(bool mute);
  // Mutes unless the stored sound setting is on (1, or not stored yet).
  void CheckMute();
  // Pauses every source but the "Pause" jingle; effects requested meanwhile are not started.
  void PauseSources();
  void ResumeSources();

  void LevelStarted(int LvlNumber);
  void LevelEnded(bool completed, int lvlNumber);

  // A source set up with the sound's clip, volume and pitch; null for a name the table lacks.
  engine::AudioSource* PrepareSource(std::string_view audioName);
  // The first idle source, or a new one when all are busy (a paused source counts as busy).
  engine::AudioSource* GetSource();
  engine::AudioSource* CreateSource();
  // Removes the idle sources; those still sounding stay.
  void DestroySources();

  // The looped sound playing now, empty when none.
  std::string_view Music() const;
  // The last sounds started, oldest first.
  std::vector<Started> Recent() const;
  // How often each sound has started since the manager was made.
  int PlayCount(std::string_view audioName) const;
  std::int64_t TotalPlays() const { return totalPlays_; }

 private:
  struct Entry {
    const engine::AudioData* data = nullptr;
    std::vector<const engine::AudioClip*> clips;
    int played = 0;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  void ResolveClips();
  Entry* Find(std::string_view audioName);
  const engine::AudioClip* PickClip(const Entry& entry);
  engine::AudioSource& Prepare(const Entry& entry);
  bool Looping(const Entry& entry) const;
  static bool HasClip(const Entry& entry, const engine::AudioClip* clip);
  void StartSource(engine::AudioSource& source, Entry& entry);
  void OnAdStarted();
  void OnAdFinished(const engine::AdResponse& response);
  static bool Busy(const engine::AudioSource& source);
  // Muted by the setting or a video (`muted`), or by the game being in the background.
  bool Silent() const { return muted || background_; }

  bool background_ = false;
  std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> AudioDict;
  std::set<std::string, std::less<>> unknownLogged_;
  std::array<Started, kRecent> recent_{};
  std::int64_t totalPlays_ = 0;
  engine::Random random_;
  int sourceCount_ = 0;
  engine::Subscription levelStarted_;
  engine::Subscription levelEnded_;
  engine::Subscription soundMuted_;
  engine::Subscription adStarted_;
  engine::Subscription adFinished_;
};

}  // namespace zamborra
