#pragma once

#include <optional>
#include <string>

#include <engine/core/Component.h>
#include <engine/core/DateTime.h>
#include <engine/core/Event.h>

#include "base/PrefKeys.h"
#include "base/SingletonBehaviour.h"

namespace zamborra {

// Coins earned while the game was away: the time stamps of the start and of the last time the game
// left the screen, the hourly formula, the offer on the offline-earnings panel and its payout.
// Every absence is paid at most once: a collect pays the offer that is open and closes it.
class OfflineCoins : public SingletonBehaviour<OfflineCoins> {
 public:
  engine::DateTime startTime{};
  // Absent until the game has once gone to the background or quit (the first run earns nothing).
  std::optional<engine::DateTime> endTime;
  int DailyMax = 0;
  int HourlyCoins = 5;
  int EarnedCoins = 0;
  int OfflineUpgrade = 100;
  float PlayerLevel = 0.0f;
  const std::string StartTime = PrefKeys::kStartTime;
  const std::string EndTime = PrefKeys::kEndTime;

  // Below this many coins nothing is offered.
  static constexpr int kMinimumOffer = 5;
  // While the game is in front of the player the end time is stamped this often (real seconds), so
  // a crash makes the next start pay at most this much time again.
  static constexpr float kEndTimeInterval = 30.0f;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void SetStartTime();
  void SetEndTime();
  // The moment stored under `name`; absent when there is none or it does not parse.
  std::optional<engine::DateTime> GetTime(const std::string& name) const;
  // Hours from the end time to the start time; 0 without an end time.
  float CalculateHourDifference() const;
  // The coins for `hours` away (at most 24 hours' worth, never negative); sets DailyMax.
  int CalculateOfflineCoins(float hours);
  // At start: computes the earnings of the time away and offers them when there are enough.
  void CheckOfflineCoins();
  // Pays the open offer with the count-up, counts the panel's number down and closes the panel.
  // Nothing is paid when no offer is open (already collected, or too little to offer).
  void CollectOfflineCoins();
  // The game came back from the background: the earnings of that absence, measured from the stored
  // end time, join the offer (or open one); the panel closes at once when there is nothing to offer.
  void ReturnFromBackground();

  // An offer is on the panel and has not been collected yet.
  bool OfferOpen() const { return offerOpen_; }
  // Coins paid out by collects in this run.
  int CollectedCoins() const { return collected_; }

 private:
  void ReadInputs();
  void Offer();
  // The number the panel shows: the offer, and the share a video already paid on top of it.
  int PanelAmount() const;
  // The panel's collect control pays through here whatever else its layout binds to it.
  engine::Subscription collectClicked_;
  bool offerOpen_ = false;
  int collected_ = 0;
  // The offer when the video doubled it, if more coins joined the offer after that; -1 otherwise.
  int doubledShare_ = -1;
  // Time away up to here has been measured and paid for or offered.
  engine::DateTime measuredUntil_{};
  // Real seconds since the end time was last stamped; frames in the background do not count.
  float sinceEndTime_ = 0.0f;
  bool inBackground_ = false;
};

}  // namespace zamborra
