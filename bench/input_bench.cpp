// How long a pointer event waits for the game to read it, and how long the game then takes to show it.
//
//   xvfb-run -a -s "-screen 0 1280x2048x24" bench_input_bench
//   PointerToFrame: the game scene in play in a window, paced as the program paces it, interleaved every
//                   two seconds with the anchor: a bare SDL loop in its own window that polls, draws a
//                   rectangle where the pointer is and presents with vsync. A second thread moves the
//                   held pointer (SDL_PushEvent) at a random moment once the last move has been shown.
//                   For each move: event to the frame that reads it (in the game, the frame whose
//                   pointer has it; tank_moved is the share of those frames that also moved the tank),
//                   read to the present that shows it, and event to that present; medians for the game
//                   and the bare loop with the game's ratio to the bare, and the frames longer than 1.5
//                   periods (long_frames) per thousand.
//
// Events come at random moments and a frame reads them once, so however late in its wait a loop reads
// them, the wait for the read averages half a period; what the pacing changes is the time from the read
// to the picture.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/core/System.h>
#include <engine/input/Pointer.h>
#include <engine/render/Display.h>
#include <engine/storage/PreferenceStore.h>

#include "field/Player.h"
#include "field/TargetManager.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "scenes/GameScenes.h"
#include "support/Percentiles.h"

namespace zamborra {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLeft = 150, kRight = 390, kRow = 700;  // window pixels, over the field below the balls

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Moves the pointer between two points, one move at a time, each at a random moment after the last
// one was shown.
class Mover {
 public:
  Mover() : thread_([this] { Run(); }) {}
  ~Mover() {
    stop_ = true;
    thread_.join();
  }
  // The move in flight, if any: when it was sent and where to.
  bool Pending() const { return sent_.load() != shown_.load(); }
  Clock::time_point SentAt() const { return sentAt_; }
  int Target() const { return sent_.load() % 2 ? kRight : kLeft; }
  void Shown() { shown_.store(sent_.load()); }
  void Hold(bool hold) { hold_ = hold; }

 private:
  void Run() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> gapUs(3000, 40000);
    while (!stop_) {
      if (Pending() || hold_) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(gapUs(random)));
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.x = (sent_.load() + 1) % 2 ? kRight : kLeft;
      e.motion.y = kRow;
      sentAt_ = Clock::now();
      sent_.fetch_add(1);
      SDL_PushEvent(&e);
    }
  }

  std::atomic<int> sent_{0};
  std::atomic<int> shown_{0};
  std::atomic<bool> hold_{true};
  std::atomic<bool> stop_{false};
  Clock::time_point sentAt_{};  // written before sent_ moves on
  std::thread thread_;
};

struct Delays {
  std::vector<double> toRead, toPresent, total, intervals;
  int moved = 0;
  Clock::time_point lastPresent{};
  // A present at `now`; `readAt` when its frame read the move in flight.
  void Present(Mover& mover, Clock::time_point now, std::optional<Clock::time_point> readAt, bool measuring) {
    if (measuring && lastPresent != Clock::time_point{}) intervals.push_back(Ms(now - lastPresent));
    lastPresent = now;
    if (!readAt) return;
    if (measuring) {
      toRead.push_back(Ms(*readAt - mover.SentAt()));
      toPresent.push_back(Ms(now - *readAt));
      total.push_back(Ms(now - mover.SentAt()));
    }
    mover.Shown();
  }
  void Reserve() {
    for (auto* v : {&toRead, &toPresent, &total, &intervals}) v->reserve(1 << 14);
  }
  double LongFramesPerThousand(double periodMs) const {
    const auto n =
        std::count_if(intervals.begin(), intervals.end(), [&](double ms) { return ms > 1.5 * periodMs; });
    return intervals.empty() ? 0.0 : 1000.0 * static_cast<double>(n) / static_cast<double>(intervals.size());
  }
};

// Watches the game's frames: after the pointer has applied the window's events, after Update, after
// the present.
class Watch final : public engine::System {
 public:
  Watch(engine::Engine& engine, Mover& mover, Delays& delays)
      : engine_(engine), mover_(mover), delays_(delays) {}
  int Order() const override { return 150; }
  void Poll(engine::Engine&) override {
    reading_ = false;
    if (!mover_.Pending() || !Player::Instance) return;
    const auto& pointer = engine::Pointer::Of(engine_);
    const float expected = static_cast<float>(mover_.Target() == kRight ? kRight : kLeft);
    if (std::abs(pointer.ScreenPosition().x - (expected - left_)) > 2.0f) return;
    reading_ = true;
    readAt_ = Clock::now();
    tankX_ = Player::Instance->transform().Position().x;
  }
  void Animate(engine::Engine&) override {
    if (measuring && reading_ && Player::Instance->transform().Position().x != tankX_) ++delays_.moved;
  }
  void Present(engine::Engine&) override {
    delays_.Present(mover_, Clock::now(), reading_ ? std::optional(readAt_) : std::nullopt, measuring);
    reading_ = false;
  }
  void SetViewLeft(float left) { left_ = left; }
  bool measuring = false;

 private:
  engine::Engine& engine_;
  Mover& mover_;
  Delays& delays_;
  float left_ = 0.0f;
  bool reading_ = false;
  float tankX_ = 0.0f;
  Clock::time_point readAt_{};
};

// The anchor: the loop of a bare SDL program, blocking in its present.
class BareLoop {
 public:
  BareLoop() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window_ = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  ~BareLoop() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool Ready() const { return renderer_ != nullptr; }
  void Frame(Mover& mover, Delays& delays, bool measuring) {
    const auto readAt = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_MOUSEMOTION) x_ = e.motion.x;
    const bool read = mover.Pending() && x_ == mover.Target();
    SDL_SetRenderDrawColor(renderer_, 20, 20, 40, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, 80, 200, 90, 255);
    const SDL_Rect tank{x_ - 40, 800, 80, 60};
    SDL_RenderFillRect(renderer_, &tank);
    SDL_RenderPresent(renderer_);
    delays.Present(mover, Clock::now(), read ? std::optional(readAt) : std::nullopt, measuring);
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int x_ = 0;
};

void PointerToFrame(benchmark::State& state) {
  engine::Log::SetVerbose(false);
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  const auto dir =
      std::filesystem::temp_directory_path() / ("zamborra-bench-input-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  BareLoop bare;  // first, so the game's window is the one in front
  engine::Engine eng(engine::EngineOptions{.seed = 7, .headless = false, .silent = true});
  engine::Display::Options o;
  o.spriteList = std::filesystem::path(ZAMBORRA_ASSETS) / "art" / "sprites.json";
  auto display = std::make_unique<engine::Display>(eng, o);
  engine::PreferenceStore::Of(eng).Open(dir / "prefs.sqlite");
  GameScenes::Install(eng, ZAMBORRA_ASSETS);
  eng.LoadScene(GameScenes::kGame);
  Mover mover;
  Delays game, floor;
  game.Reserve();
  floor.Reserve();
  Watch watch(eng, mover, game);
  watch.SetViewLeft(display->Viewport().x);
  eng.AddSystem(&watch);

  auto last = Clock::now();
  auto gameFrames = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      display->Pace(eng);
      const auto now = Clock::now();
      eng.Frame(Ms(now - last) / 1000.0);
      last = now;
    }
  };
  // Into play with the finger down on the field; the art is made and the first frames are behind us.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = kLeft;
  down.button.y = kRow;
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  gameFrames(120);
  for (int tries = 0;
       tries < 5 && GameManager::Instance && GameManager::Instance->currentState != GameState::Playing;
       ++tries) {
    SDL_PushEvent(&up);
    SDL_PushEvent(&down);  // a finger on the field of the main menu starts a level
    gameFrames(60);
  }
  gameFrames(120);
  if (GameManager::Instance == nullptr || GameManager::Instance->currentState != GameState::Playing ||
      LevelManager::Instance == nullptr || TargetManager::Instance == nullptr) {
    state.SkipWithError("the game did not start playing");
    eng.RemoveSystem(&watch);
    return;
  }
  // No balls: nothing ends the level while the tank follows the finger.
  LevelManager::Instance->targetsForLevel.clear();
  while (!TargetManager::Instance->activeTargets.empty())
    TargetManager::Instance->ReturnTarget(TargetManager::Instance->activeTargets.back());
  const double periodMs = Ms(display->Pacer().Period());
  // The move in flight when the loops change hands is read by whichever runs next; not counted.
  auto settle = [&](auto&& frame) {
    mover.Hold(true);
    for (int i = 0; i < 10 && mover.Pending(); ++i) frame();
  };
  for (auto _ : state) {
    for (int round = 0; round < 15; ++round) {
      game.lastPresent = {};
      watch.measuring = true;
      mover.Hold(false);
      gameFrames(120);
      watch.measuring = false;
      settle([&] { gameFrames(1); });
      floor.lastPresent = {};
      mover.Hold(false);
      for (int i = 0; i < 120; ++i) bare.Frame(mover, floor, true);
      settle([&] { bare.Frame(mover, floor, false); });
    }
  }
  eng.RemoveSystem(&watch);
  const double moved = game.toRead.empty() ? 0.0 : static_cast<double>(game.moved) / game.toRead.size();
  const double gameLong = game.LongFramesPerThousand(periodMs),
               bareLong = floor.LongFramesPerThousand(periodMs);
  const Percentiles gameRead = Measure(game.toRead), gameShow = Measure(game.toPresent),
                    gameTotal = Measure(game.total), gameFrame = Measure(game.intervals);
  const Percentiles bareRead = Measure(floor.toRead), bareShow = Measure(floor.toPresent),
                    bareTotal = Measure(floor.total), bareFrame = Measure(floor.intervals);
  state.counters["moves"] = static_cast<double>(game.toRead.size());
  state.counters["to_read_ms"] = gameRead.median;
  state.counters["bare_to_read_ms"] = bareRead.median;
  state.counters["read_ratio"] = bareRead.median > 0 ? gameRead.median / bareRead.median : 0.0;
  state.counters["to_show_ms"] = gameShow.median;
  state.counters["bare_to_show_ms"] = bareShow.median;
  state.counters["event_to_show_ms"] = gameTotal.median;
  state.counters["bare_event_to_show_ms"] = bareTotal.median;
  state.counters["show_ratio"] = bareTotal.median > 0 ? gameTotal.median / bareTotal.median : 0.0;
  state.counters["tank_moved"] = moved;
  state.counters["frame_ms"] = gameFrame.median;
  state.counters["bare_frame_ms"] = bareFrame.median;
  state.counters["long_frames"] = gameLong;
  state.counters["bare_long_frames"] = bareLong;
  eng.SetScene(std::make_unique<engine::Scene>(eng, "Closed", -1));  // before the display
  display.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(PointerToFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zamborra

BENCHMARK_MAIN();
