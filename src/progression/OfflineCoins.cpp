#include "progression/OfflineCoins.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/storage/DateTimeText.h>
#include <engine/storage/PreferenceStore.h>

#include "game/GameClock.h"
#include "game/GameManager.h"
#include "progression/UpgradeManager.h"
#include "services/AnalyticsManager.h"
#include "ui/OfflineEarningsView.h"
#include "ui/UpgradeUIManager.h"

namespace zamborra {

namespace {

// A float amount as an int, saturating instead of overflowing (a clock set years ahead).
int TruncateToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return INT_MAX;  // the largest float below 2^31
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

void OfflineCoins::Deserialize(const engine::Fields& f) {
  f.Get("HourlyCoins", HourlyCoins);
}

void OfflineCoins::Awake() {
  SingletonBehaviour::Awake();
  if (IsDuplicate()) return;
  endTime = GetTime(EndTime);
  ReadInputs();
}

void OfflineCoins::Start() {
  if (Instance != this || OfflineEarningsView::Instance == nullptr) return;
  collectClicked_ =
      OfflineEarningsView::Instance->CollectClicked().Subscribe([this] { CollectOfflineCoins(); });
}

void OfflineCoins::Update() {
  if (Instance != this || inBackground_) return;
  sinceEndTime_ += time().unscaledDeltaTime;
  if (sinceEndTime_ >= kEndTimeInterval) SetEndTime();
}

void OfflineCoins::OnApplicationPause(bool paused) {
  inBackground_ = paused;
}

void OfflineCoins::ReadInputs() {
  const auto& prefs = engine::PreferenceStore::Of(engine());
  OfflineUpgrade = PrefKeys::kOfflineUpgrade.Get(prefs);
  PlayerLevel = static_cast<float>(PrefKeys::kLevel.Get(prefs));
}

void OfflineCoins::SetStartTime() {
  GameClock& clock = GameClock::Of(engine());
  startTime = clock.Now();
  measuredUntil_ = startTime;
  auto& prefs = engine::PreferenceStore::Of(engine());
  engine::PreferenceStore::Transaction stamp(prefs);
  prefs.SetString(StartTime, engine::DateTimeText::Format(startTime));
  clock.StoreMark();
}

void OfflineCoins::SetEndTime() {
  sinceEndTime_ = 0.0f;
  GameClock& clock = GameClock::Of(engine());
  endTime = clock.Now();
  auto& prefs = engine::PreferenceStore::Of(engine());
  engine::PreferenceStore::Transaction stamp(prefs);
  prefs.SetString(EndTime, engine::DateTimeText::Format(*endTime));
  clock.StoreMark();
}

std::optional<engine::DateTime> OfflineCoins::GetTime(const std::string& name) const {
  const std::string text = engine::PreferenceStore::Of(engine()).GetString(name, "");
  return engine::DateTimeText::Parse(text, engine::DateTime::Kind::Local);
}

float OfflineCoins::CalculateHourDifference() const {
  if (!endTime) return 0.0f;
  return static_cast<float>((startTime - *endTime).TotalHours());
}

int OfflineCoins::CalculateOfflineCoins(float hours) {
  const float upgrade = static_cast<float>(OfflineUpgrade / 100);
  const float level = std::ceil(PlayerLevel / 5.0f);
  const int a = TruncateToInt(static_cast<float>(HourlyCoins) * hours * upgrade * level);
  // The day's amount straight from the rate: dividing the truncated amount by the hours again would
  // lose a coin for every absence that is not a whole number of hours (30 coins for 3.0003 h gave 239
  // a day, and so 239 for a 30-hour absence), and cannot be done for no time away at all.
  DailyMax = TruncateToInt(static_cast<float>(HourlyCoins) * 24.0f * upgrade * level);
  if (DailyMax < a) return DailyMax;
  return a < 0 ? 0 : a;
}

void OfflineCoins::CheckOfflineCoins() {
  EarnedCoins = CalculateOfflineCoins(CalculateHourDifference());
  if (EarnedCoins >= kMinimumOffer) Offer();
}

void OfflineCoins::Offer() {
  offerOpen_ = true;
  doubledShare_ = -1;
  OfflineEarningsView* panel = OfflineEarningsView::Instance;
  if (panel == nullptr) return;
  if (!panel->Open()) {
    panel->Show(EarnedCoins);
    return;
  }
  // The panel of the last collect is still on its way out: offer again once it has closed.
  const float closing = GameManager::CollectDuration() + 0.6f;
  StartRoutineRealtime(closing, [this] {
    if (offerOpen_ && OfflineEarningsView::Instance) OfflineEarningsView::Instance->Show(EarnedCoins);
  });
}

void OfflineCoins::ReturnFromBackground() {
  ReadInputs();  // levels won and upgrades bought since the start count for this absence
  const engine::DateTime now = GameClock::Of(engine()).Now();
  // Measured from the later of the stored end time and the last moment already paid for, so a time
  // span is never counted twice.
  engine::DateTime from = measuredUntil_;
  if (endTime && measuredUntil_ < *endTime) from = *endTime;
  const float hours = endTime ? static_cast<float>((now - from).TotalHours()) : 0.0f;
  const int earned = CalculateOfflineCoins(hours);
  if (measuredUntil_ < now) measuredUntil_ = now;
  // As at start: the absence just measured is paid for or offered, so a kill after it is collected
  // must not let the next start pay it again from the end time of the pause.
  SetEndTime();

  OfflineEarningsView* panel = OfflineEarningsView::Instance;
  if (offerOpen_) {
    // The panel is still up with an unpaid offer: this absence joins it.
    if (earned <= 0) return;
    const bool doubled = panel && panel->Doubled();
    if (doubled && doubledShare_ < 0) doubledShare_ = EarnedCoins;
    EarnedCoins += earned;
    if (panel) panel->UpdateOffer(EarnedCoins, PanelAmount());
    return;
  }
  EarnedCoins = earned;
  if (EarnedCoins >= kMinimumOffer) {
    Offer();
  } else if (panel) {
    // Nothing to offer: the panel's closing still ends a pause the background started.
    panel->Hide();
  }
}

int OfflineCoins::PanelAmount() const {
  const bool doubled = OfflineEarningsView::Instance && OfflineEarningsView::Instance->Doubled();
  if (!doubled) return EarnedCoins;
  return EarnedCoins + (doubledShare_ >= 0 ? doubledShare_ : EarnedCoins);
}

void OfflineCoins::CollectOfflineCoins() {
  if (!offerOpen_) return;
  offerOpen_ = false;
  const int paid = EarnedCoins;
  const int shown = PanelAmount();
  if (GameManager::Instance && paid > 0) GameManager::Instance->CollectCoinsTween(paid);
  collected_ += paid;
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->CollectedCoins(ResourceType::Offline, paid);
  if (OfflineEarningsView* panel = OfflineEarningsView::Instance) {
    panel->CountDown(shown, GameManager::CollectDuration());
    panel->Collected();
  }
  doubledShare_ = -1;
  if (UpgradeUIManager::Instance) UpgradeUIManager::Instance->ShowExclamationMarkIfAffordable();
}

}  // namespace zamborra
