#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game/GameManager.h"
#include "platform/render/Display.h"
#include "platform/sdk/SharePanel.h"
#include "platform/sdk/ShareSheet.h"
#include "platform/ui/Text.h"
#include "scenes/GamePaths.h"
#include "scenes/GameSettings.h"
#include "social/ShareManager.h"
#include "support/GameTestScene.h"
#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

namespace fs = std::filesystem;

// The share controls on an offscreen display of 90 x 160 pixels, with a cache folder of their own.
class ShareManagerTest : public ::testing::Test {
 protected:
  GameTestScene t;
  TempDir cache;
  std::unique_ptr<engine::Display> display;

  void SetUp() override {
    engine::Display::Options o;
    o.width = 90;
    o.height = 160;
    o.headless = true;
    o.drawEveryFrame = false;
    o.spriteList = GameTestScene::Assets() / "art" / "sprites.json";
    display = std::make_unique<engine::Display>(t.engine(), o);
    GamePaths::Of(t.engine()).SetCache(cache.path());
    GameSettings::Of(t.engine()).storeLink = "https://store.example/zamborra";
    t.LoadJson(R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "ShareManager", "components": [{"type": "ShareManager"}]}]})");
    t.Frames(1);
  }
  void TearDown() override {
    t.engine().UnloadScene();
    display.reset();
  }
  ShareManager& share() { return *t.scene().Find("ShareManager")->GetComponent<ShareManager>(); }
  engine::ShareSheet& sheet() { return engine::ShareSheet::Of(t.engine()); }
  const engine::ShareRequest& Last() { return *sheet().Last(); }
};

TEST_F(ShareManagerTest, ThePlainInvitationAttachesNoFile) {
  share().ShareDefault();
  EXPECT_EQ(Last().subject, "Zamborra!");
  EXPECT_EQ(Last().title, "Zamborra!");
  EXPECT_EQ(Last().text, "Play Zamborra! https://store.example/zamborra");
  EXPECT_TRUE(Last().files.empty());
  ASSERT_NE(sheet().Panel(), nullptr);
  EXPECT_EQ(t.scene().Find("ShareSheet/Panel/OpenPicture"), nullptr) << "nothing to open";
  EXPECT_NE(t.scene().Find("ShareSheet/Panel/Close"), nullptr);
  sheet().Close();
  t.Frames(1);
  EXPECT_EQ(sheet().Panel(), nullptr);
}

TEST_F(ShareManagerTest, TheScoreShareCapturesTheScreenAfterTheFrameInOneFile) {
  const struct {
    int score;
    const char* shown;
  } cases[] = {{999, "999"}, {1234567, "1.2M"}, {12345, "12.3K"}};
  for (const auto& c : cases) {
    GameManager::Instance->score = c.score;
    share().ShareGameOver();
    EXPECT_FALSE(sheet().Panel() && sheet().Last()->text.find(c.shown) != std::string::npos)
        << "the picture is taken at the end of the frame";
    t.Frames(1);
    EXPECT_EQ(Last().text, std::string("I played Zamborra! and got ") + c.shown +
                               " points! Can you beat me? https://store.example/zamborra");
    ASSERT_EQ(Last().files.size(), 1u);
    EXPECT_EQ(Last().files[0], cache.path() / "shared img.png");
    EXPECT_EQ(sheet().PictureWidth(), 90);
    EXPECT_EQ(sheet().PictureHeight(), 160);
  }
  int files = 0;
  for (const auto& e : fs::directory_iterator(cache.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1) << "each share replaces the picture";
  EXPECT_NE(t.scene().Find("ShareSheet/Panel/Picture"), nullptr);
}

TEST_F(ShareManagerTest, APictureThatCannotBeWrittenIsSharedWithoutItAndThePlayerIsTold) {
  TempDir elsewhere;
  const fs::path victim = elsewhere / "precious.png";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, cache.path() / "shared img.png");
  GameManager::Instance->score = 999;
  share().ShareGameOver();
  t.Frames(1);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious")
      << "a link under the picture's name is never followed";
  EXPECT_TRUE(fs::is_symlink(cache.path() / "shared img.png"));
  ASSERT_NE(sheet().Panel(), nullptr) << "the text can still be shared";
  EXPECT_TRUE(Last().files.empty());
  EXPECT_NE(Last().text.find("999"), std::string::npos);
  EXPECT_EQ(t.scene().Find("ShareSheet/Panel/Picture"), nullptr);
  auto* status = t.scene().Find("ShareSheet/Panel/Status")->GetComponent<engine::Text>();
  EXPECT_EQ(status->text(), "Could not save the picture");
}

TEST(ShareSheetTest, PicturesOpenThroughAFileUrl) {
  EXPECT_EQ(engine::ShareSheet::FileUrl("/tmp/zamborra cache/shared img.png"),
            "file:///tmp/zamborra%20cache/shared%20img.png");
  EXPECT_EQ(engine::ShareSheet::FileUrl("/a/b#c?d%e"), "file:///a/b%23c%3Fd%25e");
}

}  // namespace
}  // namespace zamborra::testing
