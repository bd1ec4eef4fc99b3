#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/storage/PreferenceStore.h>

#include "support/ZamborraBinary.h"

// A level heard through the state snapshots: each sound starts in the frame of what it answers.
namespace zamborra {
namespace {

using nlohmann::json;
using testing::RunZamborra;
using testing::TempDir;

constexpr double kFrame = 1.0 / 60.0;

double TimeOf(const json& s) {
  return s["frame"].get<double>() * kFrame;
}

class SoundReplayTest : public ::testing::Test {
 protected:
  SoundReplayTest() {
    // A strong tank at a level of large and extra-large balls (they split into every smaller size), with
    // a coin upgrade that drops every denomination at once. The built-in player, seed 2, meets them all.
    engine::Engine seed;
    auto& prefs = engine::PreferenceStore::Of(seed);
    prefs.Open(dir_ / "preferences.sqlite");
    prefs.SetInt("Level", 14);
    prefs.SetInt("CoinsUpgrade", 6800);
    prefs.SetInt("BulletsPerSecUpgrade", 10);
    prefs.SetInt("FireRateUpgrade", 120);
  }

  // Runs a copy of the seeded store on `actions`, with a dump every 0.1 s from 2 s to `until`.
  std::vector<json> Run(std::vector<json> actions, double until) {
    for (double t = 2.0; t <= until + 1e-9; t += 0.1) actions.push_back({{"t", t}, {"do", "dump"}});
    std::stable_sort(actions.begin(), actions.end(), [](const json& a, const json& b) {
      return a["t"].get<double>() < b["t"].get<double>();
    });
    std::string text;
    for (const json& a : actions) text += a.dump() + "\n";
    const std::string name = "run" + std::to_string(++runs_);
    std::filesystem::create_directories(dir_ / name);
    std::filesystem::copy_file(dir_ / "preferences.sqlite", dir_ / name / "preferences.sqlite");
    auto run = RunZamborra({"--headless", "--seed", "2", "--data-dir", (dir_ / name).string(), "--replay",
                            dir_.Write(name + ".jsonl", text).string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<json> game;
    for (json& s : run.snapshots)
      if (s["scene"] == "Game" && !s["audio"].is_null()) game.push_back(std::move(s));
    return game;
  }

  static const json* First(const std::vector<json>& snapshots, const std::function<bool(const json&)>& pred,
                           double after = 0.0) {
    for (const json& s : snapshots)
      if (TimeOf(s) > after && pred(s)) return &s;
    return nullptr;
  }
  static const json* At(const std::vector<json>& snapshots, double t) {
    return First(snapshots, [t](const json& s) { return TimeOf(s) >= t - 1e-6; });
  }
  static int Played(const json& s, const char* name) { return s["audio"]["played"].value(name, 0); }
  // The frame `name` last started in, up to this snapshot (-1: not among the recent sounds).
  static long long StartedAt(const json& s, const char* name) {
    long long frame = -1;
    for (const json& r : s["audio"]["recent"])
      if (r["name"] == name) frame = r["frame"].get<long long>();
    return frame;
  }

  TempDir dir_;
  int runs_ = 0;
};

TEST_F(SoundReplayTest, ALevelWithAPauseALossAContinueVideoAndTheWayBackToTheMenu) {
  std::vector<json> play = {
      {{"t", 0}, {"do", "ads"}, {"fill", true}, {"outcome", "close"}},
      {{"t", 2.0}, {"do", "autoplay"}, {"on", true}},
      {{"t", 3.0}, {"do", "app_pause"}},
      {{"t", 3.5}, {"do", "app_resume"}},
      {{"t", 4.0}, {"do", "tap"}, {"path", "Canvas/Pause"}},
      // The tank stands still from here until a ball hits it.
      {{"t", 10.0}, {"do", "autoplay"}, {"on", false}},
  };
  const auto first = Run(play, 40.0);
  const json* offer = First(first, [](const json& s) { return s["ui"]["continueOffer"] == true; });
  ASSERT_NE(offer, nullptr) << "the standing tank is never hit";
  const double lost = TimeOf(*offer);

  // Watch the continue video, then let the built-in player finish the level (it declines the next
  // continue and goes back to the menu).
  play.push_back({{"t", lost + 0.5}, {"do", "tap"}, {"path", "Canvas/RewardedVideo/Circle"}});
  play.push_back({{"t", lost + 7.0}, {"do", "autoplay"}, {"on", true}});
  const auto run = Run(play, lost + 35.0);

  // The main menu plays its music from the start.
  ASSERT_FALSE(run.empty());
  EXPECT_EQ(run.front()["audio"]["music"], "IntroSong");
  EXPECT_FALSE(run.front()["audio"]["muted"]) << "no stored setting: sound on";

  // The level start switches to the level music in the frame it starts.
  const json* start = First(run, [](const json& s) { return s["game"]["currentState"] == "Playing"; });
  ASSERT_NE(start, nullptr);
  EXPECT_EQ((*start)["audio"]["music"], "GameplaySong");
  EXPECT_GT(StartedAt(*start, "GameplaySong"), (*start)["frame"].get<long long>() - 7);

  // A pause by the background: the jingle in its frame, then nothing starts until the pause panel closes.
  const json* paused = At(run, 3.05);
  ASSERT_NE(paused, nullptr);
  EXPECT_TRUE((*paused)["audio"]["paused"]);
  EXPECT_NEAR(StartedAt(*paused, "Pause") * kFrame, 3.0, 2 * kFrame);
  const json* stillPaused = At(run, 3.95);
  EXPECT_EQ((*stillPaused)["audio"]["played"], (*paused)["audio"]["played"]);
  const json* resumed = At(run, 4.05);
  EXPECT_FALSE((*resumed)["audio"]["paused"]);
  EXPECT_NEAR(StartedAt(*resumed, "Resume") * kFrame, 4.0, 2 * kFrame);
  EXPECT_EQ((*resumed)["audio"]["music"], "GameplaySong") << "the music continues";

  // The loss: the game-over sound in the frame of the hit, and the level music stops with it.
  const json* loss = At(run, lost);
  ASSERT_NE(loss, nullptr);
  EXPECT_TRUE((*loss)["ui"]["continueOffer"]);
  EXPECT_GT(StartedAt(*loss, "GameOver"), (*loss)["frame"].get<long long>() - 7);
  EXPECT_TRUE((*loss)["audio"]["music"].is_null());
  // The hit asks for a warning feedback (a ball burst just before may still hold the cooldown).
  const json& warning = (*loss)["haptics"]["kinds"]["warning"];
  EXPECT_EQ(warning["requested"], 1);
  EXPECT_EQ(warning["given"].get<int>() + warning["droppedByCooldown"].get<int>(), 1);
  // Everything the level did until then was heard: a shot sound per volley, a pop per ball, and the coins
  // in the sounds of their values.
  EXPECT_GT(Played(*loss, "Cannon"), 0);
  EXPECT_EQ(Played(*loss, "Pop"), (*loss)["game"]["destroyedTargets"]);
  int banked = 0;
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{{"CollectCoin", 1},
                                                                                      {"CollectCoin2", 2},
                                                                                      {"CollectCoin5", 5},
                                                                                      {"CollectCoin10", 10},
                                                                                      {"CollectCoin50", 50}})
    banked += value * Played(*loss, name);
  EXPECT_EQ(banked, (*loss)["game"]["collectedCoins"]);

  // The continue video is silent; when it ends the level music comes back with the level.
  const json* video = At(run, lost + 2.0);
  EXPECT_TRUE((*video)["audio"]["muted"]);
  const json* back = At(run, lost + 6.5);
  EXPECT_FALSE((*back)["audio"]["muted"]);
  EXPECT_EQ((*back)["game"]["currentState"], "Playing");
  EXPECT_EQ((*back)["audio"]["music"], "GameplaySong");

  // Back on the main menu after the level is over: the menu music again, alone.
  const json* menu = First(
      run, [](const json& s) { return s["audio"]["music"] == "IntroSong"; }, lost + 7.0);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE((*menu)["ui"]["showingMainMenu"] || (*menu)["game"]["currentState"] != "Playing");
  EXPECT_EQ((*menu)["audio"]["playing"], 1) << "only the menu music";

  // Over the run (the player goes on to the next tries), every size of ball bounced with its own sound
  // and every coin value was collected with its own.
  const json& last = run.back();
  for (const char* name : {"HitSmall", "HitMedium", "HitLarge", "HitExtraLarge", "CollectCoin",
                           "CollectCoin2", "CollectCoin5", "CollectCoin10", "CollectCoin50"})
    EXPECT_GT(Played(last, name), 0) << name;
}

}  // namespace
}  // namespace zamborra
