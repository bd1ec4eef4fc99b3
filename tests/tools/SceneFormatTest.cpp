#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneFormat.h"
#include "support/GameTestScene.h"

namespace zamborra::tools {
namespace {

using nlohmann::ordered_json;

TEST(SceneFormatTest, ValuesStayOnALineWhereTheyFitAndWrapPackedWhereTheyDoNot) {
  const ordered_json scene = ordered_json::parse(R"({"name": "Game", "objects": [
    {"name": "A", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5]}], "children": [
      {"name": "B", "components": [{"type": "Text", "text": "a text that fits on its line but not with its object around it, look"},
        {"type": "Holder", "first": "Canvas/Drawer/Challenges/Menu/Rows/Row0", "second": "Canvas/Drawer/Challenges/Menu/Rows/Row1", "third": [1, 2, 3]}]},
      {"name": "C", "active": false}]}]})");
  // Objects with children and the entries of object lists start their lines; a component too long for
  // its line wraps its members two deeper; lists close on their last line.
  EXPECT_EQ(FormatScene(scene), R"({"name": "Game",
  "objects": [
    {"name": "A", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5]}],
      "children": [
        {"name": "B",
          "components": [
            {"type": "Text", "text": "a text that fits on its line but not with its object around it, look"},
            {"type": "Holder", "first": "Canvas/Drawer/Challenges/Menu/Rows/Row0",
              "second": "Canvas/Drawer/Challenges/Menu/Rows/Row1", "third": [1, 2, 3]}]},
        {"name": "C", "active": false}]}]}
)");
  EXPECT_EQ(FormatSceneText(FormatScene(scene)), FormatScene(scene)) << "formatting twice changes nothing";
}

TEST(SceneFormatTest, EverySceneFileIsInTheLayout) {
  for (const auto& entry : std::filesystem::directory_iterator(testing::GameTestScene::Assets() / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string formatted = FormatSceneText(text.str());
    EXPECT_EQ(ordered_json::parse(formatted), ordered_json::parse(text.str()))
        << "the layout keeps the values";
    EXPECT_TRUE(formatted == text.str()) << "not in the scene layout: run `make scene-format`";
    // What the layout cannot wrap (a long text or path) must still read without scrolling far.
    std::istringstream lines(text.str());
    int number = 0;
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 160u) << "line " << ++number;
  }
}

}  // namespace
}  // namespace zamborra::tools
