/*
 * Plays a clip through an OpenAL source when there is one and otherwise imitates it with the
 * device clock. Play records the start time in either case; isPlaying and time then ask OpenAL if
 * a buffer is bound, or else work from offset_ and startedAt_. Changes of pitch or looping first
 * fold the time already played into offset_, so they affect only what follows. The device and the
 * source are fetched on first need.
 */
#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include <engine/audio/AudioClip.h>
#include <engine/audio/AudioDevice.h>
#include <engine/audio/AudioSource.h>
#include <engine/core/Fields.h>

namespace engine {
namespace {
// Applied both to OpenAL and to the silent clock, so the two run at the same speed.
constexpr float kMinPitch = 0.01f;
}

AudioSource::~AudioSource() {
  // A source never reached by OnDestroy (a component dropped before its scene ran) still hands its
  // platform source back; the engine outlives its scenes.
  if (source_ && device_) device_->ReleaseSource(source_);
}

void AudioSource::Deserialize(const Fields& f) {
  if (f.Has("clip")) {
    std::string name;
    f.Get("clip", name);
    try {
      // Device() may open the sound output here, while the scene is being read.
      clip_ = name.empty() ? nullptr : &Device().Clip(name);
    } catch (const AudioError& e) {
      f.Fail("clip", e.what());
    }
  }
  // Volume and pitch pass through locals so the setters can check them; mute_ is read first
  // because SetVolume applies the gain with it.
  float volume = volume_;
  float pitch = pitch_;
  f.Get("volume", volume);
  f.Get("pitch", pitch);
  f.Get("loop", loop_);
  f.Get("mute", mute_);
  f.Get("playOnAwake", playOnAwake_);
  SetVolume(volume);
  SetPitch(pitch);
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
  if (source_ && device_) device_->ReleaseSource(source_);
  // Zeroed so the destructor does not release it a second time.
  source_ = 0;
}

AudioDevice& AudioSource::Device() {
  if (!device_) device_ = &AudioDevice::Of(engine());
  return *device_;
}

unsigned AudioSource::Source() {
  // Asked for once only: after a refusal the component stays on the clock. The settings are
  // applied here because the setters skip OpenAL while there is no source.
  if (!sourceTried_) {
    sourceTried_ = true;
    source_ = Device().AcquireSource();
    if (source_) {
      alSourcef(source_, AL_PITCH, std::max(pitch_, kMinPitch));
      alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
      ApplyGain();
    }
  }
  return source_;
}

void AudioSource::ApplyGain() {
  // Muting leaves volume_ alone, so unmuting restores it.
  if (source_) alSourcef(source_, AL_GAIN, mute_ ? 0.0f : volume_);
}

std::string AudioSource::ClipName() const {
  return clip_ ? clip_->name() : std::string();
}

void AudioSource::SetClip(const AudioClip* clip) {
  // Setting the same clip again lets it play on.
  if (clip == clip_) return;
  Stop();
  clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
  // NaN or infinity counts as full volume; clamp alone would let NaN through.
  volume_ = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
  ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isfinite(pitch)) return;
  // Must come before the new pitch is stored. After 2 s at pitch 1, a change to 2 gives 2 + 1 × 2
  // = 4 one second later; without it the whole 3 s would count double, giving 6.
  Rebase();
  pitch_ = pitch;
  if (source_) alSourcef(source_, AL_PITCH, std::max(pitch_, kMinPitch));
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  Rebase();
  // A loop that stops looping finishes the pass it is in.
  if (!loop && clip_ && clip_->length() > 0.0f)
    offset_ = std::fmod(offset_, static_cast<double>(clip_->length()));
  loop_ = loop;
  if (source_) alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyGain();
}

void AudioSource::Play() {
  if (!clip_) return;
  state_ = State::Playing;
  startedAt_ = Device().Now();
  offset_ = 0.0;
  if (unsigned s = Source(); s && clip_->buffer()) {
    // Stopping makes the source accept a buffer and start from the beginning.
    alSourceStop(s);
    if (boundBuffer_ != clip_->buffer()) {
      alSourcei(s, AL_BUFFER, static_cast<ALint>(clip_->buffer()));
      boundBuffer_ = clip_->buffer();
    }
    alSourcePlay(s);
  }
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  offset_ = 0.0;
  if (source_) {
    alSourceStop(source_);
    // Unbound so the clip may change while the source is idle.
    alSourcei(source_, AL_BUFFER, 0);
    boundBuffer_ = 0;
  }
}

void AudioSource::Pause() {
  // A clip that has run out cannot be paused, though its state_ may still say Playing.
  if (!isPlaying()) return;
  // Taken before state_ changes, because Position adds the running time only while playing.
  offset_ = Position();
  state_ = State::Paused;
  if (source_ && boundBuffer_) alSourcePause(source_);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // The clock restarts here, so the time spent paused is not counted.
  startedAt_ = Device().Now();
  if (source_ && boundBuffer_) alSourcePlay(source_);
}

double AudioSource::Position() const {
  if (state_ != State::Playing || !device_) return offset_;
  // The pitch scales real time into clip time: 3 s at pitch 0.5 advance 1.5 s.
  return offset_ + (device_->Now() - startedAt_) * std::max(pitch_, kMinPitch);
}

void AudioSource::Rebase() {
  if (state_ != State::Playing || !device_) return;
  offset_ = Position();
  startedAt_ = device_->Now();
}

bool AudioSource::isPlaying() const {
  if (state_ != State::Playing || !clip_) return false;
  if (source_ && boundBuffer_) {
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  // A 1 s clip at pitch 2 ends after half a second of clock time.
  return loop_ || Position() < clip_->length();
}

float AudioSource::time() const {
  if (!clip_) return 0.0f;
  if (state_ == State::Stopped) return 0.0f;
  if (source_ && boundBuffer_) {
    ALfloat seconds = 0.0f;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  const double length = clip_->length();
  const double p = Position();
  if (loop_ && length > 0.0) return static_cast<float>(std::fmod(p, length));
  // Without looping the position stops at the clip's length.
  return static_cast<float>(std::min(p, length));
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  // Checked only at the start: muting later does not silence a one-shot under way.
  if (mute_) return;
  Device().PlayOneShot(clip, volume_ * volumeScale, pitch_);
}

}  // namespace engine
