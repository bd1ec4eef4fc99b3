/*
 * Gives each audio test a headless engine, a scene and a scratch folder of its own. The
 * constructor empties and creates the folder, then makes it the audio device's clip folder before
 * the test body runs. Tests write clips or raw bytes there and load them back through the device
 * or the file readers; the destructor deletes the folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <engine/audio/AudioDevice.h>
#include <engine/audio/PcmSamples.h>
#include <engine/audio/WavFile.h>
#include <engine/core/Engine.h>
#include <engine/core/Scene.h>

namespace engine::testing {

// A headless engine (so a silent audio device) with a scratch folder of clips.
class AudioFixture : public ::testing::Test {
 protected:
  AudioFixture() : engine(EngineOptions{.seed = 1, .headless = true}) {
    scene = &engine.SetScene(std::make_unique<Scene>(engine, "Audio", 0));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running side by side from deleting each other's clips.
    dir = std::filesystem::temp_directory_path() / (std::string("zamborra_audio_") + info->test_suite_name() +
                                                    "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AudioDevice::Of(engine).SetClipFolder(dir);
  }
  ~AudioFixture() override {
    // With an error code the removal does not throw, which would end the process from a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A clip of `seconds` of a quiet tone, written as <dir>/<name>.wav.
  std::filesystem::path WriteClip(const std::string& name, double seconds, int channels = 1,
                                  int rate = 8000) {
    PcmSamples pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    // Frames are rounded down before the channels are multiplied in, so the samples always fill
    // whole frames: 0.5 s at 22050 Hz in stereo gives 11025 frames, 22050 samples.
    pcm.samples.resize(static_cast<std::size_t>(seconds * rate) * channels);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
      pcm.samples[i] = static_cast<std::int16_t>((i % 40) * 100);
    auto file = dir / (name + ".wav");
    WavFile::Write(file, pcm);
    return file;
  }
  std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes) {
    auto file = dir / name;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  Engine engine;
  Scene* scene = nullptr;
  std::filesystem::path dir;
};

}  // namespace engine::testing
