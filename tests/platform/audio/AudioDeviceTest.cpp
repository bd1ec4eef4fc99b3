#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include <engine/audio/AudioConfigFile.h>
#include <engine/audio/AudioDevice.h>
#include <engine/core/Engine.h>

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// OpenAL Soft reads its configuration once per process, so each case opens the output in a fresh
// child; the player's own configuration sends it to the wave writer, which needs no sound card.
class AudioDeviceOutput : public ::testing::Test {
 protected:
  AudioDeviceOutput() {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    playerConfig =
        fs::temp_directory_path() / ("zamborra_player_openal_" + std::to_string(::getpid()) + ".conf");
    std::ofstream(playerConfig) << "[general]\ndrivers=wave\n[wave]\nfile=/dev/null\n";
  }
  ~AudioDeviceOutput() override {
    std::error_code ec;
    fs::remove(playerConfig, ec);
  }

  // Opens a windowed engine's output, with the program's configuration file in place unless told
  // otherwise; the child exits 0 when `check` holds, else says why.
  template <typename Check>
  [[noreturn]] void OpenAndExit(Check check, bool configured = true) {
    ::setenv("ALSOFT_CONF", playerConfig.c_str(), 1);
    bool ok = false;
    {
      std::optional<AudioConfigFile> config;
      if (configured) config.emplace();
      const std::string before = std::getenv("ALSOFT_CONF");
      Engine windowed;
      const AudioDevice& device = AudioDevice::Of(windowed);
      ok = !device.Silent() && check(device.output());
      if (!ok)
        std::cerr << "silent " << device.Silent() << ", " << device.output().periods << " x "
                  << device.output().periodFrames << " frames at " << device.output().frequency << " Hz\n";
      // The device opens while other threads run: it must not touch the environment.
      if (before != std::getenv("ALSOFT_CONF")) {
        std::cerr << "the device changed ALSOFT_CONF while it opened\n";
        ok = false;
      }
    }
    const char* config = std::getenv("ALSOFT_CONF");
    if (!config || config != playerConfig.string()) {
      std::cerr << "the player's ALSOFT_CONF was not put back\n";
      ok = false;
    }
    std::exit(ok ? 0 : 1);
  }

  fs::path playerConfig;
};

TEST_F(AudioDeviceOutput, QueuesShortPeriodsOnThePlayersChosenOutput) {
  EXPECT_EXIT(OpenAndExit([](const AudioDevice::Output& out) {
                return out.periodFrames == AudioDevice::kPeriodFrames &&
                       out.periods == AudioDevice::kPeriods && out.bufferMs > 0.0 && out.bufferMs <= 25.0;
              }),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioDeviceOutput, LeavesTheEnvironmentToTheProgramsStart) {
  // Other threads run when the device opens, so it writes no configuration of its own: without the
  // program's file it opens at OpenAL's own sizes and says it does not know how many it queues.
  EXPECT_EXIT(OpenAndExit(
                  [](const AudioDevice::Output& out) {
                    return out.periodFrames > AudioDevice::kPeriodFrames && out.periods == 0 &&
                           out.bufferMs == 0.0;
                  },
                  false),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioDeviceOutput, KeepsOpenAlsOwnSizesWhenItsConfigurationCannotBeWritten) {
  // No folder for the configuration file: the output still opens, at OpenAL's own period, and says
  // it does not know how many periods it queues.
  EXPECT_EXIT(
      {
        ::setenv("TMPDIR", "/nonexistent/zamborra", 1);
        OpenAndExit([](const AudioDevice::Output& out) {
          return out.periodFrames > AudioDevice::kPeriodFrames && out.periods == 0 && out.bufferMs == 0.0;
        });
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioDeviceOutput, WritesItsConfigurationIntoAFreshFileNotThroughAPlantedLink) {
  // A link planted where a name made from the process id would go must not be written through.
  EXPECT_EXIT(
      {
        const fs::path folder =
            fs::temp_directory_path() / ("zamborra_audio_tmp_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        const fs::path victim = folder / "victim.txt";
        std::ofstream(victim) << "keep me";
        fs::create_symlink(victim, folder / ("zamborra-openal-" + std::to_string(::getpid()) + ".conf"));
        ::setenv("TMPDIR", folder.c_str(), 1);
        OpenAndExit([&victim](const AudioDevice::Output& out) {
          std::ifstream in(victim);
          const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
          std::error_code ec;
          fs::remove_all(victim.parent_path(), ec);
          return kept == "keep me" && out.periods == AudioDevice::kPeriods;
        });
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine::testing
