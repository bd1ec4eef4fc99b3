/*
 * Starts the game in a real window on a virtual X screen and checks the size and place it leaves
 * in window.json. The fixture gives each test a fresh screen and data folder. A test may write
 * window.json first, then calls Run and reads the outcome through Left. Runs within one test share
 * the folder, so what one leaves is what the next finds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/VirtualScreen.h"
#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

using nlohmann::json;

// The game in a window on a 1366 x 768 screen of its own; each run ends after a few frames.
class WindowFitTest : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running.
  void SetUp() override {
    if (!screen.Available()) GTEST_SKIP() << "Xvfb is not there to give the game a screen";
  }
  // The window runs of the tests' own settings (no D-Bus launcher, no leak check of the GL driver).
  BinaryRun Run(std::vector<std::string> args = {}) {
    std::vector<EnvSetting> env{{"DISPLAY", screen.Name()}};
    for (EnvSetting& e : WindowRunSettings()) env.push_back(std::move(e));
    // The folder's path must directly follow --data-dir, so the caller's arguments stay in front
    // of these.
    for (const char* a : {"--frames", "3", "--mute", "--data-dir"}) args.push_back(a);
    args.push_back(data.path().string());
    return RunZamborra(args, env);
  }
  json Left() {
    std::ifstream in(data / "window.json");
    // With exceptions off, a missing or broken file gives a discarded value, which the is_object
    // check catches.
    return json::parse(in, nullptr, false);
  }

  VirtualScreen screen{1366, 768};
  TempDir data;
};

TEST_F(WindowFitTest, OpensWhollyOnTheScreenAsATallPortraitAndReopensAsItWasLeft) {
  const auto first = Run();
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const json w = Left();
  ASSERT_TRUE(w.is_object()) << first.err;
  const int x = w["x"], y = w["y"], width = w["width"], height = w["height"];
  // Cross-multiplied to test 9:16 without rounding: 360 x 640 gives 5760 on both sides.
  EXPECT_EQ(width * 16, height * 9) << w;
  EXPECT_GE(x, 0) << w;
  EXPECT_GE(y, 24) << "room for the title bar: " << w;
  EXPECT_LE(x + width, 1366) << w;
  EXPECT_LE(y + height, 768) << w;
  EXPECT_GE(height, 640) << "the largest that fits: " << w;
  EXPECT_FALSE(w["fullScreen"]);

  // What a run leaves is where the next one opens, each run keeping what it found.
  struct Case {
    const char* name;
    std::string kept;
    json reopened;
  };
  // Worked numbers: a height of 1600 shrinks to 712, and 900 * 712 / 1600 = 400.5 becomes 400.
  // Centring gives x = (1366 - 360) / 2 = 503 and y = 48 + (712 - 640) / 2 = 84. The damaged file
  // must end in the first run's geometry.
  const Case cases[] = {
      {"as left",
       R"({"x": 100, "y": 60, "width": 360, "height": 640, "fullScreen": false})",
       {{"x", 100}, {"y", 60}, {"width", 360}, {"height", 640}, {"fullScreen", false}}},
      {"full screen, its window size kept for later",
       R"({"x": 100, "y": 60, "width": 360, "height": 640, "fullScreen": true})",
       {{"x", 100}, {"y", 60}, {"width", 360}, {"height", 640}, {"fullScreen", true}}},
      {"larger than the screen: shrunk to fit",
       R"({"x": 0, "y": 0, "width": 900, "height": 1600, "fullScreen": false})",
       {{"x", 8}, {"y", 48}, {"width", 400}, {"height", 712}, {"fullScreen", false}}},
      {"off the screen: centred",
       R"({"x": 5000, "y": -3000, "width": 360, "height": 640, "fullScreen": false})",
       {{"x", 503}, {"y", 84}, {"width", 360}, {"height", 640}, {"fullScreen", false}}},
      {"damaged: ignored", "{\"x\": 100, \"y\": 60, \"wid", w},
  };
  for (const auto& c : cases) {
    data.Write("window.json", c.kept);
    const auto run = Run();
    ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.err;
    // Whole objects are compared, so an extra or missing member fails too.
    EXPECT_EQ(Left(), c.reopened) << c.name << "\n" << run.err;
  }
}

TEST_F(WindowFitTest, ASizeGivenOnTheCommandLineWinsAndIsNotKept) {
  // The kept width differs from the requested one, so overwriting it would show as 300.
  data.Write("window.json", R"({"x": 100, "y": 60, "width": 360, "height": 640, "fullScreen": true})");
  const auto run = Run({"--verbose", "--width", "300", "--height", "500"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("display: window 300 x 500"), std::string::npos) << run.err;
  EXPECT_EQ(Left()["width"], 360) << "the kept window is left for runs without a size";
}

}  // namespace
}  // namespace zamborra::testing
