/*
 * Keeps two pools, one of balls and one of effects, and lends out their objects. New balls come
 * from SpawnTarget at the sides or from SpawnMultipleAtPosition where a larger one burst; both go
 * through GetTarget, and ReturnTarget takes them back. Explosions and bounces share PlayEffect and
 * return when their animation completes or a timer ends. pointsInPlay rises and falls with the
 * balls handed out, so each must come back through ReturnTarget. GameOver and Retry act on the
 * balls still out.
 */
#include "field/TargetManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/render/SpriteRenderer.h>
#include <engine/skeleton/SkeletonAnimation.h>

#include "field/ColorManager.h"
#include "field/LabelManager.h"
#include "field/Target.h"
#include "field/WallColliders.h"

namespace zamborra {

void TargetManager::Deserialize(const engine::Fields& f) {
  f.Template("targetPrefab", targetPrefab);
  f.Template("explosionPrefab", explosionPrefab);
  f.Ref("spawnPointLeftHigh", spawnPointLeftHigh);
  f.Ref("spawnPointLeftLow", spawnPointLeftLow);
  f.Ref("spawnPointRightHigh", spawnPointRightHigh);
  f.Ref("spawnPointRightLow", spawnPointRightLow);
  f.Get("effectSeconds", effectSeconds);
}

// Only the makers are set here; the pools are filled in Start. A duplicate manager leaves both
// methods early and builds no pool.
void TargetManager::Awake() {
  SingletonBehaviour::Awake();
  if (IsDuplicate()) return;
  targets_.Reserve(64);
  effects_.Reserve(64);
  scratch_.reserve(64);
  targets_.SetMaker([this]() -> engine::SceneObject& { return MakeTarget(); });
  effects_.SetMaker([this]() -> engine::SceneObject& { return MakeExplosion(); });
}

void TargetManager::Start() {
  if (IsDuplicate()) return;
  targets_.Fill(kPoolSize);
  effects_.Fill(kPoolSize);
}

// Runs down the window in which GetExplosion refuses ceiling hits.
void TargetManager::Update() {
  explosionSpawnTimer -= time().deltaTime;
}

engine::SceneObject& TargetManager::MakeTarget() {
  engine::SceneObject& o = scene().Instantiate(targetPrefab, &object());
  o.SetActive(false);
  return o;
}

// The listener is attached once, when the object is made, and serves each later use of it. Only
// track 0 counts, the track PlayEffectAnimation plays on.
engine::SceneObject& TargetManager::MakeExplosion() {
  engine::SceneObject& o = scene().Instantiate(explosionPrefab, &object());
  o.SetActive(false);
  if (auto* skeleton = o.GetComponentInChildren<engine::SkeletonAnimation>(true)) {
    engine::SceneObject* effect = &o;
    effectDone_.push_back(skeleton->State().Complete.Subscribe([this, effect](int track, const std::string&) {
      if (track == 0) ReturnExplosion(effect);
    }));
  }
  return o;
}

// Target::RemoveFromPlay relies on this to ignore a ball that has already been returned.
bool TargetManager::IsOnField(const engine::SceneObject* target) const {
  return targets_.IsOut(target);
}

// Each order lies 4 above the last for every ball out: after an order of 4, two balls out give 12.
// With none out the order stays the same.
int TargetManager::NextSortingOrder() {
  int s = prevSortingOrder + 4 * GetActiveTargetCount();
  if (s > kMaxSortingOrder) {
    // A very long level: draw the field again from 0 up, in the order the balls were placed, so
    // every new ball still lies above the others and no order leaves the renderer's range.
    int order = 0;
    for (engine::SceneObject* o : activeTargets) {
      if (Target* t = o->GetComponent<Target>()) t->SetSortingOrder(order);
      order += 4;
    }
    // With three balls out, renumbered 0, 4 and 8, the new one gets 12.
    s = std::min(order, kMaxSortingOrder);
  }
  prevSortingOrder = s;
  return s;
}

// The steps depend on their order: Init puts the label where the ball has been placed, and
// activation runs OnEnable, which needs the speed already stored. hardSet marks a half from a
// split, which skips the slide-in. Without a position the ball keeps its last place and xVel.
engine::SceneObject* TargetManager::GetTarget(int hp, TargetSize size,
                                              std::optional<engine::Vector3> position, bool leftRight,
                                              bool hardSet) {
  if (!targetPrefab) return nullptr;
  // The order counts the targets out before this one.
  const int s = NextSortingOrder();
  engine::SceneObject* o = targets_.Take(engine().random());
  Target* target = o->GetComponent<Target>();
  if (target) {
    if (position) target->SetPositionAndVelocity(*position, size, leftRight, hardSet);
    target->Init(hp, size, s);
  }
  o->SetActive(true);
  pointsInPlay += hp;
  return o;
}

// Picks a side at random and a height between its two spawn points: with the low one at 2 and the
// high one at 6, y falls within 2 to 6. A ball from the left travels right.
void TargetManager::SpawnTarget(const TargetSizeHPPair& pair) {
  engine::Random& random = engine().random();
  const bool left = random.Range(0.0f, 100.0f) > 50.0f;
  engine::SceneObject* high = left ? spawnPointLeftHigh : spawnPointRightHigh;
  engine::SceneObject* low = left ? spawnPointLeftLow : spawnPointRightLow;
  if (!high || !low) {
    engine::Log::Errorf("{}: a spawn point is missing; no target released", object().Path());
    return;
  }
  const engine::Vector3 h = high->transform().Position();
  const float y = random.Range(low->transform().Position().y, h.y);
  GetTarget(pair.hp, pair.size, engine::Vector3{h.x, y, h.z}, left, false);
}

// The new balls are one size smaller, each with the full hp passed in. The first goes right and
// the others left; the smallest size yields none.
void TargetManager::SpawnMultipleAtPosition(engine::Vector3 position, TargetSize size, int hp,
                                            int amountOfTargets) {
  if (static_cast<int>(size) <= 1) return;
  // A ball can burst close to a wall, so the starting point is moved to at least kSplitMargin
  // inside both.
  position.x = engine::Mathf::Clamp(position.x, WallColliders::bottomLeft.x + kSplitMargin,
                                    WallColliders::topRight.x - kSplitMargin);
  const auto half = static_cast<TargetSize>(static_cast<int>(size) - 1);
  for (int i = 0; i < amountOfTargets; ++i) GetTarget(hp, half, position, i == 0, true);
}

// A ball that is not out is ignored, so its points and label are not given back twice.
void TargetManager::ReturnTarget(engine::SceneObject* t) {
  if (!targets_.IsOut(t)) return;
  Target* target = t->GetComponent<Target>();
  if (target) {
    // Nothing else clears this flag; left set, a ball sliding in later would get the push and spin
    // of a split in OnEnable.
    target->splitTarget = false;
    target->bouncedOnce = false;
    if (target->label && LabelManager::Instance) LabelManager::Instance->ReturnLabel(target->label);
  }
  t->SetActive(false);
  targets_.GiveBack(t);
  // startHP is the number GetTarget added, so the sum returns to what it was before this ball.
  if (target) pointsInPlay -= target->startHP;
}

// Returns null for a ceiling hit while the window runs. Other explosions are not held back, but
// they restart the window too, so a ceiling hit just after a burst shows nothing.
engine::SceneObject* TargetManager::GetExplosion(engine::Vector3 position, engine::Vector3 scale,
                                                 bool ceilingHit) {
  if (ceilingHit && explosionSpawnTimer >= 0.0f) return nullptr;
  explosionSpawnTimer = kCeilingEffectWindow;
  return PlayEffect(position, scale, "active_");
}

engine::SceneObject* TargetManager::GetBounce(engine::Vector3 position, engine::Vector3 scale) {
  return PlayEffect(position, scale, "bounce_");
}

engine::SceneObject* TargetManager::PlayEffect(engine::Vector3 position, engine::Vector3 scale,
                                               const char* animationPrefix) {
  if (!explosionPrefab) return nullptr;
  engine::SceneObject* e = effects_.Take(engine().random());
  e->transform().SetPosition(position);
  e->SetActive(true);
  e->transform().localScale = scale;
  PlayEffectAnimation(*e, animationPrefix);
  return e;
}

// Joins prefix and variant into a name, so "bounce_" with 1 gives "bounce_1". The animation does
// not loop, and its completion returns the effect through the listener from MakeExplosion.
void TargetManager::PlayEffectAnimation(engine::SceneObject& effect, const char* animationPrefix) {
  engine::Random& random = engine().random();
  engine::Color tint =
      ColorManager::Instance ? ColorManager::Instance->GetRandomColor() : engine::Color::White();
  tint.a = random.Range(0.4f, 0.8f);
  const int variant = random.Range(1, 2);
  if (auto* skeleton = effect.GetComponentInChildren<engine::SkeletonAnimation>()) {
    skeleton->SetColor(tint);
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", animationPrefix, variant);
    if (skeleton->SetAnimation(0, name, false)) return;  // goes back when it completes
  }
  // An effect without that animation shows its sprites tinted for a while.
  scratchSprites_.clear();
  effect.GetComponentsInChildren(scratchSprites_);
  for (auto* s : scratchSprites_) s->color = tint;
  engine::SceneObject* e = &effect;
  // No animation will report an end here, so a timer returns the effect instead.
  StartRoutine(effectSeconds, [this, e] { ReturnExplosion(e); });
}

// An effect that is already back in the pool is left alone.
void TargetManager::ReturnExplosion(engine::SceneObject* e) {
  if (!effects_.GiveBack(e)) return;
  e->SetActive(false);
}

// Each ball thaws by its own timer after kFreezeSeconds.
void TargetManager::GameOver() {
  for (engine::SceneObject* o : activeTargets)
    if (Target* t = o->GetComponent<Target>()) t->Freeze(kFreezeSeconds);
}

// Clears the field without splitting: RemoveFromPlay makes no halves. It returns balls to the pool
// during the loop, so the loop walks a copy of the list.
void TargetManager::Retry() {
  scratch_.assign(activeTargets.begin(), activeTargets.end());
  for (engine::SceneObject* o : scratch_)
    if (Target* t = o->GetComponent<Target>()) t->RemoveFromPlay();
  scratch_.clear();
}

}  // namespace zamborra
