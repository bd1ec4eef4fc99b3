/*
 * Plays a level twice, once with keys and once with a controller, and checks both runs with the
 * same list of expectations. RunReplay mixes a test's actions with a dump every half second, runs
 * the binary on the result and returns the snapshots, from which At picks one by its time. Both
 * scripts must therefore do the same things at matching times. Two further tests cover Escape over
 * an open panel and the messages for malformed actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ZamborraBinary.h"

// The keyboard and a game controller drive whole levels, end to end through replays.
namespace zamborra {
namespace {

using nlohmann::json;
using testing::RunZamborra;
using testing::TempDir;

json Key(double t, const char* action, const char* key) {
  return {{"t", t}, {"do", action}, {"key", key}};
}
json Pad(double t, const char* action, const char* button) {
  return {{"t", t}, {"do", action}, {"button", button}};
}

// Runs `actions` with a dump every half second up to `until`; the snapshots by half second.
std::vector<json> RunReplay(const TempDir& dir, const std::string& name, std::vector<json> actions,
                            double until) {
  // The position in the list does not matter, because the sort below moves it to the front by its
  // time.
  actions.push_back({{"t", 0}, {"do", "ads"}, {"fill", false}});  // a loss goes straight to the level end
  for (double t = 0.5; t <= until + 1e-9; t += 0.5) actions.push_back({{"t", t}, {"do", "dump"}});
  // The sort must be stable. A test's actions were added before the dumps, so a dump at 2.5 s
  // comes after a key press at 2.5 s, and the controller's release and new press of one button at
  // 16.0 s keep their order.
  std::stable_sort(actions.begin(), actions.end(),
                   [](const json& a, const json& b) { return a["t"].get<double>() < b["t"].get<double>(); });
  std::string text;
  for (const json& a : actions) text += a.dump() + "\n";
  const auto run = RunZamborra({"--headless", "--seed", "3", "--data-dir", (dir / name).string(), "--replay",
                                dir.Write(name + ".jsonl", text).string()});
  // A fatal assertion cannot be used in a function that returns a value, so a failed run is only
  // recorded here and its snapshots are still returned.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.snapshots;
}

// The first dump is at 0.5 s, so 2.5 s gives index 2.5 * 2 - 1 = 4. The time must be a multiple of
// one half; a time of 0 or one past the last dump makes at() throw.
const json& At(const std::vector<json>& snapshots, double t) {
  return snapshots.at(static_cast<std::size_t>(t * 2.0) - 1);
}
std::string State(const json& s) {
  return s["game"]["currentState"].get<std::string>();
}

// Both replays play the same level: start it, fire, steer right, pause and resume, lose with the fire
// held, leave the level-end screen, then open the upgrade drawer and close it again.
void ExpectTheLevelWasPlayed(const std::vector<json>& s) {
  EXPECT_EQ(State(At(s, 2.5)), "Playing");
  EXPECT_TRUE(At(s, 2.5)["controls"]["canFire"].get<bool>());
  // Right is held from 2.5 to 2.9 s, so the dump at 2.5 s gives the position before the move and
  // the one at 3.0 s the position after it.
  EXPECT_GT(At(s, 3.0)["controls"]["tankX"].get<double>(),
            At(s, 2.5)["controls"]["tankX"].get<double>() + 2.0);
  EXPECT_EQ(State(At(s, 3.5)), "Paused");
  EXPECT_TRUE(At(s, 3.5)["ui"]["pause"].get<bool>());
  // The same control is pressed again at 3.6 s, which resumes the level.
  EXPECT_EQ(State(At(s, 4.0)), "Playing");
  EXPECT_GT(At(s, 12.0)["game"]["score"].get<int>(), 0);
  // Fire is still held at this point, and the level-end screen stays up until a new press at 16.0
  // s.
  EXPECT_TRUE(At(s, 15.5)["ui"]["gameOver"].get<bool>());
  EXPECT_FALSE(At(s, 16.5)["ui"]["gameOver"].get<bool>());
  EXPECT_TRUE(At(s, 18.5)["ui"]["showingMainMenu"].get<bool>());
  EXPECT_EQ(At(s, 19.5)["ui"]["drawerMenu"], "upgrades");
  EXPECT_TRUE(At(s, 21.0)["ui"]["drawerMenu"].is_null());
}

TEST(DesktopControlsReplayTest, TheKeyboardAlonePlaysALevel) {
  TempDir dir;
  // Space stays down from 1.6 to 16.0 s: the one press starts the level and keeps the tank firing
  // through the pause and the loss.
  const auto s = RunReplay(dir, "keys",
                           {Key(1.6, "key_down", "space"),
                            Key(2.5, "key_down", "right"),
                            Key(2.9, "key_up", "right"),
                            Key(3.0, "key_down", "p"),
                            Key(3.1, "key_up", "p"),
                            Key(3.6, "key_down", "p"),
                            Key(3.7, "key_up", "p"),
                            Key(16.0, "key_up", "space"),
                            Key(16.0, "key_down", "enter"),
                            Key(16.1, "key_up", "enter"),
                            {{"t", 19.0}, {"do", "tap"}, {"path", "Canvas/Drawer/TabBar/Tab0/Open"}},
                            Key(20.0, "key_down", "escape"),
                            Key(20.1, "key_up", "escape")},
                           21.0);
  ExpectTheLevelWasPlayed(s);
  EXPECT_EQ(At(s, 21.0)["controls"]["pads"], 0);
}

TEST(DesktopControlsReplayTest, AControllerAlonePlaysALevel) {
  TempDir dir;
  // One button both fires and leaves the level-end screen, so it is released and pressed again at
  // 16.0 s. The stick comes back to 0.1 instead of 0, which leaves it slightly off centre for the
  // rest of the level.
  const auto s = RunReplay(dir, "pad",
                           {{{"t", 0.2}, {"do", "pad_connect"}},
                            Pad(1.6, "pad_down", "a"),
                            {{"t", 2.5}, {"do", "pad_stick"}, {"x", 1.0}},
                            {{"t", 2.9}, {"do", "pad_stick"}, {"x", 0.1}},
                            Pad(3.0, "pad_down", "start"),
                            Pad(3.1, "pad_up", "start"),
                            Pad(3.6, "pad_down", "start"),
                            Pad(3.7, "pad_up", "start"),
                            Pad(16.0, "pad_up", "a"),
                            Pad(16.0, "pad_down", "a"),
                            Pad(16.1, "pad_up", "a"),
                            {{"t", 19.0}, {"do", "tap"}, {"path", "Canvas/Drawer/TabBar/Tab0/Open"}},
                            Pad(20.0, "pad_down", "b"),
                            Pad(20.1, "pad_up", "b"),
                            {{"t", 20.5}, {"do", "pad_disconnect"}}},
                           21.0);
  ExpectTheLevelWasPlayed(s);
  EXPECT_EQ(At(s, 2.5)["controls"]["pads"], 1);
  // The controller was disconnected at 20.5 s, after its last button was released.
  EXPECT_EQ(At(s, 21.0)["controls"]["pads"], 0);
}

TEST(DesktopControlsReplayTest, EscapeClosesAPanelOverTheMenuWithoutPausingAnything) {
  TempDir dir;
  // Signing in is switched on at the start so that the tap at 2.0 s can bring up the leaderboard.
  const auto s = RunReplay(dir, "panel",
                           {{{"t", 0}, {"do", "services"}, {"signin", true}},
                            {{"t", 2.0}, {"do", "tap"}, {"path", "Canvas/MainMenu/Social/Left/Leaderboard"}},
                            Key(3.2, "key_down", "escape"),
                            Key(3.3, "key_up", "escape")},
                           5.0);
  EXPECT_EQ(At(s, 3.0)["services"]["leaderboard"], "allTime");
  EXPECT_TRUE(At(s, 5.0)["services"]["leaderboard"].is_null());
  EXPECT_EQ(State(At(s, 5.0)), "Menu");
}

TEST(DesktopControlsReplayTest, BadKeyAndControllerActionsNameTheirLine) {
  TempDir dir;
  // The four lines cover an unknown name, a missing field, a number out of range and a value of
  // the wrong type.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {R"({"t": 1, "do": "key_down", "key": "f1"})", "\"key\" must be one of"},
      {R"({"t": 1, "do": "pad_down"})", "\"button\" must be one of"},
      {R"({"t": 1, "do": "pad_stick", "x": 3})", "from -1 to 1"},
      {R"({"t": 1, "do": "pad_connect", "pad": "one"})", "whole number"},
  };
  for (const auto& c : cases) {
    const auto run = RunZamborra({"--headless", "--data-dir", (dir / "data").string(), "--replay",
                                  dir.Write("bad.jsonl", std::string(c.line) + "\n").string()});
    EXPECT_NE(run.exitCode, 0) << c.line;
    // Each file holds a single action, so the line named is the first in every case.
    EXPECT_NE(run.err.find("bad.jsonl:line 1"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace zamborra
