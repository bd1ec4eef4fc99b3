#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "field/CoinManager.h"
#include "field/Player.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Pointer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace zamborra {

namespace {
// Until the level-end screen exists nothing takes a won level out of Animating; the player then
// dismisses it itself after this long (the screen's own animation is shorter).
constexpr double kLevelEndWait = 2.0;
constexpr int kCandidates = 41;
constexpr float kHorizon = 1.2f;
constexpr float kStep = 0.05f;
constexpr float kBallGravityScale = 1.5f;
// Where the finger rests on the screen, as a share of the view's height: in the field, clear of the HUD.
constexpr float kFingerHeight = 0.3f;
}  // namespace

AutoPlayer::AutoPlayer(engine::Engine& engine) : engine_(engine) {
  onLevelEnded_ = GameManager::LevelEnded.Subscribe([this](bool, int) { levelEnded_ = true; });
  field_.balls.reserve(64);
  field_.coins.reserve(64);
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::SetOn(bool on) {
  if (on_ && !on) Release();
  on_ = on;
}

void AutoPlayer::BeforeFrame() {
  if (!on_) return;
  GameManager* game = GameManager::Instance;
  engine::Scene* scene = engine_.scene();
  if (game == nullptr || scene == nullptr) return;
  const double now = engine_.time().unscaledTime;

  switch (game->currentState) {
    case GameState::Menu:
      animatingSince_ = -1.0;
      Release();
      // A level that ended is closed first (field and coins cleared), then the next one starts.
      if (levelEnded_) {
        levelEnded_ = false;
        game->Retry();
      }
      if (game->currentState == GameState::Menu) game->Play();
      break;
    case GameState::Playing:
      animatingSince_ = -1.0;
      Steer(*scene);
      break;
    case GameState::Animating:
      Release();
      if (animatingSince_ < 0.0) animatingSince_ = now;
      if (levelEnded_ && now - animatingSince_ >= kLevelEndWait) game->SetCurrentGameState(GameState::Menu);
      break;
    case GameState::Paused:
      Release();
      break;
  }
}

void AutoPlayer::Press(engine::Vector2 screen) {
  auto& pointer = engine::Pointer::Of(engine_);
  if (!pressed_)
    pointer.ScreenDown(screen);
  else
    pointer.ScreenMove(screen);
  pressed_ = true;
}

void AutoPlayer::Release() {
  if (!pressed_) return;
  engine::Pointer::Of(engine_).Cancel();
  pressed_ = false;
}

void AutoPlayer::Steer(engine::Scene& scene) {
  engine::Camera* camera = engine::Camera::Main(scene);
  if (camera == nullptr || Player::Instance == nullptr) return;
  ReadField(scene);
  const float x = ChooseX(field_);
  const engine::Vector3 world{x, Player::Instance->transform().Position().y, 0.0f};
  engine::Vector3 screen = camera->WorldToScreenPoint(world);
  screen.y = camera->pixelHeight() * kFingerHeight;
  Press(screen.xy());
}

void AutoPlayer::ReadField(engine::Scene& scene) {
  engine::Camera* camera = engine::Camera::Main(scene);
  const engine::Vector3 lo = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
  const engine::Vector3 hi = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
  field_.left = lo.x + Player::kWallMargin;
  field_.right = hi.x - Player::kWallMargin;
  const engine::Vector3 tank = Player::Instance->transform().Position();
  field_.tankX = tank.x;
  field_.tankTop = tank.y + 1.0f;
  field_.gravity = engine::PhysicsWorld::Of(scene).Gravity().y * kBallGravityScale;

  field_.balls.clear();
  field_.coins.clear();
  if (CoinManager::Instance)
    for (const engine::SceneObject* coin : CoinManager::Instance->activeCoins)
      field_.coins.push_back(coin->transform().Position().xy());
}

float AutoPlayer::ChooseX(const Field& f) {
  float bestX = std::clamp(f.tankX, f.left, f.right);
  float bestScore = -1e30f;
  for (int i = 0; i < kCandidates; ++i) {
    const float x = f.left + (f.right - f.left) * static_cast<float>(i) / static_cast<float>(kCandidates - 1);
    float danger = 0.0f;
    float attack = 0.0f;
    for (const Ball& b : f.balls) {
      // Follow the ball's fall over the next moments; walls turn it back.
      for (float t = 0.0f; t <= kHorizon; t += kStep) {
        float bx = b.position.x + b.velocity.x * t;
        const float span = f.right - f.left + 2.0f;
        const float lo = f.left - 1.0f;
        float u = std::fmod(bx - lo, 2.0f * span);
        if (u < 0.0f) u += 2.0f * span;
        bx = lo + (u > span ? 2.0f * span - u : u);
        const float by = b.position.y + b.velocity.y * t + 0.5f * f.gravity * t * t;
        if (by - b.radius > f.tankTop) continue;
        const float reach = b.radius + f.tankHalfWidth + 0.6f;
        const float dx = std::fabs(x - bx);
        if (dx < reach) danger += (1.0f + (reach - dx)) / (t + 0.15f);
        break;  // it has come down: later moments are after its bounce
      }
      // Under a ball the shots reach it.
      const float dx = (x - b.position.x) / std::max(b.radius, 0.5f);
      attack += std::exp(-dx * dx);
    }
    float coins = 0.0f;
    for (const engine::Vector2& c : f.coins)
      if (std::fabs(c.x - x) < 1.0f) coins += 1.0f;
    const float score = -10.0f * danger + attack + (danger == 0.0f ? 0.5f * coins : 0.0f) -
                        0.05f * std::fabs(x - f.tankX);
    if (score > bestScore) {
      bestScore = score;
      bestX = x;
    }
  }
  return bestX;
}

}  // namespace zamborra
