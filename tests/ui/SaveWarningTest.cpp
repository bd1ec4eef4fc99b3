/*
 * Plays the game scene on a temporary preference store while a simulated disk fills up and empties
 * again. A refused save must show the message once, be retried without a new write, and be found
 * by a second scene that opens the same store.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <engine/core/SceneObject.h>
#include <engine/sdk/PublisherSdk.h>

#include "game/GameManager.h"
#include "support/FullDisk.h"
#include "support/GameTestScene.h"
#include "ui/SaveWarning.h"

namespace zamborra::testing {
namespace {

// The game scene on a real store whose disk fills up during play.
TEST(SaveWarningTest, AFullDiskIsToldOnceAndWhatItRefusedIsSavedWhenThereIsRoomAgain) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("zamborra-savewarning-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Declared outside both blocks so that it outlives the scenes.
  engine::testing::FullDisk disk;
  {
    GameTestScene t;
    t.prefs().Open(dir / "prefs.db");
    engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);
    t.LoadGameScene();
    t.Frames(2);
    engine::SceneObject* message = t.scene().Find("Canvas/SaveWarning/Message");
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->activeSelf());

    disk.full = true;
    GameManager::Instance->IncreaseCoins(118);
    t.Frames(1);
    EXPECT_TRUE(message->activeSelf()) << "the player is told at once";
    t.Seconds(SaveWarning::kShownSeconds + 0.5);
    EXPECT_FALSE(message->activeSelf());

    disk.full = false;
    t.Seconds(SaveWarning::kRetrySeconds + 0.1);
    EXPECT_FALSE(t.prefs().HasPending()) << "saved without any further write";

    disk.full = true;
    GameManager::Instance->IncreaseCoins(1);
    t.Frames(2);
    EXPECT_FALSE(message->activeSelf()) << "once per run";
    disk.full = false;
    t.Seconds(SaveWarning::kRetrySeconds + 0.1);
  }
  {
    GameTestScene again;
    again.prefs().Open(dir / "prefs.db");
    // 118 + 1: the coin refused during the second, silent shortage was saved as well.
    EXPECT_EQ(again.prefs().GetInt("totalCoins"), 119);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zamborra::testing
