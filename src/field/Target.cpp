/*
 * Runs the life of one pooled ball, from its entry to its burst. TargetManager places it with
 * SetPositionAndVelocity, gives it its values with Init and then activates it, and OnEnable puts
 * the prepared speed on the body. From the first floor bounce on, Update holds the sideways speed
 * while Bounce sets the upward one. Hits arrive through ReduceHP, which at zero hit points splits
 * a larger ball and then calls RemoveFromPlay. That method resets tweens, label and body, because
 * the same object is used again for a later ball.
 */
#include "field/Target.h"

#include <cmath>
#include <limits>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/physics/Collision2D.h>
#include <engine/physics/RigidBody2D.h>
#include <engine/render/SpriteRenderer.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/Text.h>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "audio/VibrationsManager.h"
#include "base/StringUtils.h"
#include "field/CoinManager.h"
#include "field/ColorManager.h"
#include "field/LabelManager.h"
#include "field/TargetManager.h"
#include "field/TargetParticles.h"
#include "field/WallColliders.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"

namespace zamborra {

namespace {
// By size 1..4: ball, decoration parent and label scale, bounce speed, explosion scale, slide-in
// inset and time, floor sound and floor shake.
constexpr Target::SizeValues kSizes[4] = {
    {2.0f, 1.0f, 0.4f, 28.0f, 1.7f, 1.25f, 1.5f, Sounds::HitSmall, 0.0f},
    {3.0f, 1.15f, 0.6f, 30.0f, 1.8f, 1.75f, 2.0f, Sounds::HitMedium, 0.0f},
    {5.0f, 1.25f, 0.0f, 35.0f, 1.9f, 2.75f, 2.5f, Sounds::HitLarge, 0.075f},
    {6.0f, 1.33f, 0.0f, 40.0f, 2.0f, 3.75f, 3.0f, Sounds::HitExtraLarge, 0.1f},
};

// Also false without a GameManager, so hits, splits and coin drops then do nothing.
bool Playing() {
  return GameManager::Instance && GameManager::Instance->currentState == GameState::Playing;
}

// Gives each ball its own wobble id, so that killing one ball's wobble by id leaves the others
// running.
int wobbleCounter = 0;
}  // namespace

// A size outside 1 to 4 is pulled to the nearest row: 0 gives the values of size 1, and 7 those of
// size 4.
const Target::SizeValues& Target::ValuesFor(TargetSize size) {
  int i = static_cast<int>(size) - 1;
  if (i < 0) i = 0;
  if (i > 3) i = 3;
  return kSizes[i];
}

void Target::Deserialize(const engine::Fields& f) {
  f.Ref("targetParticles", targetParticles);
  f.Get("maxAngularVel", maxAngularVel);
  f.Ref("sprite", sprite);
  f.Ref("glowSprite", glowSprite);
  f.Ref("shineSprite", shineSprite);
  f.Ref("christmasThingie", christmasThingie);
}

void Target::Awake() {
  myRigidbody2D = object().GetComponent<engine::RigidBody2D>();
  floorLayer_ = scene().LayerIndex("Floor");
  // A ball whose data names no particles falls back to those found in the scene.
  if (!targetParticles) targetParticles = scene().FindComponent<TargetParticles>();
  wobbleId_ = "scaleWobble" + std::to_string(++wobbleCounter);
}

// Runs when GetTarget activates the ball, so xVel and splitTarget must be set before that. A ball
// sliding in gets just its sideways speed; a half from a split also gets a spin and an upward
// push.
void Target::OnEnable() {
  if (!myRigidbody2D) return;
  myRigidbody2D->SetVelocity({xVel, 0.0f});
  if (!splitTarget) return;
  engine::Random& random = engine().random();
  // The spin follows the direction of travel: 10 to 30 going right, -30 to -10 going left.
  const float spin = xVel > 0.0f ? random.Range(10.0f, 30.0f) : random.Range(-30.0f, -10.0f);
  myRigidbody2D->AddTorque(spin, engine::ForceMode2D::Impulse);
  myRigidbody2D->AddForce({0.0f, random.Range(100.0f, 220.0f)}, engine::ForceMode2D::Impulse);
}

void Target::Update() {
  if (label) {
    // The number turns with the ball.
    label->transform().SetPosition(transform().Position());
    label->transform().SetRotation(transform().Rotation());
  }
  // Before the first bounce the slide-in or the split's push decides the motion. A frozen body
  // must stay still, and writing the side speed here would set it moving again.
  if (frozen || !bouncedOnce || !myRigidbody2D) return;
  const engine::Vector2 v = myRigidbody2D->Velocity();
  // Collisions can change the sideways speed, so its sign is kept and its size restored: -1.3
  // becomes -4. Exactly 0 counts as leftward. The vertical speed is left to gravity and Bounce.
  xVel = v.x > 0.0f ? kSideSpeed : -kSideSpeed;
  myRigidbody2D->SetVelocity({xVel, v.y});
  const float spin = myRigidbody2D->AngularVelocity();
  // With the default limit of 360 a spin of 500 becomes 360, and -500 becomes -360.
  if (spin > maxAngularVel || spin < -maxAngularVel)
    myRigidbody2D->SetAngularVelocity(engine::Mathf::Clamp(spin, -maxAngularVel, maxAngularVel));
}

// Reacts to the floor alone: the object hit must be on the Floor layer and also be named
// WallBottom.
void Target::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.layer != floorLayer_ || !collision.object || collision.object->name() != "WallBottom") return;
  const SizeValues& values = ValuesFor(size);
  if (values.floorShake > 0.0f) CameraShakeRequested.Raise(values.floorShake);
  if (SoundManager::Instance) SoundManager::Instance->Play(values.floorSound);
  if (TargetManager::Instance) {
    const engine::Vector3 p = transform().Position();
    const engine::Vector2 s = ExplosionSize();
    // The effect sits half a unit below the centre per size step, so a ball of size 3 at height 0
    // shows it at -1.5.
    TargetManager::Instance->GetBounce({p.x, p.y - static_cast<float>(size) * 0.5f, p.z}, {s.x, s.y, 1.0f});
  }
  Bounce();
}

// Must run before the ball is activated: it stores the speed in xVel, and OnEnable applies it.
// With leftRight true the ball travels right. A half from a split may fall at once; another ball
// first slides in sideways and is let go by EndSlideIn.
void Target::SetPositionAndVelocity(engine::Vector3 position, TargetSize newSize, bool leftRight,
                                    bool split) {
  if (!myRigidbody2D) myRigidbody2D = object().GetComponent<engine::RigidBody2D>();
  transform().SetPosition(position);
  transform().SetRotation(engine().random().Range(0.0f, 360.0f));
  if (glowSprite && glowSprite->object().Parent())
    glowSprite->object().Parent()->transform().SetRotation(0.0f);
  // A kinematic body is not pulled by gravity, which keeps the slide-in level.
  if (myRigidbody2D) myRigidbody2D->SetKinematic(true);
  if (split) {
    if (myRigidbody2D) myRigidbody2D->SetKinematic(false);
    xVel = leftRight ? kSideSpeed : -kSideSpeed;
    splitTarget = true;
    return;
  }
  const SizeValues& values = ValuesFor(newSize);
  // The goal is measured from the wall the ball comes in by: with the left wall at -5, a ball of
  // size 3 stops at -5 + 2.75 = -2.25, after 2.5 seconds.
  const float goal = leftRight ? WallColliders::bottomLeft.x + values.slideInset
                               : WallColliders::topRight.x - values.slideInset;
  xVel = leftRight ? kSideSpeed : -kSideSpeed;
  sliding_ = true;
  engine::Tweens::Of(engine())
      .MoveX(transform(), goal, values.slideTime)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] { EndSlideIn(); });
}

// From here gravity takes hold and the ball begins to fall.
void Target::EndSlideIn() {
  sliding_ = false;
  if (myRigidbody2D) myRigidbody2D->SetKinematic(false);
}

// Prepares a ball for a new life. startHP keeps the number exactly as given, because TargetManager
// adds that number to its points in play and later subtracts startHP. hp is raised to at least 1,
// so a half made with 0 still takes a hit to burst.
void Target::Init(int newHP, TargetSize newSize, int s) {
  startHP = newHP;
  hp = static_cast<float>(newHP < 1 ? 1 : newHP);
  sortingOrder = s;
  size = newSize;
  // The label comes first because the number, the sorting order and the scale set below all need
  // it. Without a LabelManager the ball simply has no number.
  label = LabelManager::Instance ? LabelManager::Instance->GetLabel() : nullptr;
  labelText = label ? label->GetComponentInChildren<engine::Text>(true) : nullptr;
  labelCanvas_ = label ? label->GetComponentInChildren<engine::Canvas>(true) : nullptr;
  SetLabelText();
  if (label) {
    // Moved before it is shown, so it does not appear where its last user left it.
    label->transform().SetPosition(transform().Position());
    label->SetActive(true);
  }
  ApplyColor();
  SetSortingOrder(s);
  const SizeValues& values = ValuesFor(size);
  if (label && values.labelScale > 0.0f)
    label->transform().localScale = {values.labelScale, values.labelScale, 1.0f};
  if (sprite) sprite->transform().localScale = {values.ballScale, values.ballScale, 1.0f};
  if (engine::SceneObject* decoration = DecorationParent())
    decoration->transform().localScale = {values.decorationScale, values.decorationScale, 1.0f};
}

engine::SceneObject* Target::DecorationParent() const {
  return christmasThingie ? christmasThingie->object().Parent() : nullptr;
}

// Stacks the layers from s - 1 for the glow up to s + 3 for the shine. A ball numbered 4 higher
// has its sprite at s + 4, above all of these.
void Target::SetSortingOrder(int s) {
  sortingOrder = s;
  if (glowSprite) glowSprite->SetSortingOrder(s - 1);
  if (sprite) sprite->SetSortingOrder(s);
  if (christmasThingie) christmasThingie->SetSortingOrder(s + 1);
  if (labelCanvas_) labelCanvas_->sortingOrder = s + 2;
  if (shineSprite) shineSprite->SetSortingOrder(s + 3);
}

// Rounds up so that a ball with something left does not read 0: 0.4 shows as 1.
void Target::SetLabelText() {
  if (labelText)
    labelText->SetText(StringUtils::GetFormattedIntToString(static_cast<std::int32_t>(std::ceil(hp))));
}

// The colour depends on the hit points left, rounded down, and on the level's largest; without a
// current level 0 is passed as the largest.
void Target::ApplyColor() {
  if (!ColorManager::Instance) return;
  const int largest = LevelManager::Instance && LevelManager::Instance->currentLevel
                          ? LevelManager::Instance->currentLevel->largestHPInlevel
                          : 0;
  const engine::Color c = ColorManager::Instance->GetColor(largest, static_cast<int>(std::floor(hp)));
  if (sprite) sprite->color = c;
  if (glowSprite) glowSprite->color = {c.r, c.g, c.b, 0.3f};
}

// Takes one hit; an inactive ball or a game not being played ignores it. ApplyColor must come
// before the particles and Flash, as both read the sprite's colour.
void Target::ReduceHP(float damage, engine::Vector3 hitPos) {
  if (!Playing() || !IsActiveAndEnabled()) return;
  const float before = hp;
  hp -= damage;

  engine::Tweens& tweens = engine::Tweens::Of(engine());
  // A wobble cut short leaves the ball stretched. Without the reset to 1 the next punch would
  // start from that shape and come to rest in it.
  tweens.Kill(wobbleId_);
  transform().localScale = {1.0f, 1.0f, 1.0f};
  engine::Random& random = engine().random();
  const float a = random.Range(0.05f, 0.15f);
  const float b = random.Range(0.05f, 0.15f);
  tweens.PunchScale(transform(), {a, b, 0.0f}, 0.2f, 0, 1.0f).SetId(wobbleId_);

  // The score counts no more than the ball still had: with 3 left, a damage of 5 scores 3.
  const float dealt = hp < 0.0f ? before : damage;
  if (GameManager::Instance) GameManager::Instance->IncreaseScore(static_cast<int>(std::floor(dealt)));
  SetLabelText();
  ApplyColor();
  if (targetParticles) targetParticles->EmitParticle(hitPos, sprite ? sprite->color : engine::Color::White());
  Flash();
  if (hp > 0.0f) return;
  CameraShakeRequested.Raise(0.05f);
  // Splitting comes first, while this ball is still out of the pool, so neither half can be given
  // this same object.
  if (static_cast<int>(size) > 1) Split();
  RemoveFromPlay();
}

// Jumps towards white and eases back to the colour it found: a channel of 0.5 starts at 0.8. An
// earlier flash is stopped first, or two tweens would write the same colour.
void Target::Flash() {
  if (!sprite) return;
  engine::Tweens& tweens = engine::Tweens::Of(engine());
  tweens.Kill(engine::TweenTarget(*sprite));
  const engine::Color color = sprite->color;
  sprite->color = engine::Color::Lerp(color, engine::Color::White(), kFlashWhiteness);
  engine::SpriteRenderer* ball = sprite;
  tweens
      .To<engine::Color>(
          engine::TweenTarget(*ball), [ball] { return ball->color; },
          [ball](engine::Color c) { ball->color = c; }, color, kFlashSeconds)
      .SetEase(engine::Ease::OutQuad);
}

// Halves the starting number, not what is left: a ball of 25 gives two of 12, each one size
// smaller.
void Target::Split() {
  if (!Playing() || static_cast<int>(size) <= 1 || !TargetManager::Instance) return;
  TargetManager::Instance->SpawnMultipleAtPosition(transform().Position(), size,
                                                   static_cast<int>(std::floor(startHP * 0.5f)), 2);
}

// Ends a life after the last hit or on Retry. Coins and Destroyed need the smallest size and a
// running game; the pop, the explosion and the level's count do not.
void Target::RemoveFromPlay() {
  TargetManager* manager = TargetManager::Instance;
  // A target that already left the field has nothing more to give (no second drop, burst or count).
  if (!manager || !manager->IsOnField(&object())) return;
  const engine::Vector3 position = transform().Position();
  if (Playing() && size == TargetSize::Small) {
    const float percentage = CoinManager::Instance ? CoinManager::Instance->coinPercentage : 0.0f;
    // Each starting point adds one percent: a startHP of 50 with a percentage of 2 gives (0.5 + 1)
    // * 2 = 3 coins.
    const int coins = engine::Mathf::RoundToInt((static_cast<float>(startHP) * 0.01f + 1.0f) * percentage);
    if (CoinManager::Instance) CoinManager::Instance->SpawnCoinsAt(position, coins);
    if (VibrationsManager::Instance) VibrationsManager::Instance->Vibrate(engine::HapticType::MediumImpact);
    if (Destroyed.HasSubscribers()) Destroyed.Raise();
  }
  if (size != TargetSize::Small && VibrationsManager::Instance)
    VibrationsManager::Instance->Vibrate(engine::HapticType::LightImpact);
  if (SoundManager::Instance) SoundManager::Instance->Play(Sounds::Pop);
  const engine::Vector2 s = ExplosionSize();
  manager->GetExplosion(position, {s.x, s.y, 1.0f}, false);

  hp = 0.0f;
  if (sprite) {
    sprite->transform().localScale = {1.0f, 1.0f, 1.0f};
    sprite->color = engine::Color::White();
  }
  if (glowSprite) glowSprite->color = engine::Color::White();
  // Nothing of this life may run on in the pool: the slide-in, the wobble, the label's blink.
  engine::Tweens& tweens = engine::Tweens::Of(engine());
  tweens.Kill(engine::TweenTarget(transform()));
  tweens.Kill(wobbleId_);
  if (labelText) tweens.Kill(engine::TweenTarget(*labelText));
  if (sprite) tweens.Kill(engine::TweenTarget(*sprite));  // a hit's flash
  transform().localScale = {1.0f, 1.0f, 1.0f};
  sliding_ = false;

  // ReturnTarget reads label to hand it back, so the label pointers may be cleared only after this
  // call.
  manager->ReturnTarget(&object());
  frozen = false;
  label = nullptr;
  labelText = nullptr;
  labelCanvas_ = nullptr;
  if (myRigidbody2D) {
    myRigidbody2D->SetGravityScale(kGravityScale);
    myRigidbody2D->SetKinematic(false);
  }
  // Told last, so the ball is already back in the pool when the level reacts.
  if (LevelManager::Instance) LevelManager::Instance->TargetDestroyed();
}

// Sets the upward speed instead of reversing the fall, so the rise does not depend on how far the
// ball fell. The first bounce also switches on the speed rules in Update.
void Target::Bounce() {
  if (frozen || !myRigidbody2D) return;
  bouncedOnce = true;
  myRigidbody2D->SetVelocity({myRigidbody2D->Velocity().x, ValuesFor(size).bounceSpeed});
}

// Unlike ValuesFor, a size outside 1 to 4 gets a plain scale of 1.
engine::Vector2 Target::ExplosionSize() const {
  const int n = static_cast<int>(size);
  if (n < 1 || n > 4) return {1.0f, 1.0f};
  const float s = kSizes[n - 1].explosionScale;
  return {s, s};
}

// Holds the ball still for the given time, counted from the latest call: Freeze(3) with one second
// left thaws it three seconds from now.
void Target::Freeze(float seconds) {
  if (!myRigidbody2D) return;
  // A second freeze while frozen keeps the motion saved by the first (the body stands still now).
  if (!frozen) {
    prevVel = myRigidbody2D->Velocity();
    prevAngularVel = myRigidbody2D->AngularVelocity();
  }
  frozen = true;
  myRigidbody2D->SetKinematic(true);
  myRigidbody2D->SetVelocity({0.0f, 0.0f});
  myRigidbody2D->SetGravityScale(0.0f);
  myRigidbody2D->SetAngularVelocity(0.0f);
  if (unfreezeRoutine_) StopRoutine(unfreezeRoutine_);
  unfreezeRoutine_ = StartRoutine(seconds, [this] { Unfreeze(); });
}

void Target::Unfreeze() {
  // This routine has run, so its id is dropped and a later Freeze will not try to stop it.
  unfreezeRoutine_ = 0;
  if (!myRigidbody2D) return;
  myRigidbody2D->SetGravityScale(kGravityScale);
  myRigidbody2D->SetKinematic(false);
  myRigidbody2D->SetVelocity(prevVel);
  myRigidbody2D->SetAngularVelocity(prevAngularVel);
  frozen = false;
}

// Turns the number red in 0.4 seconds and back in another 0.4, keeping its alpha. The tween holds
// the text itself, not labelText, which RemoveFromPlay clears after killing the tween.
void Target::BlinkLabel() {
  if (!labelText) return;
  engine::Text* text = labelText;
  engine::Tweens::Of(engine())
      .To<engine::Color>(
          engine::TweenTarget(*text), [text] { return text->color; },
          [text](engine::Color c) { text->color = c; }, engine::Color{1.0f, 0.0f, 0.0f, text->color.a}, 0.4f)
      .SetDelay(0.05f)
      .SetEase(engine::Ease::Linear)
      .SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace zamborra
