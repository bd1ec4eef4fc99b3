#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/input/Pointer.h>
#include <engine/physics/BoxCollider2D.h>
#include <engine/physics/CircleCollider2D.h>
#include <engine/physics/PhysicsWorld.h>
#include <engine/physics/RigidBody2D.h>
#include <engine/render/Camera.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiRaycaster.h>

#include "field/CoinManager.h"
#include "field/Player.h"
#include "field/Target.h"
#include "field/TargetManager.h"
#include "field/WallColliders.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"

namespace zamborra {

namespace {
constexpr double kLevelEndWait = 2.0;
constexpr double kTapPause = 0.5;
constexpr const char* kScreenButtons[] = {"Canvas/RewardedVideo/RetryButton",
                                          "Canvas/HUD/GameOver/ContinuePanel/ContinueButton",
                                          "Canvas/OfflineCoins/Panel/Collect"};
constexpr int kCandidates = 41;
// The tank gets out of the way in about 0.3 s; a ball coming down later than this is no threat yet.
constexpr float kHorizon = 0.35f;
// Room kept between a ball and the tank, and how long a shot takes to reach a ball.
constexpr float kClearance = 0.3f;
constexpr float kShotTime = 0.15f;
// The tank's glide (1 - 1/6 per frame at 60 frames a second).
constexpr float kTankRate = 10.9f;
constexpr float kStep = 0.05f;
// Where the finger rests on the screen, as a share of the view's height: in the field, clear of the HUD.
constexpr float kFingerHeight = 0.3f;
// exp(-d) is 0 in single precision from d = 103.98 on.
constexpr float kNoPull = 110.0f;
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
  // A scene just loaded has not run its first frame (its pools fill then): wait for it.
  if (scene != seenScene_) {
    seenScene_ = scene;
    return;
  }
  const double now = engine_.time().unscaledTime;
  const UIManager* ui = UIManager::Instance;

  if (game->currentState == GameState::Playing) {
    animatingSince_ = -1.0;
    if (levelEnded_ && ui == nullptr) {
      // Without a menu screen the held finger restarts a lost level at once; close it first, as the
      // level-end screen's continue would, and start afresh.
      levelEnded_ = false;
      game->SetCurrentGameState(GameState::Menu);
      game->Retry();
      game->Play();
    }
    Steer(*scene);
    return;
  }

  Release();
  if (now < nextTapAt_) return;  // a tap takes a frame or two to land
  // The screens between levels, as a player answers them: no video for a continue, close the
  // level-end screen, take the offline earnings.
  for (const char* path : kScreenButtons)
    if (TapIfShown(*scene, path)) {
      nextTapAt_ = now + kTapPause;
      return;
    }

  switch (game->currentState) {
    case GameState::Menu:
      animatingSince_ = -1.0;
      if (ui != nullptr) {
        // The screens close an ended level themselves (the continue control above); a finger put down
        // on the play field of the main menu starts the next one and then steers the tank.
        levelEnded_ = false;
        if (ui->ShowingMainMenu()) PressPlayField(*scene);
      } else if (levelEnded_) {
        levelEnded_ = false;
        game->Retry();  // what the level-end screen's continue does
        nextTapAt_ = now + kTapPause;
      } else {
        game->Play();  // what a touch on the field of the main menu does
      }
      break;
    case GameState::Animating:
      if (animatingSince_ < 0.0) animatingSince_ = now;
      // Without screens nothing takes a won level out of Animating; dismiss it after a moment.
      if (ui == nullptr && levelEnded_ && now - animatingSince_ >= kLevelEndWait)
        game->SetCurrentGameState(GameState::Menu);
      break;
    case GameState::Playing:
    case GameState::Paused:
      break;
  }
}

bool AutoPlayer::TapIfShown(engine::Scene& scene, const char* path) {
  engine::SceneObject* button = scene.Find(path);
  // Only what a finger there would really press (not hidden behind a fade or under another panel).
  if (button == nullptr || !engine::UiRaycaster::Reaches(scene, *button)) return false;
  const auto* rect = button->GetComponent<engine::RectTransform>();
  const engine::Vector2 at = rect->LocalToScreen(rect->rect().center());
  auto& pointer = engine::Pointer::Of(engine_);
  pointer.ScreenDown(at);
  pointer.ScreenUp(at);
  return true;
}

void AutoPlayer::PressPlayField(engine::Scene& scene) {
  const engine::Camera* camera = engine::Camera::Main(scene);
  if (camera == nullptr) return;
  const engine::Vector2 at{camera->pixelWidth() * 0.5f, camera->pixelHeight() * kFingerHeight};
  // Only where no control would take the press instead.
  if (engine::UiRaycaster::IsPointerOverUI(scene, at)) return;
  Press(at);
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
  field_.left = WallColliders::bottomLeft.x + Player::kWallMargin;
  field_.right = WallColliders::topRight.x - Player::kWallMargin;
  const engine::Vector3 tank = Player::Instance->transform().Position();
  field_.tankX = tank.x;
  field_.tankTop = tank.y + 1.0f;
  field_.tankHalfWidth = 1.0f;
  if (const auto* box = Player::Instance->object().GetComponent<engine::BoxCollider2D>()) {
    field_.tankTop = tank.y + box->Offset().y + box->Size().y * 0.5f;
    field_.tankHalfWidth = box->Size().x * 0.5f;
  }
  field_.gravity = engine::PhysicsWorld::Of(scene).Gravity().y * Target::kGravityScale;
  field_.floor = tank.y;  // the tank stands on the floor

  field_.balls.clear();
  field_.coins.clear();
  if (TargetManager::Instance)
    for (const engine::SceneObject* o : TargetManager::Instance->activeTargets) {
      const Target* target = o->GetComponent<Target>();
      if (target == nullptr || target->myRigidbody2D == nullptr) continue;
      // The ball's collider sits on a child scaled by the ball's size.
      const auto* circle = o->GetComponentInChildren<engine::CircleCollider2D>();
      float radius = 1.0f;
      if (circle) {
        const engine::Vector3 s = circle->transform().LossyScale();
        radius = circle->Radius() * std::max(std::fabs(s.x), std::fabs(s.y));
      }
      // Still sliding in above the field: it will fall from where it stops.
      field_.balls.push_back({o->transform().Position().xy(), target->myRigidbody2D->Velocity(), radius,
                              Target::ValuesFor(target->size).bounceSpeed});
    }
  if (CoinManager::Instance)
    for (const engine::SceneObject* coin : CoinManager::Instance->activeCoins)
      field_.coins.push_back(coin->transform().Position().xy());
}

float AutoPlayer::BallY(const Field& f, const Ball& b, float t) {
  const float a = 0.5f * f.gravity;
  const float rest = f.floor + b.radius;
  float y = b.position.y, vy = b.velocity.y;
  for (int bounce = 0; bounce < 4; ++bounce) {
    // When it next reaches the floor: the later root of y + vy s + a s^2 = rest (a < 0).
    float contact = t;
    if (b.bounceSpeed > 0.0f && a < 0.0f) {
      const float disc = vy * vy - 4.0f * a * (y - rest);
      if (y <= rest && vy <= 0.0f)
        contact = 0.0f;
      else if (disc >= 0.0f)
        contact = (-vy - std::sqrt(disc)) / (2.0f * a);
    }
    if (contact >= t) break;
    t -= contact;
    y = rest;
    vy = b.bounceSpeed;
  }
  return y + vy * t + a * t * t;
}

namespace {
// What of a ball does not depend on the goal: the steps of the look ahead at which it is low, and
// where it is then, worked out once for all the goals.
struct LowStep {
  float t;
  float ballX;
  float tankLeft;  // the share of the way to a goal the tank still has to go at t
};
struct BallLook {
  std::size_t firstLow = 0, lowCount = 0;
  float reach = 0.0f;
  float shotX = 0.0f, shotScale = 1.0f;
};
}  // namespace

float AutoPlayer::ChooseX(const Field& f) {
  float bestX = std::clamp(f.tankX, f.left, f.right);
  float bestScore = -1e30f;
  const float span = f.right - f.left + 2.0f;  // the balls' room: the tank's reach plus a unit each side
  const float lo = f.left - 1.0f;
  auto xAt = [&](const Ball& b, float t) {
    // Walls turn a ball back: fold its straight path into the room.
    float u = std::fmod(b.position.x + b.velocity.x * t - lo, 2.0f * span);
    if (u < 0.0f) u += 2.0f * span;
    return lo + (u > span ? 2.0f * span - u : u);
  };
  // Where the tank will be on its way to x (it covers a sixth of the rest per frame) against where
  // the ball is low, bounces included: a goal behind a falling ball is no good if the way passes
  // under it. Now is the same for every goal, so the look starts a step ahead.
  thread_local std::vector<LowStep> steps;
  thread_local std::vector<BallLook> looks;
  steps.clear();
  looks.clear();
  for (const Ball& b : f.balls) {
    BallLook look;
    look.firstLow = steps.size();
    for (float t = kStep; t <= kHorizon; t += kStep) {
      const float by = BallY(f, b, t);
      if (by - b.radius > f.tankTop + kClearance) continue;
      steps.push_back({t, xAt(b, t), std::exp(-kTankRate * t)});
    }
    look.lowCount = steps.size() - look.firstLow;
    look.reach = b.radius + f.tankHalfWidth + kClearance;
    look.shotX = xAt(b, kShotTime);
    look.shotScale = std::max(b.radius, 0.5f);
    looks.push_back(look);
  }
  for (int i = 0; i < kCandidates; ++i) {
    const float x = f.left + (f.right - f.left) * static_cast<float>(i) / static_cast<float>(kCandidates - 1);
    float danger = 0.0f;
    float attack = 0.0f;
    for (const BallLook& look : looks) {
      for (std::size_t s = look.firstLow; s < look.firstLow + look.lowCount; ++s) {
        const LowStep& step = steps[s];
        const float tank = x + (f.tankX - x) * step.tankLeft;
        const float dx = std::fabs(tank - step.ballX);
        if (dx < look.reach) {
          danger += (1.0f + (look.reach - dx)) / (step.t + 0.15f);
          break;
        }
      }
      // Under a ball the shots reach it (they take a moment to rise). Beyond ten radii the pull is
      // exactly nothing in single precision.
      const float dx = (x - look.shotX) / look.shotScale;
      if (!(dx * dx > kNoPull)) attack += std::exp(-dx * dx);
    }
    float coins = 0.0f;
    for (const engine::Vector2& c : f.coins)
      if (std::fabs(c.x - x) < f.tankHalfWidth) coins += 1.0f;
    const float score = -10.0f * danger + 2.0f * attack + (danger == 0.0f ? 0.5f * coins : 0.0f) -
                        0.05f * std::fabs(x - f.tankX);
    if (score > bestScore) {
      bestScore = score;
      bestX = x;
    }
  }
  return bestX;
}

}  // namespace zamborra
