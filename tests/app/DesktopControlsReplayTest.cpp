#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/storage/PreferenceStore.h>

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

// Runs `actions` with a dump every half second up to `until`; the snapshots by half second. Without an
// "ads" line the publisher has no videos, so a loss goes straight to the level end.
std::vector<json> RunReplay(const TempDir& dir, const std::string& name, std::vector<json> actions,
                            double until) {
  if (std::none_of(actions.begin(), actions.end(), [](const json& a) { return a["do"] == "ads"; }))
    actions.push_back({{"t", 0}, {"do", "ads"}, {"fill", false}});
  for (double t = 0.5; t <= until + 1e-9; t += 0.5) actions.push_back({{"t", t}, {"do", "dump"}});
  std::stable_sort(actions.begin(), actions.end(),
                   [](const json& a, const json& b) { return a["t"].get<double>() < b["t"].get<double>(); });
  std::string text;
  for (const json& a : actions) text += a.dump() + "\n";
  const auto run = RunZamborra({"--headless", "--seed", "2", "--data-dir", (dir / name).string(), "--replay",
                                dir.Write(name + ".jsonl", text).string()});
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

// The keys a player would use on a panel, by keyboard and by controller.
struct PanelKeys {
  const char* name;
  std::vector<json> (*press)(double t, const char* what);
  const char* fire;
  const char* confirm;
  const char* back;
};
std::vector<json> PressKey(double t, const char* key) {
  return {Key(t, "key_down", key), Key(t + 0.1, "key_up", key)};
}
std::vector<json> PressPad(double t, const char* button) {
  return {Pad(t, "pad_down", button), Pad(t + 0.1, "pad_up", button)};
}
const PanelKeys kPanelKeys[] = {{"keys", PressKey, "space", "enter", "escape"},
                                {"pad", PressPad, "a", "a", "b"}};

std::vector<json> Join(std::vector<std::vector<json>> parts) {
  std::vector<json> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  if (std::any_of(all.begin(), all.end(),
                  [](const json& a) { return a["do"].get<std::string>().starts_with("pad"); }))
    all.push_back({{"t", 0.1}, {"do", "pad_connect"}});
  return all;
}
json Tap(double t, const char* path) {
  return {{"t", t}, {"do", "tap"}, {"path", path}};
}

// The offline earnings wait on a panel at start. Its main action and its way out both collect them;
// a fire key held from the panel on does not start the level once the panel has gone.
TEST(DesktopControlsReplayTest, TheOfflinePanelTakesTheKeysUntilItsCoinsAreCollected) {
  for (const PanelKeys& k : kPanelKeys)
    for (const bool byBack : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (byBack ? " back" : " fire"));
      TempDir dir;
      {
        engine::Engine seed;
        auto& prefs = engine::PreferenceStore::Of(seed);
        prefs.Open(dir / k.name / "preferences.sqlite");
        prefs.SetInt("Level", 7);
        prefs.SetString("EndTime", "2000-01-01 00:00:00");  // long ago: a whole day's earnings
      }
      const std::vector<json> collect = byBack ? k.press(2.0, k.back) : k.press(2.0, k.fire);
      const auto s = RunReplay(dir, k.name,
                               Join({byBack ? collect : std::vector<json>{collect.front()},
                                     k.press(4.0, k.fire), k.press(5.0, k.fire)}),
                               5.5);
      EXPECT_TRUE(At(s, 1.5)["ui"]["offlineCoins"].get<bool>());
      EXPECT_FALSE(At(s, 3.5)["ui"]["offlineCoins"].get<bool>());
      EXPECT_EQ(At(s, 3.5)["game"]["totalCoins"], 240);
      EXPECT_EQ(State(At(s, 3.5)), "Menu") << "the hold that began on the panel started the level";
      EXPECT_EQ(State(At(s, 5.5)), "Playing");
    }
}

// A lost level with a video to give: the offer's decline shows after 3 s and the way out takes it
// then; the main action plays the video, whose close control the same keys answer.
TEST(DesktopControlsReplayTest, TheContinueOfferAndItsVideoAnswerTheKeys) {
  for (const PanelKeys& k : kPanelKeys) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    const json ads = {{"t", 0}, {"do", "ads"}, {"fill", true}, {"outcome", "person"}};
    // The tank does not fire, so the first balls end the level at about 5.5 s.
    const auto declined =
        RunReplay(dir, std::string(k.name) + "-decline",
                  Join({{ads}, PressKey(2.5, "space"), k.press(6.5, k.back), k.press(9.5, k.back)}), 10.5);
    EXPECT_TRUE(At(declined, 7.5)["ui"]["continueOffer"].get<bool>()) << "declined before the control showed";
    EXPECT_FALSE(At(declined, 10.5)["ui"]["continueOffer"].get<bool>());
    EXPECT_TRUE(At(declined, 10.5)["ui"]["gameOver"].get<bool>());

    const auto watched = RunReplay(
        dir, std::string(k.name) + "-watch",
        Join({{ads}, PressKey(2.5, "space"), k.press(6.5, k.confirm), k.press(13.0, k.confirm)}), 14.0);
    EXPECT_TRUE(At(watched, 7.0)["ads"]["playing"].get<bool>());
    EXPECT_EQ(State(At(watched, 14.0)), "Playing") << "the watched video's close continues the level";
  }
}

// Over the settings panel and the share sheet the fire key does the panel's main action (close the
// settings, copy the share text) and starts nothing; the way out closes each.
TEST(DesktopControlsReplayTest, TheSettingsPanelAndTheShareSheetTakeTheKeys) {
  for (const PanelKeys& k : kPanelKeys) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    const auto s = RunReplay(dir, k.name,
                             Join({{Tap(2.2, "Canvas/MainMenu/SettingsButton")},
                                   {k.press(2.9, k.fire).front()},
                                   {Tap(3.6, "Canvas/MainMenu/SettingsButton")},
                                   {k.press(4.0, k.fire).back()},
                                   k.press(4.3, k.back),
                                   {Tap(5.0, "Canvas/MainMenu/Social/Right/Share")},
                                   {k.press(5.5, k.fire).front()},
                                   k.press(6.5, k.back)}),
                             7.5);
    EXPECT_TRUE(At(s, 2.5)["ui"]["settings"].get<bool>());
    EXPECT_FALSE(At(s, 3.5)["ui"]["settings"].get<bool>()) << "the main action closes the settings";
    EXPECT_TRUE(At(s, 4.0)["ui"]["settings"].get<bool>());
    EXPECT_EQ(State(At(s, 4.0)), "Menu") << "a level started behind the settings";
    EXPECT_FALSE(At(s, 5.0)["ui"]["settings"].get<bool>());
    EXPECT_TRUE(At(s, 6.0)["share"]["panelOpen"].get<bool>());
    EXPECT_EQ(State(At(s, 6.0)), "Menu") << "a level started behind the share sheet";
    EXPECT_FALSE(At(s, 7.5)["share"]["panelOpen"].get<bool>());
  }
}

// The controller that plays is pulled out mid-level: the level pauses, as it does for a phone call
// (another one pulled out before the level changed nothing).
TEST(DesktopControlsReplayTest, AControllerUnpluggedMidLevelPausesIt) {
  TempDir dir;
  const auto s = RunReplay(dir, "unplug",
                           {{{"t", 0.2}, {"do", "pad_connect"}},
                            {{"t", 0.3}, {"do", "pad_connect"}, {"pad", 2}},
                            {{"t", 1.0}, {"do", "pad_disconnect"}, {"pad", 2}},
                            Pad(1.6, "pad_down", "a"),
                            {{"t", 3.0}, {"do", "pad_disconnect"}}},
                           3.5);
  EXPECT_EQ(State(At(s, 2.5)), "Playing");
  EXPECT_EQ(State(At(s, 3.5)), "Paused");
  EXPECT_TRUE(At(s, 3.5)["ui"]["pause"].get<bool>());
}

// controls.json in the data folder remaps the keys; a damaged one is named on stderr and the defaults
// play.
TEST(DesktopControlsReplayTest, TheDataFoldersControlsFileRemapsTheKeys) {
  const struct {
    const char* file;
    const char* key;     // the one that starts the level
    const char* unused;  // one that does not
    bool damaged;
  } cases[] = {
      {R"({"keys": {"fire": ["w"], "confirm": ["enter"]}})", "w", "space", false},
      {R"({"keys": {"fire": ["w"]})", "space", "w", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "controls.json") << c.file;
    const std::string replay =
        Key(2.5, "key_down", c.unused).dump() + "\n" + Key(2.6, "key_up", c.unused).dump() + "\n" +
        json{{"t", 3.0}, {"do", "dump"}}.dump() + "\n" + Key(3.2, "key_down", c.key).dump() + "\n" +
        json{{"t", 4.0}, {"do", "dump"}}.dump() + "\n";
    const auto run = RunZamborra({"--headless", "--data-dir", (dir / "data").string(), "--replay",
                                  dir.Write("r.jsonl", replay).string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.snapshots.size(), 2u);
    EXPECT_EQ(State(run.snapshots[0]), "Menu");
    EXPECT_EQ(State(run.snapshots[1]), "Playing");
    EXPECT_EQ(run.err.find("controls.json") != std::string::npos, c.damaged) << run.err;
  }
}

TEST(DesktopControlsReplayTest, BadKeyAndControllerActionsNameTheirLine) {
  TempDir dir;
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {R"({"t": 1, "do": "key_down", "key": "f1"})", "\"key\" must be one of"},
      {R"({"t": 1, "do": "pad_down"})", "\"button\" must be one of"},
      {R"({"t": 1, "do": "pad_stick", "x": 3})", "from -1 to 1"},
      {R"({"t": 1, "do": "pad_stick", "y": -1.5})", "\"y\" of the stick goes from -1 to 1"},
      {R"({"t": 1, "do": "pad_connect", "pad": "one"})", "whole number"},
  };
  for (const auto& c : cases) {
    const auto run = RunZamborra({"--headless", "--data-dir", (dir / "data").string(), "--replay",
                                  dir.Write("bad.jsonl", std::string(c.line) + "\n").string()});
    EXPECT_NE(run.exitCode, 0) << c.line;
    EXPECT_NE(run.err.find("bad.jsonl:line 1"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace zamborra
