/*
 * Checks that the game's scene files load into working scenes and that faulty ones stop the load
 * with an error naming the file and the fault. Tests that need a faulty file overwrite it in a
 * temporary copy of the assets folder and install the scenes from there, so the shared assets stay
 * unchanged. The same copy shows that a scene read ahead serves one load and that the next load
 * goes back to the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <engine/core/Engine.h>
#include <engine/core/SceneError.h>
#include <engine/sdk/PublisherSdk.h>

#include "game/GameManager.h"
#include "game/InputManager.h"
#include "game/LevelManager.h"
#include "scenes/GameScenes.h"
#include "support/GameTestScene.h"
#include "support/ZamborraBinary.h"

namespace zamborra::testing {
namespace {

namespace fs = std::filesystem;

TEST(GameScenesTest, TheRealGameSceneHasItsManagersAndLevels) {
  GameTestScene t;
  t.LoadGameScene();
  t.Frames(1);
  ASSERT_NE(GameManager::Instance, nullptr);
  ASSERT_NE(InputManager::Instance, nullptr);
  ASSERT_NE(LevelManager::Instance, nullptr);
  EXPECT_GE(LevelManager::Instance->levels.size(), 40u);
  EXPECT_EQ(t.scene().LayerIndex("Target"), 1);
  EXPECT_FALSE(LevelManager::Instance->targetsForLevel.empty());
}

TEST(GameScenesTest, StartUpSceneHandsOverToTheGameSceneOnceTheSdkHasStarted) {
  GameTestScene t;
  engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);
  GameScenes::Install(t.engine(), GameTestScene::Assets());
  t.engine().LoadScene(GameScenes::kStartup);
  EXPECT_EQ(t.scene().buildIndex(), GameScenes::kStartup);
  // Steps exactly the SDK's start time with consent given automatically, so the hand-over may not
  // need a frame more.
  t.Seconds(engine::PublisherSdk::kInitSeconds);
  EXPECT_EQ(t.scene().buildIndex(), GameScenes::kGame);
  t.Frames(1);
  EXPECT_NE(GameManager::Instance, nullptr);
}

// A copy of the assets folder whose files a test may spoil.
struct AssetsCopy {
  TempDir dir;
  AssetsCopy() { fs::copy(GameTestScene::Assets(), dir.path(), fs::copy_options::recursive); }
  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the text is on disk before a load reads it.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(dir.path() / relative) << text;
  }
};

// Gives the message of a refused load, or an empty string when the load succeeds. Searching an
// empty string for the file name or the fault finds nothing, so an unexpected success fails the
// caller's checks. Other kinds of exception are not caught and fail the test themselves.
std::string LoadError(const fs::path& assets) {
  GameTestScene t;
  GameScenes::Install(t.engine(), assets);
  try {
    t.engine().LoadScene(GameScenes::kGame);
  } catch (const engine::SceneError& e) {
    return e.what();
  }
  return "";
}

TEST(GameScenesTest, BadSceneAndLevelFilesAreRefusedNamingTheFileAndTheFault) {
  // Each case spoils one file and names two pieces of text that the error must contain. The level
  // with four excluded entries stands at index 0 and is reported as "level 1", so the message
  // counts from one.
  const struct {
    const char* file;
    std::string text;
    const char* named;
    const char* fault;
  } cases[] = {
      {"scenes/game.json", R"({"objects": [)", "game.json", "not valid JSON"},
      {"scenes/game.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", "game.json",
       "unknown component type \"Nope\""},
      {"scenes/game.json",
       R"({"objects": [{"name": "G", "components": [{"type": "GameManager", "snowParticlesForground": "Snow/Missing"}]}]})",
       "game.json", "no object at path \"Snow/Missing\""},
      {"levels.json", "[]", "levels.json", "empty"},
      {"levels.json", R"([{"scoreForLevel": 10, "maxHPForTarget": 3, "toExclude": [1, 2, 3, 4]}])",
       "levels.json", "level 1"},
      {"levels.json", R"([{"scoreForLevel": 10, "maxHPForTarget": 3},)", "levels.json", "not valid JSON"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case: a spoiled game.json left from an earlier one would be reported
    // in place of the fault in levels.json.
    AssetsCopy assets;
    assets.Write(c.file, c.text);
    const std::string error = LoadError(assets.dir.path());
    EXPECT_NE(error.find(c.named), std::string::npos) << c.file << ": " << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.file << ": " << error;
  }
}

TEST(GameScenesTest, APreparedSceneFileIsTheOneTheNextLoadBuildsAndOnlyThat) {
  AssetsCopy assets;
  GameTestScene t;
  GameScenes::Install(t.engine(), assets.dir.path());
  GameScenes::Prepare(t.engine(), GameScenes::kGame);
  // Spoiled after the read-ahead, so the load that follows can succeed only from what was already
  // read.
  assets.Write("scenes/game.json", R"({"objects": [)");
  EXPECT_NO_THROW(t.engine().LoadScene(GameScenes::kGame)) << "built from what was read ahead";
  EXPECT_NE(GameManager::Instance, nullptr);
  EXPECT_THROW(t.engine().LoadScene(GameScenes::kGame), engine::SceneError) << "the next load reads it again";
  // A file that cannot be read ahead is left for the load to report.
  GameTestScene u;
  GameScenes::Install(u.engine(), assets.dir.path());
  EXPECT_NO_THROW(GameScenes::Prepare(u.engine(), GameScenes::kGame));
  EXPECT_THROW(u.engine().LoadScene(GameScenes::kGame), engine::SceneError);
}

}  // namespace
}  // namespace zamborra::testing
