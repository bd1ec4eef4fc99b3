/*
 * Checks what the share controls hand to the engine's share sheet: the texts with the shortened
 * score and the store link, and the picture of the screen in the cache folder. A score share is
 * only asked for at first; the picture is taken at the end of the frame, so the tests run one
 * frame before they read the request. The later tests look at the sheet itself: whether its panel
 * fits on screens of many shapes, how it takes a link out of a text, and how it writes a file URL.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <engine/render/Display.h>
#include <engine/render/Rect.h>
#include <engine/sdk/GameServices.h>
#include <engine/sdk/SharePanel.h>
#include <engine/sdk/ShareSheet.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>

#include "base/GamePaths.h"
#include "base/GameSettings.h"
#include "game/GameManager.h"
#include "social/ShareManager.h"
#include "support/GameTestScene.h"
#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

namespace fs = std::filesystem;

// The share controls on an offscreen display of 90 x 160 pixels, with a cache folder of their own.
class ShareManagerTest : public ::testing::Test {
 protected:
  // The order of these members matters: they are destroyed from the last to the first, so the
  // display goes before the engine it was made on.
  GameTestScene t;
  TempDir cache;
  std::unique_ptr<engine::Display> display;

  // The display, the cache folder and the store link are in place before the scene loads, so its
  // components find them from their first call on.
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
  // The scene goes while the display still exists, and the display while the engine does.
  void TearDown() override {
    t.engine().UnloadScene();
    display.reset();
  }
  ShareManager& share() { return *t.scene().Find("ShareManager")->GetComponent<ShareManager>(); }
  engine::ShareSheet& sheet() { return engine::ShareSheet::Of(t.engine()); }
  // Dereferences the last request, so something must have been shared before.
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
  // Scores below a thousand are shown whole, larger ones with one decimal and a letter: 1234567
  // becomes 1.2M and 12345 becomes 12.3K.
  const struct {
    int score;
    const char* shown;
  } cases[] = {{999, "999"}, {1234567, "1.2M"}, {12345, "12.3K"}};
  for (const auto& c : cases) {
    GameManager::Instance->score = c.score;
    share().ShareGameOver();
    // From the second pass on the panel of the previous share is still open, so the check is for
    // this score's text and not for a closed panel. In the second pass the sheet still says 999,
    // which does not contain 1.2M. Testing the panel first keeps Last() from being read before
    // anything was shared.
    EXPECT_FALSE(sheet().Panel() && sheet().Last()->text.find(c.shown) != std::string::npos)
        << "the picture is taken at the end of the frame";
    t.Frames(1);
    EXPECT_EQ(Last().text, std::string("I played Zamborra! and got ") + c.shown +
                               " points! Can you beat me? https://store.example/zamborra");
    ASSERT_EQ(Last().files.size(), 1u);
    EXPECT_EQ(Last().files[0], cache.path() / "shared img.png");
    // The picture has the size of the display set up above, pixel for pixel.
    EXPECT_EQ(sheet().PictureWidth(), 90);
    EXPECT_EQ(sheet().PictureHeight(), 160);
  }
  int files = 0;
  // Three shares have run by now, and one regular file may be left.
  for (const auto& e : fs::directory_iterator(cache.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1) << "each share replaces the picture";
  EXPECT_NE(t.scene().Find("ShareSheet/Panel/Picture"), nullptr);
}

TEST_F(ShareManagerTest, APictureThatCannotBeWrittenIsSharedWithoutItAndThePlayerIsTold) {
  TempDir elsewhere;
  const fs::path victim = elsewhere / "precious.png";
  // The unnamed stream closes at the end of the statement, so the content is on the disk before
  // the link is made.
  std::ofstream(victim) << "precious";
  // The link has the exact name the share writes to, so a plain write to that name would end up in
  // the other file.
  fs::create_symlink(victim, cache.path() / "shared img.png");
  GameManager::Instance->score = 999;
  share().ShareGameOver();
  t.Frames(1);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious")
      << "a link under the picture's name is never followed";
  // The link itself stays as well: the share gives up the picture and does not replace what it
  // found.
  EXPECT_TRUE(fs::is_symlink(cache.path() / "shared img.png"));
  ASSERT_NE(sheet().Panel(), nullptr) << "the text can still be shared";
  EXPECT_TRUE(Last().files.empty());
  EXPECT_NE(Last().text.find("999"), std::string::npos);
  EXPECT_EQ(t.scene().Find("ShareSheet/Panel/Picture"), nullptr);
  auto* status = t.scene().Find("ShareSheet/Panel/Status")->GetComponent<engine::Text>();
  EXPECT_EQ(status->text(), "Could not save the picture");
}

// On a 3:4 tablet the score's share sheet and the leaderboard were taller than the screen, their title
// and CLOSE cut off.
TEST(ShareSheetTest, TheShareSheetAndTheLeaderboardFitOnEveryShape) {
  // From 9:21 phones (1080 x 2520) to 3:4 tablets (1200 x 1600 and 1536 x 2048), with 9:16 and
  // 9:20 between them. The short, wide shapes leave a tall panel the least room.
  const struct {
    int width, height;
  } shapes[] = {{540, 960}, {1080, 1920}, {720, 1600}, {1080, 2520}, {1200, 1600}, {1536, 2048}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height);
    GameTestScene t;
    TempDir cache;
    engine::Display::Options o;
    o.width = shape.width;
    o.height = shape.height;
    o.headless = true;
    o.drawEveryFrame = false;
    o.spriteList = GameTestScene::Assets() / "art" / "sprites.json";
    engine::Display display(t.engine(), o);
    GamePaths::Of(t.engine()).SetCache(cache.path());
    t.LoadJson(R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "ShareManager", "components": [{"type": "ShareManager"}]}]})");
    t.Frames(1);
    // Compares the panel's rectangle with the display in pixels. The ASSERT leaves only this
    // lambda, so a missing panel is reported and the remaining checks still run.
    auto onScreen = [&](const char* path) {
      const engine::SceneObject* panel = t.scene().Find(path);
      ASSERT_NE(panel, nullptr) << path;
      const engine::Rect r = panel->GetComponent<engine::RectTransform>()->ScreenRect();
      EXPECT_GE(r.y, 0.0f) << path;
      EXPECT_LE(r.yMax(), static_cast<float>(shape.height)) << path;
      EXPECT_GE(r.x, 0.0f) << path;
      EXPECT_LE(r.xMax(), static_cast<float>(shape.width)) << path;
    };
    t.scene().Find("ShareManager")->GetComponent<ShareManager>()->ShareGameOver();
    t.Frames(1);
    // Makes sure the sheet is measured with its picture in it, which is what makes it tall.
    ASSERT_GT(engine::ShareSheet::Of(t.engine()).PictureWidth(), 0);
    onScreen("ShareSheet/Panel");
    engine::ShareSheet::Of(t.engine()).Close();
    engine::GameServices::Of(t.engine()).ShowLeaderboardUI();
    t.Frames(1);
    onScreen("GamesLeaderboard/Panel");
    // As in the fixture above, the scene is unloaded before the display of this pass is destroyed.
    t.engine().UnloadScene();
  }
}

// The store link closes the share texts; the sheet shows it whole on a line of its own.
TEST(ShareSheetTest, TheLinkComesOutOfTheTextWhole) {
  const struct {
    const char* text;
    const char* body;
    const char* link;
  } cases[] = {
      {"Play Zamborra! https://store.example/zamborra?id=a.b", "Play Zamborra!",
       "https://store.example/zamborra?id=a.b"},
      {"Get it at http://x.example/a now", "Get it at now", "http://x.example/a"},
      {"https://first.example/1 and https://second.example/2", "and https://second.example/2",
       "https://first.example/1"},
      {"No link here", "No link here", ""},
      {"Not a link: xhttps://no.example", "Not a link: xhttps://no.example", ""},
  };
  for (const auto& c : cases) {
    const auto [body, link] = engine::SharePanel::SplitLink(c.text);
    EXPECT_EQ(body, c.body) << c.text;
    EXPECT_EQ(link, c.link) << c.text;
  }
}

TEST(ShareSheetTest, PicturesOpenThroughAFileUrl) {
  // Slashes stay as separators, and each space becomes %20.
  EXPECT_EQ(engine::ShareSheet::FileUrl("/tmp/zamborra cache/shared img.png"),
            "file:///tmp/zamborra%20cache/shared%20img.png");
  // Left as they are, # would start a fragment, ? a query and % an escape, and the URL would name
  // another file.
  EXPECT_EQ(engine::ShareSheet::FileUrl("/a/b#c?d%e"), "file:///a/b%23c%3Fd%25e");
}

}  // namespace
}  // namespace zamborra::testing
