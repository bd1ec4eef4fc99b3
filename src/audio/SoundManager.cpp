/*
 * Turns sound names into playing audio sources. A name is looked up in a dictionary built from the
 * sound table at Awake, an idle pooled source gets one of its clips with volume and pitch, and
 * starting it sets the mute and records the play. Level, setting and ad events arrive through
 * subscriptions and switch the music or the mute. The paused flag holds back plain one-shots,
 * while the mute only silences sources that go on running. Awake has to run before anything plays,
 * since the dictionary is empty until then.
 */
#include "audio/SoundManager.h"

#include <algorithm>

#include <engine/audio/AudioClip.h>
#include <engine/audio/AudioDevice.h>
#include <engine/audio/AudioError.h>
#include <engine/audio/AudioSource.h>
#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/sdk/AdResponse.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/storage/PreferenceStore.h>

#include "audio/Sounds.h"
#include "base/GamePaths.h"
#include "base/PrefKeys.h"
#include "game/GameManager.h"
#include "services/AdManager.h"
#include "ui/TarvoSettings.h"

namespace zamborra {

namespace {
constexpr float kRandomPitchLow = 0.9f;
constexpr float kRandomPitchHigh = 1.3f;
}  // namespace

void SoundManager::LoadClipsEarly(engine::Engine& engine) {
  auto& device = engine::AudioDevice::Of(engine);
  try {
    // The table is read from its default path and dropped again; what remains is the clips the
    // device has loaded.
    const auto table = engine::AudioDataCollection::LoadResource(GamePaths::Of(engine).Assets());
    for (const engine::AudioData& data : table.GetCollection())
      for (const std::string& clip : data.clips) {
        // Caught per clip, so one broken file does not keep the rest from loading early.
        try {
          device.Clip(clip);
        } catch (const engine::AudioError&) {
          // the scene's sound manager reports it when it resolves the clip
        }
      }
  } catch (const engine::SceneError&) {
    // likewise the table
  }
}

void SoundManager::Deserialize(const engine::Fields& f) {
  std::string resource(engine::AudioDataCollection::kResourcePath);
  f.Get("collection", resource);
  try {
    // A table that cannot be loaded is reported against its field, so the failure names the scene
    // data at fault.
    collection = engine::AudioDataCollection::LoadResource(GamePaths::Of(object().scene().engine()).Assets(),
                                                           resource);
  } catch (const engine::SceneError& e) {
    f.Fail("collection", e.what());
  }
}

void SoundManager::Awake() {
  SingletonBehaviour<SoundManager>::Awake();
  // A duplicate leaves before subscribing; otherwise each event would be handled twice and music
  // could start from two pools.
  if (IsDuplicate()) return;
  // Its own sequence, so pitches and variants never shift the game's random numbers.
  random_.Seed(engine().options().seed ^ 0x50F7D5EEDULL);
  levelStarted_ = GameManager::LevelStarted.Subscribe([this](int level) { LevelStarted(level); });
  soundMuted_ = TarvoSettings::SoundMuted.Subscribe([this](bool mute) { SetMute(mute); });
  levelEnded_ = GameManager::LevelEnded.Subscribe([this](bool won, int level) { LevelEnded(won, level); });
  auto& sdk = engine::PublisherSdk::Of(engine());
  adStarted_ = sdk.AdStarted.Subscribe([this](engine::AdType) { OnAdStarted(); });
  adFinished_ = sdk.AdFinished.Subscribe([this](const engine::AdResponse& r) { OnAdFinished(r); });
  ResolveClips();
  CheckMute();
  timer = 0.0f;
  paused = false;
}

// The handlers capture this object, so the subscriptions end before it goes away; an event after
// that would call into freed memory.
void SoundManager::OnDestroy() {
  levelStarted_.Reset();
  levelEnded_.Reset();
  soundMuted_.Reset();
  adStarted_.Reset();
  adFinished_.Reset();
  SingletonBehaviour<SoundManager>::OnDestroy();
}

void SoundManager::ResolveClips() {
  auto& device = engine::AudioDevice::Of(engine());
  AudioDict.reserve(collection.GetCollection().size());
  for (const engine::AudioData& data : collection.GetCollection()) {
    // The entry points into the collection, and the record of recent plays views the names there,
    // so the collection must not change once this has run.
    Entry entry{&data, {}, 0};
    for (const std::string& clip : data.clips) {
      try {
        entry.clips.push_back(&device.Clip(clip));
      } catch (const engine::AudioError& e) {
        // A broken clip silences its own variant, not the game.
        engine::Log::Error(e.what());
      }
    }
    // A sound left without a usable clip gets no entry and is then treated like an unknown name,
    // so each entry holds at least one clip. If two rows share a name, the first one stays.
    if (!entry.clips.empty()) AudioDict.emplace(data.AudioName, std::move(entry));
  }
}

SoundManager::Entry* SoundManager::Find(std::string_view audioName) {
  if (auto it = AudioDict.find(audioName); it != AudioDict.end()) return &it->second;
  // The insert succeeds only the first time a name is missing, so a sound requested every frame
  // logs one warning rather than a flood.
  if (unknownLogged_.insert(std::string(audioName)).second)
    engine::Log::Warningf("Sound \"{}\" is not in the sound table; it plays nothing", audioName);
  return nullptr;
}

const engine::AudioClip* SoundManager::PickClip(const Entry& entry) {
  // Index 0 exists because empty entries are never stored. A sound with a single clip draws no
  // random number.
  const int last = static_cast<int>(entry.clips.size()) - 1;
  return entry.clips[last > 0 ? random_.Range(0, last) : 0];
}

bool SoundManager::Busy(const engine::AudioSource& source) {
  // A paused source still holds a sound to be resumed, so it must be neither reused nor destroyed.
  return source.isPlaying() || source.isPaused();
}

engine::AudioSource* SoundManager::GetSource() {
  for (engine::AudioSource* source : sources)
    if (!Busy(*source)) return source;
  return CreateSource();
}

engine::AudioSource* SoundManager::CreateSource() {
  // The count only rises, even after sources are destroyed, so a new source never repeats an
  // earlier name.
  engine::SceneObject& holder = scene().CreateObject(fmt::format("Source_{}", ++sourceCount_), &object());
  auto& source = holder.AddComponent<engine::AudioSource>();
  sources.push_back(&source);
  return &source;
}

void SoundManager::DestroySources() {
  // Busy sources move to the front in their old order and the idle tail is destroyed. The tail is
  // then erased from the list, so that no pointer to a destroyed source stays in the pool.
  auto idle = std::stable_partition(sources.begin(), sources.end(),
                                    [](const engine::AudioSource* s) { return Busy(*s); });
  for (auto it = idle; it != sources.end(); ++it) {
    engine::Log::Infof("Destroying: {}", (*it)->clip() ? (*it)->clip()->name() : std::string());
    scene().Destroy(&(*it)->object());
  }
  sources.erase(idle, sources.end());
}

engine::AudioSource* SoundManager::PrepareSource(std::string_view audioName) {
  Entry* entry = Find(audioName);
  return entry ? &Prepare(*entry) : nullptr;
}

// Leaves loop and mute to the caller. The source stays idle until it is started, so preparing a
// second sound before starting the first can hand out the same source again.
engine::AudioSource& SoundManager::Prepare(const Entry& entry) {
  engine::AudioSource& source = *GetSource();
  source.SetClip(PickClip(entry));
  source.SetVolume(entry.data->volume);
  source.SetPitch(entry.data->randomPitch ? random_.Range(kRandomPitchLow, kRandomPitchHigh)
                                          : entry.data->pitch);
  return source;
}

void SoundManager::StartSource(engine::AudioSource& source, Entry& entry) {
  // The mute is set at each start because a source created after the last mute change has not
  // received it.
  source.SetMute(Silent());
  source.Play();
  ++entry.played;
  // The record is a ring of 16 slots: the 17th play, with the total at 16, lands in slot 0 and
  // replaces the oldest.
  recent_[static_cast<std::size_t>(totalPlays_ % kRecent)] = {entry.data->AudioName,
                                                              engine().time().frameCount};
  ++totalPlays_;
}

void SoundManager::Play(std::string_view audioName) {
  Entry* entry = Find(audioName);
  if (entry == nullptr) return;
  engine::AudioSource& source = Prepare(*entry);
  // A sound held back here is neither counted nor recorded, and it is not made up for on resume.
  if (paused) return;
  // A pooled source may have carried looping music before, and an effect must not inherit that.
  source.SetLoop(false);
  StartSource(source, *entry);
}

void SoundManager::Play(std::string_view audioName, float time) {
  // With a time of 0.5, a timer at 0.4 and a frame of 0.2, the sum of 0.6 plays the sound and
  // keeps 0.1. A frame of 1.3 would leave 1.2, which is still over 0.5, so the timer drops to 0.
  timer += engine().time().deltaTime;
  if (timer < time) return;
  Play(audioName);
  // The remainder is kept, so the plays come every `time` on average at any frame rate; a long hitch
  // still gives one play, not a burst.
  timer -= time;
  if (timer >= time || time <= 0.0f) timer = 0.0f;
}

void SoundManager::Play(std::string_view audioName, bool loop) {
  Entry* entry = Find(audioName);
  if (entry == nullptr) return;
  // Checked before a source is prepared, so asking again for music that is already running changes
  // nothing.
  if (loop && Looping(*entry)) return;
  engine::AudioSource& source = Prepare(*entry);
  if (loop) source.SetLoop(true);
  StartSource(source, *entry);
}

bool SoundManager::Looping(const Entry& entry) const {
  for (const engine::AudioSource* s : sources)
    if (s->loop() && s->isPlaying() && HasClip(entry, s->clip())) return true;
  return false;
}

bool SoundManager::HasClip(const Entry& entry, const engine::AudioClip* clip) {
  // Compares clip addresses, so a source without a clip never matches.
  return std::find(entry.clips.begin(), entry.clips.end(), clip) != entry.clips.end();
}

void SoundManager::Stop(std::string_view clipName) {
  Entry* entry = Find(clipName);
  if (entry == nullptr) return;
  // Every variant: a sound with several clips must stop whichever one it is playing.
  for (engine::AudioSource* source : sources)
    if (HasClip(*entry, source->clip())) source->Stop();
}

void SoundManager::SetMute(bool mute) {
  muted = mute;
  // Goes through the combined state, so clearing the mute while the game is in the background
  // still leaves the sources silent.
  for (engine::AudioSource* source : sources) source->SetMute(Silent());
}

void SoundManager::OnApplicationPause(bool paused) {
  // The parameter hides the field of the same name, so the gameplay pause is untouched. Passing
  // the current mute back in only applies the new background state to the sources.
  background_ = paused;
  SetMute(muted);
}

void SoundManager::CheckMute() {
  engine::Log::Infof("Muted?: {}", muted ? "True" : "False");
  // Only 1 is on, as the settings panel shows it; a missing setting counts as on.
  SetMute(PrefKeys::kSettingsSound.Get(engine::PreferenceStore::Of(engine())) != 1);
}

void SoundManager::PauseSources() {
  for (engine::AudioSource* source : sources)
    if (!source->clip() || source->clip()->name() != Sounds::Pause) source->Pause();
  paused = true;
}

void SoundManager::ResumeSources() {
  // Without a pause before it, a resume does nothing.
  if (!paused) return;
  for (engine::AudioSource* source : sources) source->UnPause();
  paused = false;
}

void SoundManager::LevelStarted(int) {
  Stop(Sounds::IntroSong);
  // The intro is stopped first so that its source counts as idle and goes in this cleanup.
  DestroySources();
  Play(Sounds::GameplaySong, true);
}

void SoundManager::LevelEnded(bool completed, int) {
  // After a win the level music plays on; its source is busy and survives the cleanup.
  if (!completed) Stop(Sounds::GameplaySong);
  DestroySources();
}

void SoundManager::OnAdStarted() {
  // Only the flag in memory changes. The stored setting stays as it was, and the end of the ad
  // reads it back, so a player who had muted the game stays muted.
  SetMute(true);
}

void SoundManager::OnAdFinished(const engine::AdResponse& response) {
  CheckMute();
  // Only a watched continue video takes the game back into the level; any other video (a challenge
  // skip on the main menu, the bonus coins) leaves the music as it was.
  if (response.rewardType == AdManager::kRetry && response.reason == engine::AdResponse::kClose) {
    Stop(Sounds::IntroSong);
    Play(Sounds::GameplaySong, true);
  }
}

std::string_view SoundManager::Music() const {
  // Gives the clip's own name, which need not be the name in the sound table.
  for (const engine::AudioSource* source : sources)
    if (source->loop() && source->isPlaying() && source->clip()) return source->clip()->name();
  return {};
}

std::vector<SoundManager::Started> SoundManager::Recent() const {
  std::vector<Started> out;
  // With 20 plays the loop runs from 4 to 19, reading slots 4 to 15 and then 0 to 3, which is
  // oldest first.
  const std::int64_t first = std::max<std::int64_t>(0, totalPlays_ - static_cast<std::int64_t>(kRecent));
  for (std::int64_t i = first; i < totalPlays_; ++i)
    out.push_back(recent_[static_cast<std::size_t>(i % kRecent)]);
  return out;
}

int SoundManager::PlayCount(std::string_view audioName) const {
  // Looks the name up directly, so a query for an unknown sound gives 0 and logs no warning.
  auto it = AudioDict.find(audioName);
  return it == AudioDict.end() ? 0 : it->second.played;
}

}  // namespace zamborra
