/*
 * Loads key and pad bindings from JSON files and checks that a good file replaces the defaults
 * control by control, while a rejected one changes nothing. Files go into a temporary directory
 * made before each test and deleted after it. Results are read straight from the bindings, or
 * through the desktop controls once a key press has had a frame to take effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <engine/core/Engine.h>
#include <engine/input/ControlBindings.h>
#include <engine/input/DesktopControls.h>
#include <engine/input/Gamepads.h>
#include <engine/input/Keyboard.h>

namespace {

using engine::Control;
using engine::Key;
using engine::PadButton;

class ControlBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of one run do not meet in the same directory.
    dir = std::filesystem::temp_directory_path() /
          ("zamborra-bindings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path Write(const std::string& text) {
    const auto file = dir / engine::ControlBindings::kFileName;
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the caller loads the path.
    std::ofstream(file) << text;
    return file;
  }
  // Nothing releases the key here; a test that needs it up again must do so itself, as with W
  // below.
  void Tap(Key k) {
    keys.Press(k);
    engine.Advance(1);
  }

  std::filesystem::path dir;
  engine::Engine engine{engine::EngineOptions{.seed = 1, .headless = true}};
  engine::ControlBindings& bindings = engine::ControlBindings::Of(engine);
  engine::Keyboard& keys = engine::Keyboard::Of(engine);
  engine::DesktopControls controls{engine};
};

TEST_F(ControlBindingsTest, TheFileRemapsTheControlsItNamesAndLeavesTheOthers) {
  std::string error;
  EXPECT_TRUE(bindings.Load(dir / "absent.json", error)) << "no file: the defaults";
  ASSERT_TRUE(bindings.Load(
      Write(R"({"keys": {"fire": ["w"], "back": ["backspace", "q"]}, "pad": {"confirm": ["b"]}})"), error))
      << error;
  Tap(Key::W);
  EXPECT_TRUE(controls.FireHeld());
  EXPECT_FALSE(controls.ConfirmPressed()) << "Enter and Space confirm as before, W does not";
  keys.Release(Key::W);
  Tap(Key::Space);
  EXPECT_FALSE(controls.FireHeld()) << "Space no longer fires";
  EXPECT_TRUE(controls.ConfirmPressed());
  // Q is second in the "back" list, so each listed key works; Escape is not in it and stops
  // working.
  Tap(Key::Q);
  EXPECT_TRUE(controls.EscapePressed());
  Tap(Key::Escape);
  EXPECT_FALSE(controls.EscapePressed());
  EXPECT_EQ(bindings.Buttons(Control::Confirm), std::vector<PadButton>{PadButton::B});
  EXPECT_EQ(bindings.Keys(Control::Left), (std::vector<Key>{Key::Left, Key::A})) << "left out: the defaults";
}

TEST_F(ControlBindingsTest, ADamagedFileIsNamedWithItsFaultAndChangesNothing) {
  // In the last row the "keys" part is good and only "pad" is bad: fire staying on Space shows
  // that a half-good file is not half applied.
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {R"({"keys": {"fire": ["w"]})", "not a JSON object"},
      {R"(["fire"])", "not a JSON object"},
      {R"({"keyboard": {}})", "no section \"keyboard\""},
      {R"({"keys": {"jump": ["w"]}})", "no control \"jump\""},
      {R"({"keys": {"fire": "w"}})", "must be a list"},
      {R"({"keys": {"fire": []}})", "must be a list of one or more"},
      {R"({"keys": {"fire": ["f13"]}})", "\"f13\" is not a name"},
      {R"({"keys": {"fire": ["w"]}, "pad": {"fire": ["z"]}})", "\"z\" is not a name"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(bindings.Load(Write(c.text), error)) << c.text;
    EXPECT_NE(error.find("controls.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(bindings.Keys(Control::Fire), std::vector<Key>{Key::Space}) << c.text;
  }
}

}  // namespace
