#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <engine/audio/AudioClip.h>
#include <engine/audio/AudioError.h>
#include <engine/core/Extension.h>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class Engine;

// The sound output of one engine, on OpenAL Soft: AudioDevice::Of(engine).
//
// It opens the default output when first used. With no output device, for a silent engine (its
// options) or in a headless run it stays silent: clips still load
// and sources still keep their state and play for the clip's length in the engine's unscaled time,
// so the game behaves the same with or without sound. Its short buffer needs the program's
// AudioConfigFile in place when it opens.
class AudioDevice final : public Extension {
 public:
  // OpenAL Soft queues about 70 ms by default; a shot should be heard within a frame or so. Four short
  // periods (23 ms at 44.1 kHz) still let the mixer be three periods late before the output runs dry.
  static constexpr int kPeriodFrames = 256;
  static constexpr int kPeriods = 4;

  // What the output really queues (zeros when silent).
  struct Output {
    int frequency = 0;
    int periodFrames = 0;    // frames mixed at a time
    int periods = 0;         // periods queued
    double bufferMs = 0.0;   // periodFrames × periods at the frequency
    double latencyMs = 0.0;  // the device's own figure when it reports one, else -1
  };

  explicit AudioDevice(Engine& engine);
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  static AudioDevice& Of(Engine& engine);

  bool Silent() const { return context_ == nullptr; }
  const std::string& DeviceName() const { return deviceName_; }
  const Output& output() const { return output_; }

  // Where Clip(name) looks: the build's generated clips unless set.
  void SetClipFolder(std::filesystem::path folder) { clipFolder_ = std::move(folder); }
  const std::filesystem::path& ClipFolder() const { return clipFolder_; }
  static std::filesystem::path DefaultClipFolder();

  // <clip folder>/<name>.wav, loaded once. Throws AudioError naming the file.
  const AudioClip& Clip(std::string_view name);
  // Any WAV file, loaded once per path. Throws AudioError naming the file.
  const AudioClip& Load(const std::filesystem::path& file);

  // The clock silent sources play on: real seconds as the engine counts them (fixed steps headless).
  double Now() const;

  // An OpenAL source for an AudioSource; 0 when silent or when the platform has no more.
  unsigned AcquireSource();
  void ReleaseSource(unsigned source);
  // Fire and forget on a small pool of its own; dropped when every one of them is busy.
  void PlayOneShot(const AudioClip& clip, float gain, float pitch);

 private:
  void Start();  // opens the output unless the engine is headless or silent
  void Open();
  void Upload(AudioClip& clip, const PcmSamples& pcm);
  void MeasureOutput();

  Engine& engine_;
  bool started_ = false;
  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  std::string deviceName_;
  Output output_;
  std::filesystem::path clipFolder_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;  // by path
  std::vector<unsigned> sources_;
  std::vector<unsigned> oneShots_;
};

}  // namespace engine
