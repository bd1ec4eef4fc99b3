/*
 * Builds the customization screen for tests by completing a small scene document in code and
 * loading it. Load comes first: the accessors dereference singletons that exist once the scene is
 * up, and prefs the screen should start from are stored before it. Being a plain struct, it serves
 * both as the base of a gtest fixture and as a local object where a test needs several fresh
 * screens.
 */
#pragma once

#include <string>
#include <vector>

#include <engine/core/SceneLoader.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>

#include "game/GameManager.h"
#include "progression/CustomizationManager.h"
#include "support/GameTestScene.h"
#include "ui/collection/CustomizationUIManager.h"
#include "ui/collection/HorizontalScrollSnap.h"
#include "ui/collection/LoopingList.h"
#include "ui/collection/SkylineShopItem.h"

namespace zamborra::testing {

// The customization screen as authored (assets/scenes/customization.json) in a drawer of its own, with
// the game manager and a catalogue of skylines named in list order (index 0 the default).
struct CustomizationScreen {
  static constexpr const char* kMenu = "Canvas/Drawer/Customization/Menu";
  GameTestScene t;

  // The part limit holds for bodies and wheels alike: with 8 the screen counts 16 parts.
  void Load(const std::vector<std::string>& skylines = {"CITY", "A", "B", "COMING SOON"},
            int maxTankSkins = 8) {
    // The code below reaches these objects by position (1 Skylines, 2 Custom, 3 Canvas), so their
    // order matters.
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "Skylines"},
      {"name": "Custom", "components": [{"type": "CustomizationManager"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}],
       "children": [{"name": "Drawer", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
         "pivot": [0.5, 1], "sizeDelta": [1080, 1300], "anchoredPosition": [0, 0]}]}]}]})");
    auto& objects = doc["objects"];
    for (std::size_t i = 0; i < skylines.size(); ++i) {
      // The children key is absent from the text above: indexing creates a null, which the first
      // push_back turns into an array.
      objects[1]["children"].push_back(
          {{"name", "S" + std::to_string(i)},
           {"components",
            {{{"type", "Skyline"}, {"displayName", skylines[i]}, {"thumbnail", "skyline_0_thumb"}}}}});
      // The catalogue refers to a skyline by scene path, so S0 here has to match the child name
      // given above.
      objects[2]["components"][0]["skylines"].push_back("Skylines/S" + std::to_string(i));
    }
    objects[2]["components"][0]["maxTankSkins"] = maxTankSkins;
    objects[3]["children"][0]["children"].push_back(
        engine::SceneLoader::ReadJsonFile(GameTestScene::Assets() / "scenes" / "customization.json"));
    t.LoadJson(doc.dump());
    t.Frames(1);
  }

  CustomizationUIManager& screen() { return *CustomizationUIManager::Instance; }
  CustomizationManager& custom() { return *CustomizationManager::Instance; }
  GameManager& game() { return *GameManager::Instance; }
  LoopingList& bodies() { return *screen().BodyList(); }
  LoopingList& wheels() { return *screen().WheelList(); }
  HorizontalScrollSnap& list() { return *screen().SkylineList(); }
  engine::SceneObject* Find(const std::string& path) {
    return t.scene().Find(std::string(kMenu) + "/" + path);
  }
  // A path that finds nothing counts as not shown, just like an object under an inactive parent.
  bool Shown(const std::string& path) {
    engine::SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  std::string Label() { return screen().CentreLabel()->text(); }
  void Open() {
    screen().ShowCustomizationMenu();
    t.Seconds(1.0);
  }
  // Opens the skyline tab and waits until its list rests.
  void OpenSkylines() {
    // Chosen before opening, so the screen comes up on this tab without a switch.
    screen().SetOpenTab(1);
    Open();
  }
  // The page names in display order.
  std::vector<std::string> Pages() {
    std::vector<std::string> names;
    for (const SkylineShopItem* item : screen().SkylinePages()) names.push_back(item->itemName);
    return names;
  }
};

}  // namespace zamborra::testing
