// The cost of drawing one full-field frame: the skyline, 15 balls with glows, highlights and
// hit-point labels, 100 bullets, 20 coins, bursts, bounce rings and sparks, and the HUD.
// BM_FrameOffscreen uses SDL's software renderer on a picture (the headless path); BM_FrameWindow
// uses SDL's default renderer in a window (run it under `xvfb-run -s "-screen 0 1280x2048x24"`).
// BM_FrameAgainstBare/W draws the same field in a W-wide portrait window and, interleaved frame by
// frame, the bare floor: the frame's recorded quads replayed from one white texture with the same
// blending, nothing else (a sprite the game fills only the outline of is replayed as that outline). It
// prints both medians, their ratio and the screens of pixels filled.
// BM_CrowdAgainstBare/W/B/S does the same with B balls and S bullets (50 balls; 3,000 bullets); those
// balls are lighter than any in play. BM_RealBallsAgainstBare/W has 50 balls of the sizes the level
// list lets in (each size as often as the levels allow it), drawn as the game's ball is.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/render/Camera.h>
#include <engine/render/Display.h>
#include <engine/render/DrawContext.h>
#include <engine/render/Drawable.h>
#include <engine/render/ParticleSystem.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/SpriteRenderer.h>

#include "base/TargetSize.h"
#include "field/Target.h"
#include "support/Interleave.h"
#include "support/Percentiles.h"

namespace {

using engine::Vector3;

// Stands for the canvases: world-space hit-point labels over the balls and the screen-space HUD.
class Hud final : public engine::Component, public engine::Drawable {
 public:
  std::vector<engine::Transform*> balls;
  std::vector<std::string> labels;
  void Draw(engine::DrawContext& c) override {
    engine::TextStyle label;
    label.fontSize = 34;
    label.outlineWidth = 2;
    for (std::size_t i = 0; i < balls.size(); ++i) {
      const engine::Vector2 at = c.WorldToScreen(balls[i]->Position());
      c.DrawText(labels[i], {at.x - 60, at.y - 25, 120, 50}, label);
    }
    const float w = c.ViewWidth(), h = c.ViewHeight();
    engine::TextStyle score;
    score.fontSize = 56;
    score.shadow = true;
    c.DrawText("12,345", {0, h - 120, w, 70}, score);
    engine::TextStyle small;
    small.fontSize = 28;
    small.align = engine::TextAlign::MiddleLeft;
    c.DrawSprite("icon_coin", {16, h - 56, 40, 40});
    c.DrawText("1.25K", {64, h - 56, 200, 40}, small);
    c.DrawSprite("icon_diamond", {16, h - 100, 40, 40});
    c.DrawText("42", {64, h - 100, 200, 40}, small);
    c.DrawSprite("icon_pause", {w - 70, h - 70, 54, 54});
    engine::SpriteStyle bar;
    bar.sliced = true;
    c.DrawSprite("progress_bg", {w * 0.2f, h - 170, w * 0.6f, 24}, bar);
    bar.fill = engine::FillMethod::Horizontal;
    bar.fillAmount = 0.6f;
    bar.sliced = false;
    c.DrawSprite("progress_fill", {w * 0.2f, h - 170, w * 0.6f, 24}, bar);
    engine::TextStyle level = small;
    level.align = engine::TextAlign::MiddleCenter;
    c.DrawText("LEVEL 12", {0, h - 210, w, 40}, level);
  }
  engine::DrawPass Pass() const override { return engine::DrawPass::Overlay; }
  void OnEnable() override { RegisterDrawable(scene()); }
  void OnDisable() override { UnregisterDrawable(); }
};

// The game's ball: its glow is this many times its size.
constexpr float kGlowPerBall = 1.7f;

// `count` ball sizes in the proportions the level list allows them: every size a level lets in
// counts once for that level, the balls take the sizes in that mix.
std::vector<float> RealBallSizes(int count) {
  std::ifstream in(std::filesystem::path(ZAMBORRA_ASSETS) / "levels.json");
  const nlohmann::json levels = nlohmann::json::parse(in);
  const std::pair<const char*, zamborra::TargetSize> sizes[] = {
      {"Small", zamborra::TargetSize::Small},
      {"Medium", zamborra::TargetSize::Medium},
      {"Large", zamborra::TargetSize::Large},
      {"ExtraLarge", zamborra::TargetSize::ExtraLarge}};
  std::vector<float> mix;
  for (const auto& level : levels)
    for (const auto& [name, size] : sizes) {
      const auto excluded = level.value("toExclude", nlohmann::json::array());
      if (std::find(excluded.begin(), excluded.end(), name) == excluded.end())
        mix.push_back(zamborra::Target::ValuesFor(size).ballScale);
    }
  std::vector<float> out;
  for (int i = 0; i < count; ++i)
    out.push_back(mix[static_cast<std::size_t>(i) * mix.size() / static_cast<std::size_t>(count)]);
  return out;
}

struct Field {
  // `ballSizes`: the balls' sizes (world units), one ball each; empty: `ballCount` light ones.
  explicit Field(bool headless, int width = 540, int ballCount = 15, int bulletCount = 100,
                 const std::vector<float>& ballSizes = {}) {
    if (!ballSizes.empty()) ballCount = static_cast<int>(ballSizes.size());
    engine::Display::Options o;
    o.headless = headless;
    o.width = width;
    o.height = width * 16 / 9;
    o.pace = false;
    o.spriteList = std::filesystem::path(ZAMBORRA_ASSETS) / "art" / "sprites.json";
    o.preloadSprites = true;
    display = std::make_unique<engine::Display>(engine, o);
    scene = &engine.SetScene(std::make_unique<engine::Scene>(engine, "Bench", 1));
    scene->SetSettings({{"sortingLayers", {"Background", "Default", "Effects"}}});
    auto& cam = scene->CreateObject("Main Camera").AddComponent<engine::Camera>();
    cam.orthographicSize = 9.6f;
    cam.transform().localPosition = {0, 0, -10};
    // Where the game puts it in play: wider and taller than the view, its bottom just below the floor.
    Sprite("skyline_0", {0, 0.585f, 0}, {12.0f, 21.33f}, "Background", 0);
    Sprite("skyline_0_floor", {0, -8.6f, 0}, {10.8f, 2.0f}, "Background", 1);
    auto& hud = scene->CreateObject("HUD").AddComponent<Hud>();
    const engine::Color colours[] = {
        {1, 0.3f, 0.3f, 1}, {0.3f, 0.8f, 1, 1}, {1, 0.8f, 0.2f, 1}, {0.6f, 1, 0.4f, 1}};
    for (int i = 0; i < ballCount; ++i) {
      const bool real = !ballSizes.empty();
      const float s =
          real ? ballSizes[static_cast<std::size_t>(i)] : 1.2f + 0.15f * static_cast<float>(i % 4);
      // Rows of 15 across the field, each lower than the last.
      ballX.push_back(-4.0f + 0.6f * static_cast<float>(i % 15) + 0.3f * static_cast<float>(i / 15));
      const Vector3 at{ballX.back(),
                       3.0f - 0.4f * static_cast<float>(i % 5) - 1.1f * static_cast<float>(i / 15), 0};
      auto& ball = scene->CreateObject("Ball");
      ball.transform().localPosition = at;
      const float glow = real ? kGlowPerBall : 1.5f;
      Child(ball, "ball_glow", {s * glow, s * glow}, colours[i % 4], 0);
      Child(ball, "ball", {s, s}, colours[i % 4], 1);
      Child(ball, "ball_highlight", {s, s}, {1, 1, 1, 0.8f}, 2);
      balls.push_back(&ball.transform());
      hud.balls.push_back(&ball.transform());
      hud.labels.push_back(std::to_string(10 + i * 7));
    }
    for (int i = 0; i < bulletCount; ++i) {
      // Columns of 100 bullets: the first over the tank, the others beside it.
      static constexpr float kColumns[] = {0.0f, -2.8f, 2.8f, -1.4f, 1.4f};
      auto& bullet = scene->CreateObject("Bullet");
      bullet.transform().localPosition = {
          -1.0f + 0.5f * static_cast<float>(i % 5) + kColumns[(i / 100) % 5],
          -6.0f + 0.15f * static_cast<float>(i % 100) + 0.037f * static_cast<float>(i / 100), 0};
      Child(bullet, "bullet_glow", {0.4f, 0.88f}, {1, 0.9f, 0.3f, 0.8f}, 3);
      Child(bullet, "bullet_core", {0.24f, 0.64f}, {1, 1, 1, 1}, 4);
      bullets.push_back(&bullet.transform());
    }
    const char* coinNames[] = {"coin_1", "coin_2", "coin_5", "coin_10", "coin_50"};
    for (int i = 0; i < 20; ++i)
      Sprite(coinNames[i % 5], {-4.5f + 0.45f * static_cast<float>(i), -7.6f, 0}, {0.8f, 0.8f}, "Default", 5);
    for (int i = 0; i < 4; ++i) {
      Sprite("burst", {-3.0f + 2.0f * static_cast<float>(i), 1.0f, 0}, {2.5f, 2.5f}, "Effects", 0);
      Sprite("bounce_ring", {-3.0f + 2.0f * static_cast<float>(i), -7.8f, 0}, {2.5f, 0.9f}, "Effects", 1);
    }
    Sprite("floor", {0, -8.6f, 0}, {10.8f, 2.0f}, "Default", 6);
    Sprite("tank_body_1", {0, -7.2f, 0}, {2.0f, 1.4f}, "Default", 7);
    Sprite("tank_wheels_1", {0, -7.9f, 0}, {2.2f, 0.7f}, "Default", 8);
    Sprite("tank_barrel", {0, -6.4f, 0}, {0.5f, 1.2f}, "Default", 6);
    sparks = &scene->CreateObject("Sparks").AddComponent<engine::ParticleSystem>();
    sparks->sprite = "spark";
    sparks->maxParticles = 60;
    sparks->startLifetime = 0.6f;
    sparks->startSize = 0.3f;
    sparks->SetSortingLayer("Effects");
    engine.Advance(2);  // starts, first rasterising
  }

  void Sprite(const char* name, Vector3 at, engine::Vector2 size, const char* layer, int order) {
    auto& o = scene->CreateObject(name);
    o.transform().localPosition = at;
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = name;
    r.size = size;
    r.SetSortingLayer(layer);
    r.SetSortingOrder(order);
  }
  void Child(engine::SceneObject& parent, const char* name, engine::Vector2 size, engine::Color colour,
             int order) {
    auto& o = scene->CreateObject(name, &parent);
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = name;
    r.size = size;
    r.color = colour;
    r.SetSortingOrder(order);
  }

  // One frame of play: bullets fly, balls drift, sparks burst now and then.
  void Step(int frame) {
    for (auto* b : bullets) {
      b->localPosition.y += 0.25f;
      if (b->localPosition.y > 9.0f) b->localPosition.y = -6.0f;
    }
    for (std::size_t i = 0; i < balls.size(); ++i)
      balls[i]->localPosition.x = ballX[i] + 0.3f * std::sin(0.05f * static_cast<float>(frame + i));
    if (frame % 10 == 0) sparks->Emit(12, {0, 2, 0}, {1, 0.8f, 0.3f, 1});
    engine.Frame(1.0 / 60.0);
  }

  engine::Engine engine{engine::EngineOptions{.seed = 1, .headless = true}};
  std::unique_ptr<engine::Display> display;
  engine::Scene* scene = nullptr;
  engine::ParticleSystem* sparks = nullptr;
  std::vector<engine::Transform*> balls;
  std::vector<float> ballX;
  std::vector<engine::Transform*> bullets;
};

void RunFrames(benchmark::State& state, bool headless) {
  if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run -s \"-screen 0 1280x1024x24\"");
    return;
  }
  std::unique_ptr<Field> field;
  try {
    field = std::make_unique<Field>(headless);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  std::vector<double> ms;
  ms.reserve(100000);
  int frame = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    field->Step(frame++);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // ZAMBORRA_BENCH_SHOT=FILE keeps a picture of the benchmarked frame, to see what was measured.
  if (const char* shot = std::getenv("ZAMBORRA_BENCH_SHOT")) field->display->Capture(shot);
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["draw_calls"] = field->display->Context().DrawCalls();
  state.SetLabel(field->display->RendererName());
}

void BM_FrameOffscreen(benchmark::State& state) {
  RunFrames(state, true);
}
void BM_FrameWindow(benchmark::State& state) {
  RunFrames(state, false);
}

// The recorded quads of one frame drawn from one texture: what the driver needs at the least to
// fill the same pixels with the same blending.
class BareReplay {
 public:
  BareReplay(SDL_Renderer* renderer, std::vector<engine::DrawnQuad> quads)
      : renderer_(renderer), quads_(std::move(quads)) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    std::vector<Uint32> white(64, 0xFFFFFFFFu);
    SDL_UpdateTexture(texture_, nullptr, white.data(), 8 * 4);
  }
  ~BareReplay() { SDL_DestroyTexture(texture_); }
  void Frame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const auto& q : quads_) {
      SDL_SetTextureBlendMode(texture_, q.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      const Uint8 alpha = q.blended ? 200 : 255;
      if (q.outline.Count() >= 3) {
        // The game filled only this polygon: so does the floor, as one fan.
        const int n = q.outline.Count();
        for (int i = 0; i < n; ++i)
          corners_[static_cast<std::size_t>(i)] = {
              {q.outline[i].x, q.outline[i].y}, {255, 255, 255, alpha}, {0.5f, 0.5f}};
        int count = 0;
        for (int i = 1; i + 1 < n; ++i)
          for (int k : {0, i, i + 1}) fan_[static_cast<std::size_t>(count++)] = k;
        SDL_RenderGeometry(renderer_, texture_, corners_.data(), n, fan_.data(), count);
        continue;
      }
      SDL_SetTextureAlphaMod(texture_, alpha);
      const SDL_FRect d{q.x, q.y, q.width, q.height};
      SDL_RenderCopyF(renderer_, texture_, nullptr, &d);
    }
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Renderer* renderer_;
  std::vector<engine::DrawnQuad> quads_;
  SDL_Texture* texture_ = nullptr;
  std::array<SDL_Vertex, engine::ConvexPolygon::kMaxCorners> corners_{};
  std::array<int, 3 * engine::ConvexPolygon::kMaxCorners> fan_{};
};

void RunAgainstBare(benchmark::State& state, int width, int balls, int bullets,
                    const std::vector<float>& ballSizes = {}) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run -s \"-screen 0 1280x2048x24\"");
    return;
  }
  std::unique_ptr<Field> field;
  try {
    field = std::make_unique<Field>(false, width, balls, bullets, ballSizes);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  int frame = 0;
  for (; frame < 60; ++frame) field->Step(frame);
  std::vector<engine::DrawnQuad> quads;
  auto& context = field->display->Context();
  context.Record(&quads);
  field->Step(frame++);
  context.Record(nullptr);
  const double screens = context.PixelsFilled() / (static_cast<double>(field->display->Viewport().width) *
                                                   static_cast<double>(field->display->Viewport().height));
  const int drawCalls = context.DrawCalls();
  BareReplay bare(context.Renderer(), std::move(quads));
  Interleave(
      state, [&] { field->Step(frame++); }, [&] { bare.Frame(); });
  state.counters["screens_filled"] = screens;
  state.counters["draw_calls"] = drawCalls;
  state.SetLabel(field->display->RendererName());
  // The frame after the measured ones, every run the same: for comparing pictures between builds.
  if (const char* shot = std::getenv("ZAMBORRA_BENCH_SHOT")) {
    field->Step(frame);
    field->display->Capture(shot);
  }
}

void BM_FrameAgainstBare(benchmark::State& state) {
  RunAgainstBare(state, static_cast<int>(state.range(0)), 15, 100);
}
void BM_CrowdAgainstBare(benchmark::State& state) {
  RunAgainstBare(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 static_cast<int>(state.range(2)));
}
void BM_RealBallsAgainstBare(benchmark::State& state) {
  RunAgainstBare(state, static_cast<int>(state.range(0)), 50, 100, RealBallSizes(50));
}

BENCHMARK(BM_FrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameAgainstBare)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CrowdAgainstBare)
    ->Args({540, 50, 100})
    ->Args({540, 15, 3000})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RealBallsAgainstBare)->Arg(540)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
