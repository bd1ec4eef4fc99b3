// The cost of a frame of the game scene with a full field, and whether steady play allocates.
//
//   bench_field_bench                 all three measures
//   FullField:     15 balls, 100 bullets in flight, 20 coins with their labels, coins collected (each a
//                  saved-state write); reports the median and 99th percentile frame and heap
//                  allocations per frame.
//   BulletsInFlight: the same field with 300 and then 3,000 bullets topped up every frame, many
//                  returned to their pool each frame: both medians and how many times longer the
//                  crowded frame is (ten times the bullets should cost at most ten times as much).
//   CrowdedFloor:  60 small balls piled on the floor.
//   HeadlessGame:  the whole game played by the built-in player, frames per second, against a bare
//                  Box2D world holding copies of the game's bodies stepped as often (the anchor),
//                  frame by frame: the game's frame alone, the frame with the player's thinking
//                  (which the program does outside the frame), and the whole headless program
//                  (`zamborra --headless --autoplay`, start-up and exit included) for as many frames.
//   MinuteOfPlay:  a minute of the built-in player's play drawn every frame (in a window when there is
//                  a display, else offscreen), from the frame that hands over from the start-up scene:
//                  the longest frame against the median (each frame's own work, unpaced; which frame
//                  it was, the 99th percentile, how many passed twice the median), the screens of
//                  pixels filled per frame, and the text textures made in that minute.
//   ChooseSkyline: choosing another skyline in a window paced at 60 frames a second: the frame it is
//                  chosen in, and the frames until its picture shows.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <engine/core/ComponentRegistry.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneLoader.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/PhysicsWorld.h>
#include <engine/render/Display.h>
#include <engine/render/DrawContext.h>
#include <engine/render/TextRenderer.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/skeleton/SkeletonLibrary.h>
#include <engine/storage/PreferenceStore.h>

#include "app/AutoPlayer.h"
#include "base/GamePaths.h"
#include "field/BulletManager.h"
#include "field/Coin.h"
#include "field/CoinManager.h"
#include "field/Player.h"
#include "field/Skyline.h"
#include "field/Target.h"
#include "field/TargetManager.h"
#include "field/WallColliders.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "progression/CustomizationManager.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"
#include "support/AllocationCounter.h"
#include "support/BareWorld.h"
#include "support/Percentiles.h"

namespace zamborra {
namespace {

using Clock = std::chrono::steady_clock;

// The game scene in a headless engine with its saved state in a fresh SQLite file.
class Game {
 public:
  // `draw`: with a display that draws every frame, unpaced, `width` wide (0: the display's default).
  // `scene`: the scene it opens (the start-up scene hands over to the game scene once the SDK has
  // started and the display's art is made).
  explicit Game(std::uint64_t seed = 7, bool draw = false, int scene = GameScenes::kGame, int width = 0)
      : dir_(std::filesystem::temp_directory_path() / ("zamborra-bench-" + std::to_string(::getpid()))),
        engine_(engine::EngineOptions{.seed = seed, .headless = true}) {
    engine::Log::SetVerbose(false);
    if (draw) {
      engine::Display::Options o;
      o.headless = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
      o.pace = false;
      if (width > 0) {
        o.width = width;
        o.height = width * 16 / 9;
      }
      o.spriteList = std::filesystem::path(ZAMBORRA_ASSETS) / "art" / "sprites.json";
      display_ = std::make_unique<engine::Display>(engine_, o);
    }
    std::filesystem::create_directories(dir_);
    engine::PreferenceStore::Of(engine_).Open(dir_ / "prefs.sqlite");
    GameScenes::Install(engine_, ZAMBORRA_ASSETS);
    engine::PublisherSdk::Of(engine_).SetAutoConsent(true);
    engine_.LoadScene(scene);
    if (scene == GameScenes::kGame) engine_.Advance(2);
  }
  ~Game() {
    engine_.SetScene(std::make_unique<engine::Scene>(engine_, "Closed", -1));  // before the display
    display_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  engine::Engine& engine() { return engine_; }
  engine::Display& display() { return *display_; }

 private:
  std::filesystem::path dir_;
  engine::Engine engine_;
  std::unique_ptr<engine::Display> display_;
};

float Between(engine::Engine& e, float lo, float hi) {
  return e.random().Range(lo, hi);
}

// Keeps the field full: balls that never burst, bullets topped up to 100, coins to 20 (some over the
// tank, so they are collected and written to the store).
class FullField {
 public:
  explicit FullField(Game& game, std::size_t bullets = 100) : e_(game.engine()), bullets_(bullets) {
    GameManager::Instance->currentState = GameState::Playing;
    LevelManager::Instance->targetsForLevel.clear();  // only the balls placed here
    const TargetSize sizes[] = {TargetSize::Small, TargetSize::Medium, TargetSize::Large,
                                TargetSize::ExtraLarge};
    for (int i = 0; i < 15; ++i) {
      const engine::Vector3 at{Between(e_, Left(), Right()), Between(e_, 2.0f, 12.0f), 0.0f};
      TargetManager::Instance->GetTarget(1000000000, sizes[i % 4], at, i % 2 == 0, true);
    }
    e_.Advance(30);
  }
  float Left() const { return WallColliders::bottomLeft.x + 1.0f; }
  float Right() const { return WallColliders::topRight.x - 1.0f; }
  void TopUp() {
    auto& bullets = *BulletManager::Instance;
    while (bullets.activeBullets.size() < bullets_)
      bullets.GetBullet(1.0f, {Between(e_, Left(), Right()), Between(e_, -2.0f, 14.0f), 0.0f}, 0.0f);
    auto& coins = *CoinManager::Instance;
    while (coins.activeCoins.size() < 20) {
      const bool overTank = e_.random().Range(0, 3) == 0;
      const float x = overTank ? Player::Instance->transform().Position().x : Between(e_, Left(), Right());
      coins.GetCoin({x, Between(e_, -2.0f, 4.0f)}, coins.kDenominations[e_.random().Range(0, 4)]);
    }
  }

 private:
  engine::Engine& e_;
  std::size_t bullets_;
};

void FullFieldFrame(benchmark::State& state) {
  Game game;
  if (TargetManager::Instance == nullptr || BulletManager::Instance == nullptr) {
    state.SkipWithError("the game scene has no field");
    return;
  }
  FullField field(game);
  for (int i = 0; i < 3000; ++i) {  // warm up: the pools grow to what this field needs, caches fill
    field.TopUp();
    game.engine().Advance(1);
  }
  std::vector<double> us;
  us.reserve(1 << 20);
  long long frames = 0;
  const long long allocationsBefore = AllocationCount();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    field.TopUp();
    game.engine().Advance(1);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    ++frames;
  }
  const long long allocations = AllocationCount() - allocationsBefore;
  const Percentiles p = Measure(us);
  state.counters["median_us"] = p.median;
  state.counters["p99_us"] = p.p99;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["balls"] = static_cast<double>(TargetManager::Instance->activeTargets.size());
  state.counters["bullets"] = static_cast<double>(BulletManager::Instance->activeBullets.size());
  state.counters["coins"] = static_cast<double>(CoinManager::Instance->activeCoins.size());
  state.counters["coins_banked"] = static_cast<double>(GameManager::Instance->totalCoins);
}
BENCHMARK(FullFieldFrame)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// The median frame of a full field holding `bullets` in flight, after a warm-up that grows the pools.
double MedianFrameWithBullets(std::size_t bullets, int frames) {
  Game game;
  FullField field(game, bullets);
  for (int i = 0; i < 600; ++i) {
    field.TopUp();
    game.engine().Advance(1);
  }
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const auto t0 = Clock::now();
    field.TopUp();
    game.engine().Advance(1);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  return Measure(us).median;
}

void BulletsInFlight(benchmark::State& state) {
  std::vector<double> few, many;
  for (auto _ : state) {  // each iteration one of each, so a shared machine's load falls on both
    few.push_back(MedianFrameWithBullets(300, 1000));
    many.push_back(MedianFrameWithBullets(3000, 1000));
  }
  const double a = Measure(few).median, b = Measure(many).median;
  state.counters["us_300"] = a;
  state.counters["us_3000"] = b;
  state.counters["times_longer"] = a > 0 ? b / a : 0;
}
BENCHMARK(BulletsInFlight)->Iterations(3)->Unit(benchmark::kMillisecond);

void CrowdedFloor(benchmark::State& state) {
  Game game;
  if (TargetManager::Instance == nullptr) {
    state.SkipWithError("the game scene has no field");
    return;
  }
  GameManager::Instance->currentState = GameState::Menu;  // nothing is released, nothing ends the level
  const float left = WallColliders::bottomLeft.x + 1.0f, right = WallColliders::topRight.x - 1.0f;
  for (int i = 0; i < 60; ++i) {
    const engine::Vector3 at{left + (right - left) * static_cast<float>(i % 12) / 11.0f,
                             0.0f + 1.5f * (i / 12), 0};
    TargetManager::Instance->GetTarget(1000000000, TargetSize::Small, at, i % 2 == 0, true);
  }
  game.engine().Advance(600);  // they fall and pile up
  std::vector<double> us;
  us.reserve(1 << 20);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    game.engine().Advance(1);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  const Percentiles p = Measure(us);
  state.counters["median_us"] = p.median;
  state.counters["p99_us"] = p.p99;
  state.counters["balls"] = static_cast<double>(TargetManager::Instance->activeTargets.size());
}
BENCHMARK(CrowdedFloor)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Seconds that `zamborra --headless --autoplay --frames N` takes from its start to its exit, on a
// fresh data folder; negative when it fails.
double HeadlessProgramSeconds(long long frames) {
  const auto data =
      std::filesystem::temp_directory_path() / ("zamborra-headless-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string dir = data.string(), count = std::to_string(frames);
  const auto t0 = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    ::execl(ZAMBORRA_BINARY, ZAMBORRA_BINARY, "--headless", "--autoplay", "--frames", count.c_str(),
            "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  std::filesystem::remove_all(data);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void HeadlessGame(benchmark::State& state) {
  Game game;
  AutoPlayer player(game.engine());
  player.SetOn(true);
  auto& physics = engine::PhysicsWorld::Of(*game.engine().scene());
  const float step = game.engine().time().fixedDeltaTime;
  // The anchor follows the game's bodies: copied anew every second of play, and stepped right after
  // each game frame as many times as that frame stepped the game's world.
  std::unique_ptr<b2World> bare = CopyWorld(physics);
  double playerSeconds = 0, frameSeconds = 0, bareSeconds = 0;
  long long frames = 0;
  for (auto _ : state) {
    const std::int64_t stepsBefore = physics.StepCount();
    const auto t0 = Clock::now();
    player.BeforeFrame();
    const auto t1 = Clock::now();
    game.engine().Advance(1);
    const auto t2 = Clock::now();
    for (std::int64_t i = physics.StepCount() - stepsBefore; i > 0; --i) bare->Step(step, 8, 3);
    const auto t3 = Clock::now();
    playerSeconds += std::chrono::duration<double>(t1 - t0).count();
    frameSeconds += std::chrono::duration<double>(t2 - t1).count();
    bareSeconds += std::chrono::duration<double>(t3 - t2).count();
    if (++frames % 60 == 0) {
      state.PauseTiming();
      bare = CopyWorld(physics);
      state.ResumeTiming();
    }
  }
  const double programSeconds = HeadlessProgramSeconds(frames);
  const auto perSecond = [frames](double seconds) {
    return seconds > 0 ? static_cast<double>(frames) / seconds : 0;
  };
  const double bareFps = perSecond(bareSeconds), frameFps = perSecond(frameSeconds);
  const double playedFps = perSecond(frameSeconds + playerSeconds), programFps = perSecond(programSeconds);
  const auto slower = [bareFps](double fps) { return fps > 0 ? bareFps / fps : 0; };
  state.counters["bare_box2d_fps"] = bareFps;
  state.counters["frame_fps"] = frameFps;
  state.counters["frame_times_slower"] = slower(frameFps);
  state.counters["with_player_fps"] = playedFps;
  state.counters["with_player_times_slower"] = slower(playedFps);
  state.counters["program_fps"] = programFps;
  state.counters["program_times_slower"] = slower(programFps);
  state.counters["bodies"] = static_cast<double>(physics.World().GetBodyCount());
  state.counters["level"] = LevelManager::Instance ? LevelManager::Instance->currLvlIndex : -1;
  if (programSeconds < 0) state.SkipWithError("zamborra --headless --autoplay failed");
}
BENCHMARK(HeadlessGame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void MinuteOfPlay(benchmark::State& state) {
  Game game(7, true, GameScenes::kStartup);
  std::vector<double> ms;
  ms.reserve(4096);
  // The splash is not play: the minute starts with the frame that opens the game scene.
  for (int i = 0; i < 100000 && game.engine().scene()->buildIndex() != GameScenes::kGame; ++i) {
    const auto t0 = Clock::now();
    game.engine().Frame(1.0 / 60.0);
    ms.assign(1, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  AutoPlayer player(game.engine());
  player.SetOn(true);
  const auto& text = engine::TextRenderer::Of(game.engine());
  const std::uint64_t textBefore = text.TexturesMade();
  auto& display = game.display();
  std::vector<double> screens;
  int textFrames = 0;  // frames that made a text texture, and the longest of them
  double longestText = 0;
  screens.reserve(4096);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::uint64_t made = text.TexturesMade();
    player.BeforeFrame();
    game.engine().Frame(1.0 / 60.0);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (text.TexturesMade() != made) {
      ++textFrames;
      longestText = std::max(longestText, ms.back());
    }
    if (display.Context().PixelsFilled() > 0)
      screens.push_back(display.Context().PixelsFilled() / (static_cast<double>(display.Viewport().width) *
                                                            static_cast<double>(display.Viewport().height)));
  }
  const double minutes = static_cast<double>(ms.size()) / 3600.0;
  const auto longestAt = std::max_element(ms.begin(), ms.end());
  const double longest = *longestAt;
  // Which frame it was (0 opens the game scene, 1 is its first drawn frame): a load, a first draw, or
  // the machine.
  state.counters["longest_frame"] = static_cast<double>(longestAt - ms.begin());
  state.counters["opening_ms"] = ms[0];
  state.counters["first_drawn_ms"] = ms.size() > 1 ? ms[1] : 0;
  const Percentiles p = Measure(ms);
  state.counters["median_ms"] = p.median;
  state.counters["p99_ms"] = p.p99;
  state.counters["longest_ms"] = longest;
  state.counters["longest_per_median"] = p.median > 0 ? longest / p.median : 0;
  state.counters["frames_over_twice_median"] =
      static_cast<double>(ms.end() - std::upper_bound(ms.begin(), ms.end(), 2.0 * p.median));
  const Percentiles filled = Measure(screens);
  state.counters["screens_filled_median"] = filled.median;
  state.counters["screens_filled_p99"] = filled.p99;
  state.counters["text_textures_per_min"] = static_cast<double>(text.TexturesMade() - textBefore) / minutes;
  state.counters["text_frames"] = textFrames;
  state.counters["longest_text_frame_ms"] = longestText;
}
BENCHMARK(MinuteOfPlay)->Iterations(3600)->Unit(benchmark::kMillisecond);

// Choosing another skyline in the shop, in a window paced at 60 frames a second: the frame it is
// chosen in, the longest frame until its picture shows, and how many frames and milliseconds that
// takes (each skyline chosen once, its art not made before: no disk cache), in a W-wide window.
void ChooseSkyline(benchmark::State& state) {
  Game game(7, true, GameScenes::kStartup, static_cast<int>(state.range(0)));
  for (int i = 0; i < 100000 && game.engine().scene()->buildIndex() != GameScenes::kGame; ++i)
    game.engine().Frame(1.0 / 60.0);
  auto paced = [&game] {
    const auto t0 = Clock::now();
    game.engine().Frame(1.0 / 60.0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (ms < 1000.0 / 60.0)
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(1000.0 / 60.0 - ms));
    return ms;
  };
  for (int i = 0; i < 120; ++i) paced();
  CustomizationManager& custom = *CustomizationManager::Instance;
  const int count = static_cast<int>(custom.skylines.size());
  std::vector<double> choosing, longest, frames, waited;
  int next = custom.currSkyline;
  for (auto _ : state) {
    next = (next + 1) % count;
    const engine::SceneObject& chosen = custom.skylines[next]->object();
    const auto t0 = Clock::now();
    custom.SetSkyline(next);  // a tap in the frame; what it costs lands in that frame and its draw
    const double set = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    choosing.push_back(set + paced());
    double worst = 0;
    int n = 0;
    for (; n < 600 && !chosen.activeSelf(); ++n) worst = std::max(worst, paced());
    longest.push_back(worst);
    frames.push_back(n);
    waited.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    for (int i = 0; i < 30; ++i) paced();
  }
  state.counters["choosing_frame_ms"] = Measure(choosing).median;
  state.counters["choosing_frame_max_ms"] = *std::max_element(choosing.begin(), choosing.end());
  state.counters["longest_frame_until_shown_ms"] = *std::max_element(longest.begin(), longest.end());
  state.counters["frames_until_shown"] = Measure(frames).median;
  state.counters["ms_until_shown"] = Measure(waited).median;
}
BENCHMARK(ChooseSkyline)->ArgName("width")->Arg(540)->Arg(1080)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zamborra

BENCHMARK_MAIN();
