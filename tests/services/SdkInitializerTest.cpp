/*
 * Checks when the start-up scene gives way to the game scene: once the SDK's start time has
 * passed, not while the first-start dialogs are unanswered, and within one frame when the SDK has
 * already started. Each test loads the start-up scene, steps time and reads the current scene's
 * build index.
 */
#include <gtest/gtest.h>

#include <engine/core/Engine.h>
#include <engine/sdk/PublisherSdk.h>

#include "scenes/GameScenes.h"
#include "services/AdManager.h"
#include "support/GameTestScene.h"

namespace zamborra::testing {
namespace {

using engine::PublisherSdk;

TEST(SdkInitializerTest, TheSplashStaysUntilTheSdkHasStartedThenTheGameSceneHasAVideo) {
  GameTestScene t;
  GameScenes::Install(t.engine(), GameTestScene::Assets());
  t.engine().LoadScene(GameScenes::kStartup);
  ASSERT_NE(t.scene().Find("Splash/Logo"), nullptr);
  // At 60 frames a second this stops one frame short of the SDK's 1.0 s start, so the next frame
  // pins the change exactly.
  t.Frames(59);
  EXPECT_EQ(t.scene().buildIndex(), GameScenes::kStartup);
  t.Frames(1);  // 1.0 s
  EXPECT_EQ(t.scene().buildIndex(), GameScenes::kGame);
  t.Frames(1);
  ASSERT_NE(AdManager::Instance, nullptr);
  EXPECT_FALSE(AdManager::rewardedAvailable);
  t.Seconds(PublisherSdk::kAdsInitSeconds + PublisherSdk::kFetchMaxSeconds);
  EXPECT_TRUE(AdManager::rewardedAvailable);
}

TEST(SdkInitializerTest, FirstStartDialogsHoldTheSplash) {
  GameTestScene t;
  PublisherSdk::Of(t.engine()).SetAutoConsent(false);
  GameScenes::Install(t.engine(), GameTestScene::Assets());
  t.engine().LoadScene(GameScenes::kStartup);
  t.Seconds(10);
  EXPECT_EQ(t.scene().buildIndex(), GameScenes::kStartup);
  ASSERT_NE(PublisherSdk::Of(t.engine()).ConsentDialog(), nullptr);
}

TEST(SdkInitializerTest, BackOnTheSplashAfterTheSdkStartedGoesOnAtOnce) {
  GameTestScene t;
  GameScenes::Install(t.engine(), GameTestScene::Assets());
  t.engine().LoadScene(GameScenes::kStartup);
  t.Seconds(PublisherSdk::kInitSeconds);
  ASSERT_EQ(t.scene().buildIndex(), GameScenes::kGame);
  // The same engine keeps its started SDK across scene loads, so no second wait is due.
  t.engine().LoadScene(GameScenes::kStartup);
  ASSERT_EQ(t.scene().buildIndex(), GameScenes::kStartup);
  t.Frames(1);
  EXPECT_EQ(t.scene().buildIndex(), GameScenes::kGame);
}

}  // namespace
}  // namespace zamborra::testing
