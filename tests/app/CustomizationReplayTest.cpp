/*
 * Plays the customization drawer through scripted taps and swipes and checks the state that the
 * headless game dumps. Each test seeds a preference store in a temporary folder of its own, writes
 * a replay with one JSON action a line, runs the game on that folder and compares the snapshots,
 * which come in the order of the replay's dump actions. Seeding has to be finished before the game
 * starts, because both use the same preferences.sqlite. Where persistence matters, a second run
 * without a replay uses the same folder, so what it shows was saved by the first.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <engine/core/Engine.h>
#include <engine/storage/PreferenceStore.h>

#include "support/ZamborraBinary.h"

namespace zamborra {
namespace {

using testing::RunZamborra;
using testing::TempDir;

// Tests append the control to these paths, for example "/Open" or "/Close" to the tab and
// "/Mode/Switch" to the menu.
constexpr const char* kTab = "Canvas/Drawer/TabBar/Tab1";
constexpr const char* kMenu = "Canvas/Drawer/Customization/Menu";

// The engine is local so that its store is gone before the game opens the same file; a store still
// held makes the game exit as already running. Keys left out of `values` are not written, so the
// game starts with its own defaults for them.
void Seed(const TempDir& dir, const std::map<std::string, int>& values) {
  engine::Engine engine;
  auto& prefs = engine::PreferenceStore::Of(engine);
  prefs.Open(dir / "preferences.sqlite");
  for (const auto& [key, value] : values) prefs.SetInt(key, value);
}

// The path goes into the JSON unescaped, so it must hold no quote or backslash. The closing
// newline lets the results be joined with + into a replay of one action a line.
std::string Tap(double t, const std::string& path) {
  return R"({"t": )" + std::to_string(t) + R"(, "do": "tap", "path": ")" + path + "\"}\n";
}
// For actions that need nothing but a time, such as "dump" or "pointer_up".
std::string Do(double t, const std::string& what) {
  return R"({"t": )" + std::to_string(t) + R"(, "do": ")" + what + "\"}\n";
}
// A finger down on the shop's pages at 4 s that moves left `step` units every 0.03 s, twenty times.
std::string SwipeOverThePages(int fromX, int step) {
  // The finger is still down when the text ends. The caller adds the release or the leave, later
  // than the last move at 4.0 + 0.03 * 20 = 4.6 s.
  std::string swipe =
      R"({"t": 4.0, "do": "pointer_down", "x": )" + std::to_string(fromX) + R"(, "y": 754})" + "\n";
  // Each x is counted from the start: 740 with step 20 ends at 340, while 700 with step 45 is at
  // -20 by the sixteenth move and ends at -200, off the window.
  for (int i = 1; i <= 20; ++i)
    swipe += R"({"t": )" + std::to_string(4.0 + 0.03 * i) + R"(, "do": "pointer_move", "x": )" +
             std::to_string(fromX - step * i) + R"(, "y": 754})" + "\n";
  return swipe;
}

// The next body is bought with coins at the carousel's centre, closed into the drawer, and worn in
// play; a second start keeps it.
TEST(CustomizationReplayTest, ABodyBoughtWithCoinsIsWornInPlayAndAfterARestart) {
  TempDir dir;
  // Exactly the price of the body, so the balance checked below is 0.
  Seed(dir, {{"totalCoins", 5000}});
  const std::string m = kMenu;
  // The first dump comes after the purchase with the drawer still open, the second after the
  // drawer is closed and a tap on the field has started a level.
  const auto replay =
      dir.Write("body.jsonl", Tap(2.0, std::string(kTab) + "/Open") + Tap(3.5, m + "/Tank/TopRow/Right") +
                                  Tap(4.5, m + "/Tank/TopRow/CentreCoins") + Do(5.0, "dump") +
                                  Tap(5.5, std::string(kTab) + "/Close") + Tap(8.0, "Canvas/PlayField") +
                                  Do(9.5, "dump"));
  const auto run =
      RunZamborra({"--headless", "--data-dir", dir.path().string(), "--replay", replay.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.snapshots.size(), 2u) << run.out;
  const auto& bought = run.snapshots[0]["customization"];
  EXPECT_EQ(run.snapshots[0]["game"]["totalCoins"], 0);
  // Body 2 is in the middle of the five cells after one step to the right; the row wraps round, so
  // 8 stands before 1.
  EXPECT_EQ(bought["bodyCells"], (nlohmann::json{8, 1, 2, 3, 4}));
  EXPECT_EQ(bought["unlockedBodies"], (nlohmann::json{1, 2}));
  EXPECT_EQ(bought["partsText"], "3/16");
  const auto& play = run.snapshots[1];
  EXPECT_EQ(play["game"]["currentState"], "Playing");
  EXPECT_EQ(play["customization"]["tankBody"], "tank_body_2");
  // Buying a body leaves the wheels as they were.
  EXPECT_EQ(play["customization"]["tankWheels"], "tank_wheels_1");

  // No replay this time: the data folder is all that this start shares with the first one, and
  // --dump-state supplies the snapshot.
  const auto again =
      RunZamborra({"--headless", "--data-dir", dir.path().string(), "--frames", "120", "--dump-state"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  const auto& kept = again.LastSnapshot()["customization"];
  EXPECT_EQ(kept["tankBody"], "tank_body_2");
  EXPECT_EQ(kept["unlockedBodies"], (nlohmann::json{1, 2}));
}

// A swipe brings the first locked page to the centre; a diamond buys it, the page turns into the
// skyline won and the play field shows it; a second start keeps it and the tab last opened.
TEST(CustomizationReplayTest, ASkylineBoughtWithADiamondChangesThePlayField) {
  TempDir dir;
  Seed(dir, {{"totalDiamonds", 1}});
  const std::string m = kMenu;
  // The finger travels 400 units and rests from 4.6 s until it lifts at 4.9 s; the dump at 5.5 s
  // leaves the list time to settle.
  const std::string swipe = SwipeOverThePages(740, 20) + Do(4.9, "pointer_up");
  // The tab has to be switched before 4.0 s, when the swipe begins. The three dumps show the
  // locked page, the page just bought and the level in play.
  const auto replay =
      dir.Write("skyline.jsonl", Tap(2.0, std::string(kTab) + "/Open") + Tap(3.0, m + "/TabSwitch") + swipe +
                                     Do(5.5, "dump") + Tap(6.0, m + "/Skylines/CentreDiamond") +
                                     Do(6.5, "dump") + Tap(7.0, std::string(kTab) + "/Close") +
                                     Tap(9.0, "Canvas/PlayField") + Do(10.0, "dump"));
  const auto run =
      RunZamborra({"--headless", "--data-dir", dir.path().string(), "--replay", replay.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.snapshots.size(), 3u) << run.out;
  const auto& locked = run.snapshots[0]["customization"];
  EXPECT_EQ(locked["tab"], "skylines");
  EXPECT_EQ(locked["centrePage"], 1);
  EXPECT_EQ(locked["centreLabel"], "LOCKED");
  EXPECT_EQ(locked["currSkyline"], 0) << "a locked page leaves the field as it is";

  const auto& bought = run.snapshots[1]["customization"];
  EXPECT_EQ(run.snapshots[1]["game"]["totalDiamonds"], 0);
  // The test does not fix which skyline is won, so it checks the range once and compares
  // everything later with this value.
  const int won = bought["currSkyline"];
  EXPECT_GE(won, 1);
  EXPECT_LE(won, 4) << "the last locked skyline and the placeholder are never the first won";
  EXPECT_EQ(bought["centrePageSkyline"], bought["skylineName"]);
  EXPECT_EQ(bought["centreLabel"], bought["skylineName"]);
  EXPECT_EQ(bought["centrePageLocked"], false);
  // Skyline 0 is there from the start, and one diamond adds exactly one more.
  EXPECT_EQ(bought["unlockedSkylines"], (nlohmann::json{0, won}));

  const auto& play = run.snapshots[2];
  EXPECT_EQ(play["game"]["currentState"], "Playing");
  EXPECT_EQ(play["customization"]["skylineShown"], bought["skylineName"]);
  EXPECT_EQ(play["prefs"]["currSkyline"], won);

  const auto again =
      RunZamborra({"--headless", "--data-dir", dir.path().string(), "--frames", "120", "--dump-state"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // Nothing opens the drawer in this run, so the tab can only come from the store.
  const auto& kept = again.LastSnapshot()["customization"];
  EXPECT_EQ(kept["skylineShown"], bought["skylineName"]);
  EXPECT_EQ(kept["tab"], "skylines");
}

// A swipe of the shop's pages that runs off the window's left edge, where the mouse leaves the window:
// no level starts behind the open drawer, and the list comes to rest on a page, whose buy control
// then works.
TEST(CustomizationReplayTest, ASwipeOffTheWindowStartsNoLevelAndTheListRestsOnAPage) {
  TempDir dir;
  Seed(dir, {{"totalDiamonds", 1}});
  const std::string m = kMenu;
  // The pointer leaves at 4.7 s and no pointer_up ever follows. The dump 0.05 s later catches the
  // moment when a release taken for a tap on the field would show.
  const std::string swipe = SwipeOverThePages(700, 45) + Do(4.7, "pointer_leave") + Do(4.75, "dump");
  const auto replay = dir.Write("leave.jsonl", Tap(2.0, std::string(kTab) + "/Open") +
                                                   Tap(3.0, m + "/TabSwitch") + swipe + Do(7.0, "dump") +
                                                   Tap(7.5, m + "/Skylines/CentreDiamond") + Do(8.0, "dump"));
  const auto run =
      RunZamborra({"--headless", "--data-dir", dir.path().string(), "--replay", replay.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.snapshots.size(), 3u) << run.out;
  // Holds right after the leave, once the list is at rest, and after the purchase.
  for (const auto& s : run.snapshots) {
    EXPECT_EQ(s["game"]["currentState"], "Menu");
    EXPECT_EQ(s["customization"]["open"], true);
  }
  const auto& rest = run.snapshots[1]["customization"];
  // A lower bound only, since this swipe covers 900 units against the 400 that bring page 1 to the
  // centre.
  EXPECT_GE(rest["centrePage"], 1) << "the swipe went on past the first page";
  EXPECT_EQ(rest["centrePageLocked"], true);
  EXPECT_EQ(rest["centreLabel"], "LOCKED");
  const auto& bought = run.snapshots[2];
  EXPECT_EQ(bought["game"]["totalDiamonds"], 0) << "the list rests on the page, so its control works";
  EXPECT_EQ(bought["customization"]["unlockedSkylines"].size(), 2u);
}

// With the tank's shuffle switched on, the way back to the main menu after a level puts on another
// unlocked body; the switch survives a restart.
TEST(CustomizationReplayTest, ShuffleChangesTheTankOnTheWayBackToTheMenu) {
  TempDir dir;
  // Body 3 is worn and 5 is unlocked; with body 1, which needs no seeding, the shuffle has 1 and 5
  // to change to.
  Seed(dir, {{"tank_body_3", 1}, {"tank_body_5", 1}, {"currTankTop", 3}});
  // Autoplay runs from 6 s to 40 s, and the dump at 20 s falls within play. The last dump has the
  // same time as the switch-off and stands after it in the file.
  const auto replay = dir.Write(
      "shuffle.jsonl", Tap(2.0, std::string(kTab) + "/Open") + Tap(3.5, std::string(kMenu) + "/Mode/Switch") +
                           Do(3.8, "dump") + Tap(4.0, std::string(kTab) + "/Close") +
                           R"({"t": 6, "do": "autoplay", "on": true})"
                           "\n" +
                           Do(20.0, "dump") +
                           R"({"t": 40, "do": "autoplay", "on": false})"
                           "\n" +
                           Do(40.0, "dump"));
  // The fixed seed makes the run repeatable, though the checks accept either of the two other
  // bodies.
  const auto run = RunZamborra(
      {"--headless", "--seed", "1", "--data-dir", dir.path().string(), "--replay", replay.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.snapshots.size(), 3u) << run.out;
  EXPECT_EQ(run.snapshots[0]["customization"]["mode"], "SHUFFLE");
  EXPECT_EQ(run.snapshots[0]["prefs"]["shuffleTank"], 1);
  EXPECT_EQ(run.snapshots[1]["customization"]["tankBody"], "tank_body_3") << "no shuffle during play";
  const auto& back = run.snapshots[2]["customization"];
  const int body = back["currTankTop"];
  EXPECT_TRUE(body == 1 || body == 5) << body;
  EXPECT_EQ(back["tankBody"], "tank_body_" + std::to_string(body));
  EXPECT_EQ(back["tankWheels"], "tank_wheels_1") << "only one set of wheels: they stay";

  const auto again =
      RunZamborra({"--headless", "--data-dir", dir.path().string(), "--frames", "120", "--dump-state"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  const auto& kept = again.LastSnapshot()["customization"];
  EXPECT_EQ(kept["shuffleTank"], true);
  EXPECT_EQ(kept["mode"], "SHUFFLE");
  // The second start plays no level, so the body chosen by the shuffle must still be on.
  EXPECT_EQ(kept["currTankTop"], body);
}

}  // namespace
}  // namespace zamborra
