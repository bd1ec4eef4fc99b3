/*
 * Checks when a vibration request reaches the device and when it is dropped, either by the
 * player's switch or by the cooldown after an earlier feedback. The fixture stores the switch
 * before it loads the manager, and the tests compare what the device played with the manager's
 * counts per kind.
 */
#include <gtest/gtest.h>

#include <engine/sdk/Haptics.h>

#include "audio/VibrationsManager.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {
namespace {

using engine::HapticType;

struct VibrationFixture {
  // A value of -1 leaves the switch unset, and the tests without an argument show that vibration
  // is then on.
  explicit VibrationFixture(int storedVibration = -1) {
    if (storedVibration >= 0) t.prefs().SetInt("settings_vibration", storedVibration);
    t.LoadJson(
        R"({"objects": [{"name": "VibrationsManager", "components": [{"type": "VibrationsManager"}]}]})");
    t.Frames(1);
  }
  VibrationsManager& vibrations() { return *VibrationsManager::Instance; }
  engine::Haptics& device() { return engine::Haptics::Of(t.engine()); }

  GameTestScene t;
};

TEST(VibrationsManagerTest, WithTheSwitchOffNothingReachesTheDeviceAndNoCooldownStarts) {
  VibrationFixture f(0);
  f.vibrations().Vibrate(HapticType::Warning);
  EXPECT_EQ(f.device().PlayedTotal(), 0);
  // The switch is looked at before the cooldown starts, so a refused request leaves the manager
  // ready.
  EXPECT_TRUE(f.vibrations().allowVibrate);
  EXPECT_FALSE(f.vibrations().countDown);
  EXPECT_EQ(f.vibrations().CountsFor(HapticType::Warning).switchedOff, 1);
}

TEST(VibrationsManagerTest, RequestsInOneFrameGiveOneFeedbackOfTheFirstKind) {
  VibrationFixture f;
  f.vibrations().Vibrate(HapticType::MediumImpact);
  f.vibrations().Vibrate(HapticType::LightImpact);
  EXPECT_EQ(f.device().Played(HapticType::MediumImpact), 1);
  EXPECT_EQ(f.device().Played(HapticType::LightImpact), 0);
  EXPECT_EQ(f.vibrations().CountsFor(HapticType::LightImpact).droppedByCooldown, 1);
}

TEST(VibrationsManagerTest, TheCooldownDropsRequestsForASecondThenAllowsTheNext) {
  VibrationFixture f;
  // Ten balls over half a second.
  for (int i = 0; i < 10; ++i) {
    // Requests fall on frames 0, 3, up to 27. The first plays and the other nine are dropped
    // without restarting the timer.
    f.vibrations().Vibrate(HapticType::LightImpact);
    f.t.Frames(3);
  }
  EXPECT_EQ(f.device().PlayedTotal(), 1);
  EXPECT_EQ(f.vibrations().CountsFor(HapticType::LightImpact).droppedByCooldown, 9);

  // The first request came 30 frames ago; the 1 s timer runs out in frame 60 and frees the next frame.
  f.t.Frames(30);
  f.vibrations().Vibrate(HapticType::LightImpact);
  EXPECT_EQ(f.device().PlayedTotal(), 1) << "still cooling down just before the second is over";
  f.t.Frames(2);
  f.vibrations().Vibrate(HapticType::Warning);
  EXPECT_EQ(f.device().Played(HapticType::Warning), 1);
}

}  // namespace
}  // namespace zamborra::testing
