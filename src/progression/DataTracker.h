#pragma once

#include <string>

#include <engine/core/Component.h>
#include <engine/core/Event.h>

#include "base/SingletonBehaviour.h"
#include "progression/ChallengeType.h"
#include "progression/GameData.h"
#include "progression/UpgradeType.h"

namespace engine {
class SceneObject;
}

namespace zamborra {

// Counts what happens in play for the daily challenges: the all-time totals always, the other counters
// only while a challenge of their kind is running. The record is stored after every change.
class DataTracker : public SingletonBehaviour<DataTracker> {
 public:
  // Loads its record when created, before the challenge manager starts and judges against it.
  static constexpr int kExecutionOrder = -20;

  // Raised after every save of the record.
  static inline engine::Event<> UpdatedStats;

  GameData data;
  // The ceiling bullets can hit (layer "Ceiling"): there only while ceiling hits are counted.
  engine::SceneObject* ceiling = nullptr;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  void OnLevelStart(int level);
  void OnLevelEnded(bool won, int level);
  void OnDestroyedBall();
  void OnCollectedCoin(int value);
  void OnBulletFired(int count);
  void OnBoughtUpgrade(UpgradeType type);
  void OnBulletHitceiling();

  // A new set of challenges is coming: the counters and flags of the old one go (not saved here; the
  // NewChallengeGiven calls that follow save).
  void ResetTracking();
  void NewChallengeGiven(ChallengeType type);
  void ChallengeCompleted(ChallengeType type);

  // Announces the change at once; the record reaches the store at the end of the frame (and at pause,
  // quit and teardown), so the many changes of a busy frame cost one write.
  void SaveCurrentData();
  void LoadCurrentData();
  // Writes the record now when it changed: for a change that must reach the store in one commit with
  // others (a new set of challenges).
  void WriteRecord();

 private:
  void SetCeilingActive(bool active);

  engine::Subscription levelStarted_;
  engine::Subscription levelEnded_;
  engine::Subscription destroyed_;
  engine::Subscription coinCollected_;
  engine::Subscription bulletFired_;
  engine::Subscription boughtUpgrade_;
  engine::Subscription hitCeiling_;
  // The record's text, kept so that every save reuses one buffer.
  std::string text_;
  bool unsaved_ = false;
};

}  // namespace zamborra
