/*
 * Plays a level as a budget of points: the current level's scoreForLevel is broken into random
 * size and hit-point pairs, which are released one at a time while the game is playing. Start, and
 * later Play, call SetLevel to draw the list; Update calls CheckLevel on a timer, and
 * TargetDestroyed counts removals until both list and field are empty. NextLevel then stores the
 * higher index and loads that level, but its list is drawn only by the next SetLevel. currentLevel
 * points into levels, so that vector must not be resized once a level is loaded.
 */
#include "game/LevelManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneLoader.h>
#include <engine/storage/PreferenceStore.h>

#include "base/GamePaths.h"
#include "base/PrefKeys.h"
#include "field/CoinManager.h"
#include "field/TargetManager.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"

namespace zamborra {

namespace {
constexpr float kScalePerLevel = 1.075f;
constexpr int kMaxHPCap = 5000;
constexpr float kReleaseInterval = 3.0f;
constexpr int kCappedFromLevel = 30;  // level numbers above this cap small targets' hit points

// Lower bound first, so an empty range (lo > hi) settles on lo.
int Clamp(int value, int lo, int hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}

TargetSize ReadSize(const nlohmann::json& j, const std::string& where) {
  if (j.is_number_integer()) {
    const int n = j.get<int>();
    if (n >= 1 && n <= 4) return static_cast<TargetSize>(n);
  } else if (j.is_string()) {
    if (auto size = TargetSizeFromName(j.get<std::string>())) return *size;
  }
  throw engine::SceneError(where + ": \"toExclude\" holds " + j.dump() +
                           ", not a target size (Small, Medium, Large, ExtraLarge or 1 to 4)");
}

template <typename T>
void ReadMember(const nlohmann::json& level, const char* key, T& out, const std::string& where) {
  auto it = level.find(key);
  if (it == level.end()) return;
  if (!it->is_number_integer()) throw engine::SceneError(where + ": \"" + key + "\" must be a whole number");
  out = it->template get<T>();
}
}  // namespace

std::vector<Level> LevelManager::ParseLevels(const nlohmann::json& list, const std::string& source) {
  if (!list.is_array()) throw engine::SceneError(source + ": the level list must be a JSON list of levels");
  if (list.empty())
    throw engine::SceneError(source + ": the level list is empty; at least one level is needed");
  std::vector<Level> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& j = list[i];
    const std::string where = fmt::format("{}: level {} (index {})", source, i + 1, i);
    if (!j.is_object()) throw engine::SceneError(where + ": a level is a JSON object");
    Level level;
    ReadMember(j, "scoreForLevel", level.scoreForLevel, where);
    ReadMember(j, "maxHPForTarget", level.maxHPForTarget, where);
    ReadMember(j, "maxTargets", level.maxTargets, where);
    ReadMember(j, "maxPointsInPlay", level.maxPointsInPlay, where);
    if (auto it = j.find("toExclude"); it != j.end()) {
      if (!it->is_array()) throw engine::SceneError(where + ": \"toExclude\" must be a list of target sizes");
      for (const auto& s : *it) level.toExclude.push_back(ReadSize(s, where));
    }
    if (level.scoreForLevel <= 0)
      throw engine::SceneError(where +
                               ": \"scoreForLevel\" must be above 0 (the level would have no targets)");
    // Either would hold every release back for good: the level could never be won.
    if (level.maxTargets < 1)
      throw engine::SceneError(where +
                               ": \"maxTargets\" must be at least 1 (no target could ever be released)");
    if (level.maxPointsInPlay < 0)
      throw engine::SceneError(where + ": \"maxPointsInPlay\" cannot be negative (0 means no limit)");
    bool anySize = false;
    for (int n = 1; n <= 4; ++n) {
      bool excluded = false;
      for (auto s : level.toExclude) excluded |= static_cast<int>(s) == n;
      anySize |= !excluded;
    }
    if (!anySize) throw engine::SceneError(where + ": \"toExclude\" removes all four target sizes");
    // Hit points are drawn from the level number up to this maximum, so the third level, index 2,
    // needs at least 3.
    if (level.maxHPForTarget < static_cast<int>(i) + 1)
      throw engine::SceneError(fmt::format("{}: \"maxHPForTarget\" is {}, below the level number {}", where,
                                           level.maxHPForTarget, i + 1));
    out.push_back(std::move(level));
  }
  return out;
}

std::vector<Level> LevelManager::LoadLevelsFile(const std::filesystem::path& file) {
  return ParseLevels(engine::SceneLoader::ReadJsonFile(file), file.string());
}

// A string names a file among the assets; any other value is parsed in place. A SceneError from
// either is reported against the field.
void LevelManager::Deserialize(const engine::Fields& f) {
  if (!f.Has("levels")) return;
  const auto& value = f.Json()["levels"];
  try {
    if (value.is_string())
      levels = LoadLevelsFile(GamePaths::Of(object().scene().engine()).Asset(value.get<std::string>()));
    else
      levels = ParseLevels(value, "the \"levels\" list of LevelManager");
  } catch (const engine::SceneError& e) {
    f.Fail("levels", e.what());
  }
}

// The index must be set here, before Start: LoadLevel counts its growth steps from it when the
// stored level lies past the list.
void LevelManager::Awake() {
  SingletonBehaviour::Awake();
  if (IsDuplicate()) return;
  currLvlIndex = GetLevel();
}

void LevelManager::Start() {
  LoadLevel(true);
  SetLevel();
  CheckLevel();
}

// A release is tried when the interval runs out, or at once when the field is empty. The timer
// restarts even if CheckLevel held the target back, so a full field is asked again after
// kReleaseInterval seconds.
void LevelManager::Update() {
  if (GameManager::Instance == nullptr || GameManager::Instance->currentState != GameState::Playing) return;
  timer -= time().deltaTime;
  if (timer < 0.0f || ActiveTargetCount() == 0) {
    CheckLevel();
    timer = kReleaseInterval;
  }
}

int LevelManager::GetLevel() const {
  // Whatever the file holds: a negative index would select no level, a huge one overflow the number.
  return Clamp(PrefKeys::kLevel.Get(engine::PreferenceStore::Of(engine())), 0, kMaxLevelIndex);
}

// An index inside the list selects its authored level. Past it, a start grows the last level once
// for each level beyond the list, while a later call grows the already grown level by one more
// step, so both paths apply the same number of steps.
void LevelManager::LoadLevel(bool onStart) {
  if (levels.empty()) return;  // the loader refuses such a list; a hand-built scene may still lack one
  const int stored = GetLevel();
  const int count = static_cast<int>(levels.size());
  if (stored <= count - 1) {
    currLvlIndex = stored;
    currentLevel = &levels[stored];
  } else if (onStart) {
    currentLevel = &levels[count - 1];
    // With 10 authored levels and index 12, k starts at 3: index 10 takes one step, 11 two and 12
    // three.
    for (int k = currLvlIndex + 1 - count; k > 0; --k) {
      ScaleCurrentLevel();
      // Once both have stopped growing a further step only redraws maxTargets: the last draw is as good.
      if (k > 1 && currentLevel->maxHPForTarget == kMaxHPCap &&
          currentLevel->scoreForLevel == std::numeric_limits<int>::max())
        k = 2;
    }
  } else {
    ScaleCurrentLevel();
  }
}

// Changes the entry in levels itself, so growth accumulates from call to call and the last level's
// authored values are overwritten for this run.
void LevelManager::ScaleCurrentLevel() {
  Level& level = *currentLevel;
  level.maxHPForTarget = Clamp(
      engine::Mathf::RoundToInt(static_cast<float>(level.maxHPForTarget) * kScalePerLevel), 1, kMaxHPCap);
  // Saturates: the budget stops growing at the largest int (from level index 225 of the authored list).
  level.scoreForLevel = engine::Mathf::RoundToInt(static_cast<float>(level.scoreForLevel) * kScalePerLevel);
  level.maxTargets = engine().random().Range(3, 4);
}

void LevelManager::SetLevel() {
  if (currentLevel == nullptr) return;
  targetsForLevel.clear();
  allowedCount_ = 0;
  for (int n = 1; n <= 4; ++n) {
    bool excluded = false;
    for (auto s : currentLevel->toExclude) excluded |= static_cast<int>(s) == n;
    if (!excluded) allowed_[allowedCount_++] = static_cast<TargetSize>(n);
  }
  if (allowedCount_ == 0) return;  // refused when loaded; never loop on it

  undrawn_ = currentLevel->scoreForLevel;
  drawnRemovals_ = 0;
  currentLevel->largestHPInlevel = 0;
  while (undrawn_ > 0 && targetsForLevel.size() < kListedAhead) DrawTarget();
  CountTargets();
  destroyedTargets = 0;
  if (TargetManager::Instance) TargetManager::Instance->prevSortingOrder = 0;
}

// Lowers undrawn_ by size times hit points. The last target may cost more than is left, since its
// hit points are kept at or above the level number; undrawn_ then goes negative, which the callers
// treat as used up.
void LevelManager::DrawTarget() {
  auto& random = engine().random();
  const int levelNumber = currLvlIndex + 1;
  const int maxHP = currentLevel->maxHPForTarget;
  TargetSize size = allowed_[random.Range(0, allowedCount_ - 1)];
  int hp = random.Range(levelNumber, maxHP);
  if (drawnRemovals_ == 0) {
    // Every level opens with its largest size at as many hit points as its number.
    hp = levelNumber;
    size = allowed_[allowedCount_ - 1];
  }
  const int sizeValue = static_cast<int>(size);
  if (levelNumber > kCappedFromLevel) {
    // With maxHP at 5000 the caps for sizes 1 to 4 are 1650, 2900, 4150 and 5400, so the largest
    // size stays uncapped.
    const float cap = static_cast<float>(maxHP) * 0.33f + static_cast<float>(sizeValue - 1) * 1250.0f;
    if (cap < static_cast<float>(hp)) hp = Clamp(static_cast<int>(cap), levelNumber, maxHP);
  }
  // 64 bits, because hit points follow the level number, which can reach 1,000,000,001, and four
  // times that overflows an int.
  std::int64_t points = std::int64_t{sizeValue} * hp;
  // Trims the target to the rest of the budget: with 30 left, size 2 at 20 hit points drops to 15.
  // At level 5 with 7 left, size 4 would get 1, is raised to 5, costs 20 and leaves -13.
  if (points > undrawn_) {
    hp = Clamp(static_cast<int>(undrawn_ / sizeValue), levelNumber, maxHP);
    points = std::int64_t{sizeValue} * hp;
  }
  if (hp > currentLevel->largestHPInlevel) currentLevel->largestHPInlevel = hp;
  drawnRemovals_ += kRemovalsForSize[sizeValue - 1];
  targetsForLevel.emplace_back(size, hp);
  undrawn_ -= points;
}

void LevelManager::CountTargets() {
  double expected = 0.0;
  if (undrawn_ > 0) {
    // Each further draw: a size uniform over the allowed ones and hit points uniform over the level's
    // range, those above the cap of the high levels lowered to it.
    const int levelNumber = currLvlIndex + 1;
    const int maxHP = currentLevel->maxHPForTarget;
    const double lo = std::min(levelNumber, maxHP), hi = std::max(levelNumber, maxHP), n = hi - lo + 1;
    double points = 0.0, removals = 0.0;
    for (int i = 0; i < allowedCount_; ++i) {
      const int size = static_cast<int>(allowed_[i]);
      double meanHp = (lo + hi) / 2.0;
      if (levelNumber > kCappedFromLevel) {
        const float cap = static_cast<float>(maxHP) * 0.33f + static_cast<float>(size - 1) * 1250.0f;
        const double lowered = Clamp(static_cast<int>(cap), levelNumber, maxHP);
        // kept is how many values of the range lie at or under the cap; they average as drawn, the
        // rest count as lowered. For level 31, maxHP 130 and size 1 the cap is 42.9: 31 to 42 are
        // kept, 88 values become 42, and the mean is 41.34.
        const double kept = std::clamp(std::floor(static_cast<double>(cap)) - lo + 1.0, 0.0, n);
        meanHp = (kept * (2.0 * lo + kept - 1.0) / 2.0 + (n - kept) * lowered) / n;
      }
      points += size * meanHp;
      removals += kRemovalsForSize[size - 1];
    }
    // points and removals are sums over the allowed sizes, so the number of sizes cancels out.
    // Four sizes with a mean of 5 hit points give 50 and 26, and 1000 undrawn points an estimate
    // of 520 removals.
    expected = std::ceil(static_cast<double>(undrawn_) / points * removals);
  }
  // The limit is applied in double, as converting a larger value to int would be undefined.
  targetCount = static_cast<int>(
      std::min(static_cast<double>(drawnRemovals_) + expected, double{std::numeric_limits<int>::max()}));
}

void LevelManager::CheckLevel() {
  if (GameManager::Instance == nullptr || GameManager::Instance->currentState != GameState::Playing) return;
  if (targetsForLevel.empty()) return;
  if (currentLevel == nullptr || ActiveTargetCount() >= currentLevel->maxTargets) return;
  const int maxPoints = currentLevel->maxPointsInPlay;
  if (maxPoints != 0 && PointsInPlay() >= maxPoints) return;
  // The first release takes index 0, the opening target DrawTarget put there; later ones come from
  // anywhere in the list.
  const std::size_t at = targetSpawned == 0 ? 0
                                            : static_cast<std::size_t>(engine().random().Range(
                                                  0, static_cast<int>(targetsForLevel.size()) - 1));
  const TargetSizeHPPair pair = targetsForLevel[at];
  ++targetSpawned;
  SpawnTarget(pair);
  targetsForLevel.erase(targetsForLevel.begin() + static_cast<std::ptrdiff_t>(at));
  if (undrawn_ > 0) {
    DrawTarget();
    CountTargets();
  }
}

void LevelManager::Play() {
  SetLevel();
  if (CoinManager::Instance) CoinManager::Instance->currentTime = 0.0f;  // the clock of coin values restarts
}

void LevelManager::TargetDestroyed() {
  ++destroyedTargets;
  if (UIManager::Instance) UIManager::Instance->SetProgress(targetCount, destroyedTargets);
  // An empty list also means no budget is left, since CheckLevel draws again after each release,
  // so with no target in the field the level is won.
  if (!targetsForLevel.empty() || ActiveTargetCount() != 0) return;
  if (GameManager::Instance) GameManager::Instance->LevelCompleted();
  // The level-won animation leading into the level-end screen.
  if (UIManager::Instance) UIManager::Instance->LevelComplete();
  NextLevel();
  if (GameManager::Instance) GameManager::Instance->SetCurrentGameState(GameState::Animating);
}

void LevelManager::NextLevel() {
  destroyedTargets = 0;
  if (currLvlIndex < kMaxLevelIndex) ++currLvlIndex;
  targetSpawned = 0;
  // The stored index must be raised before LoadLevel, which reads it back to choose the level. A
  // higher stored value is kept.
  if (GetLevel() < currLvlIndex) PrefKeys::kLevel.Set(engine::PreferenceStore::Of(engine()), currLvlIndex);
  LoadLevel(false);
}

// The index and currentLevel stay as they are, so the next SetLevel draws the same level again.
void LevelManager::GameOver() {
  if (GetLevel() < currLvlIndex) PrefKeys::kLevel.Set(engine::PreferenceStore::Of(engine()), currLvlIndex);
  destroyedTargets = 0;
  targetSpawned = 0;
  targetCount = 0;
}

int LevelManager::ActiveTargetCount() const {
  return TargetManager::Instance ? TargetManager::Instance->GetActiveTargetCount() : 0;
}

int LevelManager::PointsInPlay() const {
  return TargetManager::Instance ? TargetManager::Instance->pointsInPlay : 0;
}

void LevelManager::SpawnTarget(const TargetSizeHPPair& pair) {
  if (TargetManager::Instance) TargetManager::Instance->SpawnTarget(pair);
}

}  // namespace zamborra
