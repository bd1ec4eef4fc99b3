/*
 * Opens the OpenAL output once per engine, keeps the loaded clips and hands out sources to play
 * them on. Of starts the device on first use, and a null context_ from then on means silent, which
 * the other methods test before touching OpenAL. A clip goes from file through WavFile to an
 * AudioClip and, with a context, into an OpenAL buffer. Sources lent to AudioSource and the
 * one-shot pool are kept in separate lists, and the destructor frees both.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <engine/audio/AudioDevice.h>
// The browser's OpenAL has no extensions header: the device's latency is then not known.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>

#include <engine/audio/AudioConfigFile.h>
#include <engine/audio/WavFile.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Upper limit of the one-shot pool, which grows on demand.
constexpr std::size_t kOneShotSources = 8;

}  // namespace

AudioDevice::AudioDevice(Engine& engine) : engine_(engine), clipFolder_(DefaultClipFolder()) {}

void AudioDevice::Start() {
  // Set before opening, so an output that failed to open is not tried again at each call of Of.
  started_ = true;
  if (engine_.options().headless) {
    Log::Info("Audio: headless run, playing silent");
  } else if (engine_.options().silent) {
    Log::Info("Audio: muted, playing silent");
  } else {
    Open();
  }
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
// first. These calls need the context current, so it is released only afterwards, and the device
// closes last, once it has no context. Without a context there is nothing to free, because Open
// closes the device itself when it fails.
AudioDevice::~AudioDevice() {
  if (!context_) return;
  for (unsigned s : sources_) alSourceStop(s);
  for (unsigned s : oneShots_) alSourceStop(s);
  if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  if (!oneShots_.empty()) alDeleteSources(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
  for (auto& [path, clip] : clips_)
    if (clip->buffer_) alDeleteBuffers(1, &clip->buffer_);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

AudioDevice& AudioDevice::Of(Engine& engine) {
  AudioDevice& device = engine.Installed<AudioDevice>();
  if (!device.started_) device.Start();
  return device;
}

fs::path AudioDevice::DefaultClipFolder() {
#ifdef ZAMBORRA_AUDIO_CLIPS
  return fs::path(ZAMBORRA_AUDIO_CLIPS);
#else
  // With an empty folder, Clip("Pop") looks for "Pop.wav" in the working folder.
  return {};
#endif
}

void AudioDevice::Open() {
  // The buffer sizes come from the program's AudioConfigFile; the environment is not changed here,
  // where other threads already run.
  const bool configured = AudioConfigFile::InPlace();
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    Log::Warning("Audio: no output device, playing silent");
    return;
  }
  context_ = alcCreateContext(device_, nullptr);
  // OpenAL calls act on the current context, so one that cannot be made current is of no use. Both
  // pointers go back to null, which makes Silent() true and leaves the destructor nothing to do.
  if (!context_ || !alcMakeContextCurrent(context_)) {
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
    alcCloseDevice(device_);
    device_ = nullptr;
    Log::Warning("Audio: the output device cannot be used, playing silent");
    return;
  }
  if (const char* name = alcGetString(device_, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
  MeasureOutput();
  if (!configured) {
    // OpenAL's own count of periods is not known here.
    output_.periods = 0;
    // MeasureOutput computed this from kPeriods, which does not apply without the configuration
    // file.
    output_.bufferMs = 0.0;
  }
  Log::Infof("Audio: {}, {} Hz, {} × {} frames queued = {:.1f} ms, device latency {:.1f} ms", deviceName_,
             output_.frequency, output_.periods, output_.periodFrames, output_.bufferMs, output_.latencyMs);
}

void AudioDevice::MeasureOutput() {
  ALCint frequency = 0;
  ALCint refresh = 0;
  alcGetIntegerv(device_, ALC_FREQUENCY, 1, &frequency);
  alcGetIntegerv(device_, ALC_REFRESH, 1, &refresh);
  output_.frequency = frequency;
  // The device reports its refresh as frequency / period, rounded down.
  output_.periodFrames = refresh > 0 ? frequency / refresh : 0;
  output_.periods = kPeriods;
  // At 44100 Hz with 256-frame periods the refresh is reported as 172, 44100 / 172 gives back 256,
  // and four periods make 1000 × 256 × 4 / 44100 = 23.2 ms.
  output_.bufferMs = frequency > 0 ? 1000.0 * output_.periodFrames * output_.periods / frequency : 0.0;
  output_.latencyMs = -1.0;
#if defined(ALC_SOFT_device_clock)
  if (alcIsExtensionPresent(device_, "ALC_SOFT_device_clock")) {
    auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device_, "alcGetInteger64vSOFT"));
    ALCint64SOFT latency = 0;
    // The extension's function is looked up at run time; when it is not found, latencyMs stays -1.
    if (get) {
      get(device_, ALC_DEVICE_LATENCY_SOFT, 1, &latency);
      // The figure comes in nanoseconds: 5,000,000 becomes 5.0 ms.
      output_.latencyMs = static_cast<double>(latency) / 1e6;
    }
  }
#endif
}

const AudioClip& AudioDevice::Clip(std::string_view name) {
  return Load(clipFolder_ / (std::string(name) + ".wav"));
}

const AudioClip& AudioDevice::Load(const fs::path& file) {
  // Normalising makes "a/../Pop.wav" and "Pop.wav" one entry. It works on the text alone, so a
  // link and its target, or a relative and an absolute path, load as two clips.
  const std::string key = file.lexically_normal().string();
  if (auto it = clips_.find(key); it != clips_.end()) return *it->second;
  // Throws before anything is stored, so a failed file is read again at the next call.
  const PcmSamples pcm = WavFile::Read(file);
  auto clip = std::make_unique<AudioClip>(file.stem().string(), pcm);
  if (context_) Upload(*clip, pcm);
  // The map holds the clip by pointer, so the returned reference stays valid as more clips are
  // added.
  return *clips_.emplace(key, std::move(clip)).first->second;
}

void AudioDevice::Upload(AudioClip& clip, const PcmSamples& pcm) {
  // Clears any error left by earlier calls; otherwise the check below could blame this clip for
  // it.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    Log::Warningf("Audio: no buffer for {}; it plays silent", clip.name());
    return;
  }
  // The size is in bytes: 1000 stereo frames are 2000 samples, or 4000 bytes. OpenAL copies them,
  // so pcm may be dropped afterwards.
  alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
               static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), pcm.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    // The clip keeps buffer 0, and an AudioSource then times it by its length, as in a silent run.
    alDeleteBuffers(1, &buffer);
    Log::Warningf("Audio: {} cannot be handed to the output; it plays silent", clip.name());
    return;
  }
  clip.buffer_ = buffer;
}

double AudioDevice::Now() const {
  return engine_.time().unscaledTime;
}

namespace {
ALuint NewFlatSource() {
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  // The game is flat: every source sits on the listener, no distance fall-off.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
  return s;
}
}  // namespace

unsigned AudioDevice::AcquireSource() {
  if (!context_) return 0;
  ALuint s = NewFlatSource();
  // Remembered so the destructor can delete sources that were not released.
  if (s) sources_.push_back(s);
  return s;
}

void AudioDevice::ReleaseSource(unsigned source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  // 0 or a source already released is ignored.
  if (it == sources_.end()) return;
  alSourceStop(source);
  alDeleteSources(1, &source);
  sources_.erase(it);
}

void AudioDevice::PlayOneShot(const AudioClip& clip, float gain, float pitch) {
  if (!context_ || !clip.buffer()) return;
  ALuint chosen = 0;
  for (ALuint s : oneShots_) {
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    // Only one that has finished, or was never started, is reused; a sound still playing is not
    // cut off for a new one.
    if (state != AL_PLAYING) {
      chosen = s;
      break;
    }
  }
  if (!chosen && oneShots_.size() < kOneShotSources) {
    chosen = NewFlatSource();
    if (chosen) oneShots_.push_back(chosen);
  }
  if (!chosen) return;
  // OpenAL accepts a new buffer only on a source that is neither playing nor paused.
  alSourceStop(chosen);
  alSourcei(chosen, AL_BUFFER, static_cast<ALint>(clip.buffer()));
  alSourcei(chosen, AL_LOOPING, AL_FALSE);
  // A volume of 0.8 scaled by 1.5 asks for 1.2 and plays at 1.
  alSourcef(chosen, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  // OpenAL rejects a pitch of 0 or less.
  alSourcef(chosen, AL_PITCH, std::max(pitch, 0.01f));
  alSourcePlay(chosen);
}

}  // namespace engine
