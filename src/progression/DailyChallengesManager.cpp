#include "progression/DailyChallengesManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/storage/DateTimeText.h>
#include <engine/storage/JsonRecord.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/storage/TimeSpanText.h>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "base/PrefKeys.h"
#include "game/GameClock.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "progression/DataTracker.h"
#include "progression/UpgradeManager.h"
#include "services/AnalyticsManager.h"
#include "ui/collection/DailyChallengesUIManager.h"

namespace zamborra {

namespace {

using Progress = ChallengeProgressType;

constexpr int kMinimumReward = 50;

// What a new challenge of each kind asks and pays, from one draw r in [drawMin, drawMax] (no draw when
// drawMax is 0: r is 1): the target count, the text ("{}" is the count, or the level to reach), the
// multiplier of the reward formula for r (none: kLevelReward coins a level) and how progress is judged.
struct ChallengeKind {
  ChallengeType type;
  int drawMin, drawMax;
  int countPerDraw;
  const char* text;
  const char* textForOne;  // the text when r is 1, where it differs
  int (*multiplier)(int r);
  Progress progress;
};

constexpr int kLevelReward = 100;

constexpr ChallengeKind kKinds[] = {
    {ChallengeType::ReachLevel, 1, 2, 0, "reach level {}", nullptr, [](int r) { return r; },
     Progress::Single},
    {ChallengeType::CompleteNumberOfLevels, 1, 4, 1, "complete {} levels", "complete {} level", nullptr,
     Progress::Count},
    {ChallengeType::DestroyBallsInGame, 1, 5, 5, "destroy {} balls", nullptr,
     [](int r) { return r <= 2   ? 1
                        : r <= 4 ? 2
                                 : 3; }, Progress::Count},
    {ChallengeType::CollectCoins, 1, 3, 100, "collect {} coins", nullptr, [](int r) { return r; },
     Progress::Count},
    {ChallengeType::BulletsFired, 10, 19, 100, "fire {} bullets", nullptr,
     [](int r) { return r <= 13 ? 2 : 3; }, Progress::Percentage},
    {ChallengeType::BuySingleUpgrade, 0, 0, 0, "buy any upgrade", nullptr, [](int) { return 1; },
     Progress::Single},
    {ChallengeType::BuyBPSUpgrade, 0, 0, 0, "upgrade your fire rate", nullptr, [](int) { return 1; },
     Progress::Single},
    {ChallengeType::BuyFirePowerUpgrade, 0, 0, 0, "upgrade your fire power", nullptr, [](int) { return 1; },
     Progress::Single},
    {ChallengeType::BuyCoinUpgrade, 0, 0, 0, "upgrade your coin upgrade", nullptr, [](int) { return 1; },
     Progress::Single},
    {ChallengeType::BuyOfflineCoinUpgrade, 0, 0, 0, "upgrade your offline coins", nullptr,
     [](int) { return 1; }, Progress::Single},
    {ChallengeType::PlayXTimes, 3, 4, 1, "play {} times", nullptr, [](int r) { return r <= 3 ? 2 : 3; },
     Progress::Count},
    {ChallengeType::DieXTimes, 5, 9, 1, "die {} times", nullptr, [](int r) { return r <= 6 ? 2 : 3; },
     Progress::Count},
    {ChallengeType::BulletHitCeiling, 3, 9, 100, "hit the ceiling {} times", nullptr,
     [](int r) { return r <= 3   ? 1
                        : r <= 6 ? 2
                                 : 3; }, Progress::Percentage},
};

bool KnownType(ChallengeType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kChallengeTypeCount;
}

// The counter a counted kind is judged on; null for the others.
const int* Counter(const GameData& d, ChallengeType type) {
  switch (type) {
    case ChallengeType::CompleteNumberOfLevels:
      return &d.numberOfLevelsCompleted;
    case ChallengeType::DestroyBallsInGame:
      return &d.destroyedBalls;
    case ChallengeType::DestroyTotalBalls:
      return &d.totalDestroyedBalls;
    case ChallengeType::CollectCoins:
      return &d.collectedCoins;
    case ChallengeType::BulletsFired:
      return &d.bulletsFired;
    case ChallengeType::PlayXTimes:
      return &d.playCount;
    case ChallengeType::DieXTimes:
      return &d.deathCount;
    case ChallengeType::BulletHitCeiling:
      return &d.bulletHitCeilingCount;
    default:
      return nullptr;
  }
}

// The flag a purchase kind is judged on; null for the others.
const bool* PurchaseFlag(const GameData& d, ChallengeType type) {
  switch (type) {
    case ChallengeType::BuySingleUpgrade:
      return &d.boughtUpgrade;
    case ChallengeType::BuyBPSUpgrade:
      return &d.boughtBPSUpgrade;
    case ChallengeType::BuyFirePowerUpgrade:
      return &d.boughtFirePowerUpgrade;
    case ChallengeType::BuyCoinUpgrade:
      return &d.boughtCoinUpgrade;
    case ChallengeType::BuyOfflineCoinUpgrade:
      return &d.boughtOfflineCoinUpgrade;
    default:
      return nullptr;
  }
}

// What keeps a stored slot from being shown, judged and paid as drawn, or null for a sound one: a
// damaged field would show both texts, never complete, divide by a target of 0 or take coins on a claim.
const char* SlotFault(const ChallengeData& c) {
  if (c.name.empty()) return "no name";
  if (!KnownType(c.type)) return "a kind the game does not know";
  if (c.progressType != Progress::Single && c.progressType != Progress::Count &&
      c.progressType != Progress::Percentage)
    return "a progress kind the game does not know";
  const bool counted = Counter(GameData{}, c.type) != nullptr;
  if (counted && c.progressType == Progress::Single) return "a counted kind without a count";
  if (c.progressType != Progress::Single && c.maxProgressCount < 1) return "a target below 1";
  if (c.reward < 0) return "a negative reward";
  if (!std::isfinite(c.progress) || c.progress < 0.0f) return "a progress that is not a share";
  if (c.progressCount < 0) return "a negative count";
  if (c.levelTarget < 0) return "a level below the first";
  if (c.claimed && !c.completed) return "a claim of an open challenge";
  return nullptr;
}

// Kinds whose completion is announced also outside a level: they complete on the way to the menu.
bool AnnouncedOutsidePlay(ChallengeType type) {
  return type == ChallengeType::ReachLevel || type == ChallengeType::CompleteNumberOfLevels ||
         type == ChallengeType::PlayXTimes || type == ChallengeType::DieXTimes;
}

}  // namespace

void DailyChallengesManager::Awake() {
  SingletonBehaviour::Awake();
  if (IsDuplicate()) return;
  draws_.Seed(engine().options().seed);
  for (int i = 0; i < kSlots; ++i) keys_[i] = PrefKeys::ChallengeSlotKey(savePrefix, i);
  text_.reserve(512);
  updatedStats_ = DataTracker::UpdatedStats.Subscribe([this] { CheckAllChallenges(); });
}

void DailyChallengesManager::Start() {
  if (Instance != this) return;
  ReadTimes();
  timeUntilNewChallenges = kPeriod;
  LoadChallenges();
  // Every slot must hold a challenge the screen can show: a set with a lost or unreadable slot is
  // replaced whole, not only when slot 0 is gone.
  if (!std::all_of(currentChallenges.begin(), currentChallenges.end(),
                   [](const std::optional<ChallengeData>& c) { return c.has_value(); }))
    GenerateChallenges();
  rewardForCompleteAll = SetRewardForAllChallenges();
  countDown = true;
}

void DailyChallengesManager::OnDestroy() {
  if (Instance != this) return;
  WriteChallenges();
  updatedStats_.Reset();
  SingletonBehaviour::OnDestroy();
}

void DailyChallengesManager::Update() {
  if (countDown) Tick();
}

void DailyChallengesManager::LateUpdate() {
  WriteChallenges();
}

void DailyChallengesManager::Tick() {
  // Never before the start: the game's clock does not go back past a time it stored.
  currentTime = GameClock::Of(engine()).UtcNow() - startTime;
  if (currentTime >= timeUntilNewChallenges) {
    timeUntilNewChallenges = kPeriod;
    GenerateChallenges();
    currentTime = {};
  }
}

void DailyChallengesManager::OnApplicationPause(bool paused) {
  if (Instance != this) return;
  // The times in memory are the newest (a new set stores its own at once): a resume reads nothing
  // back, or a set renewed during the pause would be judged by the old start and renewed again.
  if (paused) {
    WriteChallenges();
    StoreTimes();
  }
}

void DailyChallengesManager::OnApplicationQuit() {
  if (Instance != this) return;
  WriteChallenges();
  StoreTimes();
}

void DailyChallengesManager::ReadTimes() {
  const auto& prefs = engine::PreferenceStore::Of(engine());
  // A text that does not parse (another device's format, a damaged store) counts as absent.
  if (auto span = engine::TimeSpanText::Parse(prefs.GetString(PrefKeys::kChallengeCurrTime, "")))
    currentTime = *span;
  const auto start = engine::DateTimeText::Parse(prefs.GetString(PrefKeys::kChallengeStartTime, ""),
                                                 engine::DateTime::Kind::Utc);
  startTime = start ? *start : GameClock::Of(engine()).UtcNow();
  timesKnown_ = true;
}

void DailyChallengesManager::StoreTimes() {
  // Before Start nothing was read or made: a default would stand for a set begun in the year 1.
  if (!timesKnown_) return;
  auto& prefs = engine::PreferenceStore::Of(engine());
  engine::PreferenceStore::Transaction times(prefs);
  prefs.SetString(PrefKeys::kChallengeStartTime, engine::DateTimeText::Format(startTime));
  prefs.SetString(PrefKeys::kChallengeCurrTime, engine::TimeSpanText::Format(currentTime));
  GameClock::Of(engine()).StoreMark();
}

// Must run before the slots are overwritten, as it reads the ending set. Two draws of 31 bits each
// are joined into a 62-bit starting value, the first shifted up by 31.
void DailyChallengesManager::SeedDraws() {
  // The same seed and the same play give the same set (replays stay exact), yet a new run does not
  // repeat the first set of the last one: the draws also follow from the ending set and the totals.
  std::uint64_t seed =
      static_cast<std::uint64_t>(draws_.Range(0, 0x7FFFFFFF)) << 31 | draws_.Range(0, 0x7FFFFFFF);
  // Each step multiplies after the XOR, so the order of the values matters and not just which ones
  // they are. The multiplier is odd, so under unsigned wrap-around two different seeds stay
  // different when the same value is mixed in.
  const auto mix = [&seed](std::int64_t v) {
    seed = (seed ^ static_cast<std::uint64_t>(v)) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  };
  for (const auto& c : currentChallenges)
    if (c) {
      mix(static_cast<int>(c->type));
      mix(c->maxProgressCount);
      mix(c->levelTarget);
      mix(c->reward);
    }
  if (const DataTracker* tracker = DataTracker::Instance) {
    mix(tracker->data.totalBulletsFired);
    mix(tracker->data.totalDestroyedBalls);
    mix(tracker->data.totalCollectedCoins);
    mix(tracker->data.lastLevel);
  }
  if (const LevelManager* levels = LevelManager::Instance) mix(levels->currLvlIndex);
  draws_.Seed(seed);
}

void DailyChallengesManager::GenerateChallenges() {
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->NewChallengesGenerated(currentChallenges);
  SeedDraws();
  auto& prefs = engine::PreferenceStore::Of(engine());
  // The set, its start, the bonus flag and the reset counters land in one commit: a kill cannot leave
  // a new set that the next start takes for an old one, nor new challenges judged on old counts.
  engine::PreferenceStore::Transaction newSet(prefs);
  startTime = GameClock::Of(engine()).UtcNow();
  currentTime = {};
  timesKnown_ = true;
  rewardForCompleteAllClaimed = false;
  PrefKeys::kRewardForCompleteAllClaimed.Set(prefs, 0);
  DataTracker* tracker = DataTracker::Instance;
  if (tracker) tracker->ResetTracking();

  std::vector<ChallengeType> pool;
  pool.reserve(kChallengeTypeCount);
  for (int i = 0; i < kChallengeTypeCount; ++i)
    if (static_cast<ChallengeType>(i) != ChallengeType::DestroyTotalBalls)
      pool.push_back(static_cast<ChallengeType>(i));

  for (int slot = 0; slot < kSlots; ++slot) {
    ChallengeData c("challenge_" + std::to_string(slot), "empty desc");
    const int index = draws_.Range(0, static_cast<int>(pool.size()) - 1);
    const ChallengeType type = pool[index];
    pool.erase(pool.begin() + index);
    if (IsPurchaseChallenge(type)) std::erase_if(pool, IsPurchaseChallenge);
    FillChallenge(c, type);
    currentChallenges[slot] = std::move(c);
    stored_[slot].reset();
  }
  if (tracker) {
    for (const auto& c : currentChallenges) tracker->NewChallengeGiven(c->type);
    tracker->WriteRecord();
  }
  SaveChallenges();
  WriteChallenges();
  StoreTimes();
  // The bonus belongs to the set on show, also when a set runs out during play.
  rewardForCompleteAll = SetRewardForAllChallenges();
  if (DailyChallengesUIManager* screen = DailyChallengesUIManager::Instance) {
    screen->SetRewardAllText();
    screen->UpdateChallengesUI();
    screen->UpdateChallengesCompleted(0);
  }
}

void DailyChallengesManager::FillChallenge(ChallengeData& c, ChallengeType type) {
  c.type = type;
  const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [type](const ChallengeKind& k) { return k.type == type; });
  if (kind == std::end(kKinds)) return;  // never drawn
  const int r = kind->drawMax > 0 ? draws_.Range(kind->drawMin, kind->drawMax) : 1;
  c.maxProgressCount = kind->countPerDraw * r;
  int shown = c.maxProgressCount;
  if (type == ChallengeType::ReachLevel) {
    c.levelTarget = (LevelManager::Instance ? LevelManager::Instance->currLvlIndex : 0) + r;
    shown = c.levelTarget + 2;  // the level reached by winning that index, counted from 1
  }
  const char* text = r == 1 && kind->textForOne ? kind->textForOne : kind->text;
  c.description = fmt::format(fmt::runtime(text), shown);
  c.reward = kind->multiplier ? GetReward(kind->multiplier(r)) : kLevelReward * r;
  c.progressType = kind->progress;
}

// Scales with the average cost UpgradeManager gives: a cost of 123 and a factor of 2 make 246, cut
// to 240. Anything below 50 becomes 50, as it does without an UpgradeManager. The product is
// worked out in long long and capped at the largest multiple of ten an int can hold.
int DailyChallengesManager::GetReward(int random) const {
  const long long average = UpgradeManager::Instance ? UpgradeManager::Instance->GetAverageCost() : 0;
  const long long amount = average * random;
  if (amount < kMinimumReward) return kMinimumReward;
  return static_cast<int>(std::min<long long>(amount / 10 * 10, 2147483640));
}

// Half the sum of the rewards, rounded down to tens: 350 / 20 is 17, which gives 170. The sum is a
// long long, since several capped rewards together do not fit an int.
int DailyChallengesManager::SetRewardForAllChallenges() const {
  long long sum = 0;
  for (const auto& c : currentChallenges)
    if (c) sum += c->reward;
  return static_cast<int>(std::min<long long>(sum / 20 * 10, 2147483640));
}

// Brings one challenge up to date with the tracker and returns whether it is complete. Completion
// is final: a completed challenge is not measured again, so a counter that falls back cannot undo
// it, and the reports at the end are made only by the check that completes it.
bool DailyChallengesManager::CheckChallengeStatus(ChallengeData& c) {
  if (c.completed) {
    if (!c.claimed && DailyChallengesUIManager::Instance)
      DailyChallengesUIManager::Instance->ShowExclamationMark(true);
    return true;
  }
  const DataTracker* tracker = DataTracker::Instance;
  if (tracker == nullptr) return false;
  const GameData& d = tracker->data;
  if (c.type == ChallengeType::ReachLevel) {
    // A lastLevelCompleted of 0 never completes the challenge, even against a target of 0.
    c.completed = d.lastLevelCompleted >= c.levelTarget && d.lastLevelCompleted != 0;
  } else if (const bool* bought = PurchaseFlag(d, c.type)) {
    c.completed = *bought;
    // AnnouncedOutsidePlay leaves the purchase kinds out, so their notice is shown here whatever
    // the game state.
    if (c.completed && DailyChallengesUIManager::Instance)
      DailyChallengesUIManager::Instance->ShowChallengeCompleted();
  } else if (const int* counter = Counter(d, c.type)) {
    c.progressCount = *counter;
    // 250 of 1000 gives 25, and 1100 of 1000 gives 110.
    c.progress = static_cast<float>(*counter) / static_cast<float>(c.maxProgressCount) * 100.0f;
  }
  if (c.progressType == Progress::Percentage && c.progress >= 100.0f) c.completed = true;
  if (c.progressType == Progress::Count && c.progressCount >= c.maxProgressCount) {
    c.completed = true;
    // With 23 balls of 20 destroyed the count is kept at 20, while progress still says 115.
    c.progressCount = c.maxProgressCount;
  }
  if (!c.completed) return false;

  if (DataTracker::Instance) DataTracker::Instance->ChallengeCompleted(c.type);
  const bool playing = GameManager::Instance && GameManager::Instance->currentState == GameState::Playing;
  if (playing || AnnouncedOutsidePlay(c.type)) {
    if (DailyChallengesUIManager::Instance) DailyChallengesUIManager::Instance->ShowChallengeCompleted();
    if (SoundManager::Instance) SoundManager::Instance->Play(Sounds::MissionCompleted);
  }
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->ChallengeCompleted(c.type);
  return true;
}

// Runs on each statistics update. Asking for a save after every pass stays cheap, since that only
// sets a flag and WriteChallenges passes over slots that have not changed.
void DailyChallengesManager::CheckAllChallenges() {
  int completed = 0;
  for (auto& c : currentChallenges)
    if (c && CheckChallengeStatus(*c)) ++completed;
  if (DailyChallengesUIManager::Instance)
    DailyChallengesUIManager::Instance->UpdateChallengesCompleted(completed);
  SaveChallenges();
}

int DailyChallengesManager::CompletedCount() const {
  return static_cast<int>(std::count_if(currentChallenges.begin(), currentChallenges.end(),
                                        [](const auto& c) { return c && c->completed; }));
}

void DailyChallengesManager::ClaimChallenge(const ChallengeData& data) {
  // Copied first: `data` may be one of the slots, which the claim changes.
  const std::string name = data.name;
  auto& prefs = engine::PreferenceStore::Of(engine());
  // The reward and the claimed mark in one commit: a kill between them would pay it again.
  engine::PreferenceStore::Transaction claim(prefs);
  for (auto& c : currentChallenges) {
    if (!c || c->name != name || c->claimed || !c->completed) continue;
    c->claimed = true;
    if (GameManager::Instance) GameManager::Instance->IncreaseCoins(c->reward);
  }
  SaveChallenges();
  WriteChallenges();
}

bool DailyChallengesManager::ClaimRewardForAllChallenges() {
  if (rewardForCompleteAllClaimed) return false;
  for (const auto& c : currentChallenges)
    if (!c || !c->completed) return false;
  auto& prefs = engine::PreferenceStore::Of(engine());
  engine::PreferenceStore::Transaction claim(prefs);
  if (GameManager::Instance) GameManager::Instance->IncreaseCoins(rewardForCompleteAll);
  rewardForCompleteAllClaimed = true;
  PrefKeys::kRewardForCompleteAllClaimed.Set(prefs, 1);
  return true;
}

// An index out of range, an empty slot or a completed challenge changes nothing. With completed
// set beforehand, CheckAllChallenges takes the early return for this slot: it counts as complete
// and can be claimed like the others, but the tracker gets no completion report and no completion
// notice is shown.
void DailyChallengesManager::SkipChallenge(int index) {
  if (index < 0 || index >= kSlots || !currentChallenges[index] || currentChallenges[index]->completed)
    return;
  ChallengeData& c = *currentChallenges[index];
  c.completed = true;
  c.progress = 100.0f;
  c.progressCount = c.maxProgressCount;
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SkippedChallengeWithVideo(c.type);
  CheckAllChallenges();
}

std::string DailyChallengesManager::GetCountDown() const {
  engine::TimeSpan left = timeUntilNewChallenges - currentTime;
  left = std::clamp(left, engine::TimeSpan{}, kPeriod);
  // Part seconds are dropped: with 5400.9 seconds left the text is 01:30:00.
  const long long seconds = left.ticks / engine::TimeSpan::kTicksPerSecond;
  char text[16];
  const auto end = fmt::format_to_n(text, sizeof text, "{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60,
                                    seconds % 60);
  // format_to_n adds no terminating zero, so the end it returns sets the length.
  return std::string(text, end.out);
}

void DailyChallengesManager::LoadChallenges() {
  const auto& prefs = engine::PreferenceStore::Of(engine());
  for (int i = 0; i < kSlots; ++i) {
    currentChallenges[i] = engine::JsonRecord::Read<ChallengeData>(prefs.GetString(keys_[i], ""), keys_[i]);
    if (currentChallenges[i])
      if (const char* fault = SlotFault(*currentChallenges[i])) {
        engine::Log::Warningf("challenge slot \"{}\" holds {}; it is replaced with a new set", keys_[i],
                              fault);
        currentChallenges[i].reset();
      }
    stored_[i] = currentChallenges[i];
  }
  rewardForCompleteAllClaimed = PrefKeys::kRewardForCompleteAllClaimed.Get(prefs) == 1;
}

void DailyChallengesManager::SaveChallenges() {
  unsaved_ = true;
}

// Compares each slot with the copy last read or written and writes only those that differ; an
// empty slot is passed over and its stored text stays.
void DailyChallengesManager::WriteChallenges() {
  if (!unsaved_) return;
  unsaved_ = false;
  auto& prefs = engine::PreferenceStore::Of(engine());
  for (int i = 0; i < kSlots; ++i) {
    const auto& c = currentChallenges[i];
    if (!c || (stored_[i] && *stored_[i] == *c)) continue;
    engine::JsonRecord::WriteTo(*c, text_);
    prefs.SetString(keys_[i], text_);
    stored_[i] = c;
  }
}

}  // namespace zamborra
