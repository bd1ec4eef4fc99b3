/*
 * Builds a small scene around the settings panel, presses its buttons by path, and checks the
 * result in three places: the stored preference, the icon or label on the panel, and the manager
 * that acts on the setting. Preferences and component flags go in before or through Load, because
 * the panel is expected to show them as soon as it opens. The managers and the panel are reached
 * through their static Instance, so a test uses them only after Load. Time moves only when a test
 * steps it, which lets the opening and closing animations be checked partway through.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <engine/core/SceneLoader.h>
#include <engine/core/SceneObject.h>
#include <engine/core/Transform.h>
#include <engine/sdk/Haptics.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/ui/Button.h>
#include <engine/ui/Image.h>
#include <engine/ui/Text.h>

#include "audio/SoundManager.h"
#include "audio/VibrationsManager.h"
#include "support/GameTestScene.h"
#include "ui/TarvoSettings.h"

namespace zamborra::testing {
namespace {

// The panel from the game's own scene file, beside the sound and vibration managers that follow it.
struct SettingsFixture {
  // `flags` are set on the panel's component before the scene is built; `open` shows the panel.
  void Load(const nlohmann::json& flags = nlohmann::json::object(), bool open = true) {
    // The JSON is changed in memory only, so a test's flags never reach the scene file.
    nlohmann::json panel =
        engine::SceneLoader::ReadJsonFile(GameTestScene::Assets() / "scenes" / "settings.json");
    // update() overwrites keys that exist and adds those that don't, so an empty object leaves the
    // component as the file has it, while {"disableSound": true} touches that one key.
    for (auto& c : panel["components"])
      if (c.value("type", "") == "TarvoSettings") c.update(flags);
    // Nesting the panel under Canvas is what makes paths such as "Canvas/Settings/Panel/Sound"
    // resolve in the helpers below.
    nlohmann::json doc = {
        {"objects",
         {{{"name", "SoundManager"}, {"components", {{{"type", "SoundManager"}}}}},
          {{"name", "VibrationsManager"}, {"components", {{{"type", "VibrationsManager"}}}}},
          {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {panel}}}}}};
    t.LoadJson(doc.dump());
    t.Frames(1);
    // Read only after the scene is built and has run a frame; until then `settings` is null.
    settings = TarvoSettings::Instance;
    if (!open) return;
    settings->Show();
    // Long enough for the opening to finish: the Hide test finds the panel at full scale 0.45 s
    // after Show.
    t.Seconds(0.5);
  }
  // Returns Click()'s answer, false when the button refuses the press. Paths start at
  // Canvas/Settings, so the switches need a "Panel/" prefix and "Close" does not.
  bool Press(const char* part) {
    return t.scene().Find(std::string("Canvas/Settings/") + part)->GetComponent<engine::Button>()->Click();
  }
  // Takes the sprite from the switch's first child, so the icon has to stay first among the
  // children in settings.json.
  std::string Icon(const char* sw) {
    return t.scene()
        .Find(std::string("Canvas/Settings/Panel/") + sw)
        ->Children()
        .front()
        ->GetComponent<engine::Image>()
        ->sprite;
  }
  bool PanelActive() { return t.scene().Find("Canvas/Settings/Panel")->activeInHierarchy(); }
  float PanelScale() { return t.scene().Find("Canvas/Settings/Panel")->transform().localScale.x; }

  GameTestScene t;
  TarvoSettings* settings = nullptr;
};

// The record switch keeps the same answer as the first start's question, and says which it is.
TEST(TarvoSettingsTest, TheRecordSwitchTurnsTheAnalyticsOffAndOnAgain) {
  SettingsFixture f;
  f.t.prefs().SetInt(engine::PublisherSdk::kAnalyticsKey, 1);
  f.Load();
  auto label = [&] {
    return f.t.scene().Find("Canvas/Settings/Panel/RecordPlay/Label")->GetComponent<engine::Text>()->text();
  };
  EXPECT_EQ(label(), "RECORD MY PLAY: ON");
  ASSERT_TRUE(f.Press("Panel/RecordPlay"));
  EXPECT_EQ(f.t.prefs().GetInt(engine::PublisherSdk::kAnalyticsKey), 0);
  EXPECT_EQ(label(), "RECORD MY PLAY: OFF");
  f.t.Seconds(0.5);
  ASSERT_TRUE(f.Press("Panel/RecordPlay"));
  EXPECT_EQ(f.t.prefs().GetInt(engine::PublisherSdk::kAnalyticsKey), 1);
  EXPECT_EQ(label(), "RECORD MY PLAY: ON");
}

TEST(TarvoSettingsTest, TheStoredSettingsShowOnTheSwitches) {
  const struct {
    int sound, vibration;  // -1: never stored
    const char* soundIcon;
    const char* vibrationIcon;
  } cases[] = {
      {-1, -1, "icon_sound_on", "icon_vibration_on"},
      {0, 1, "icon_sound_off", "icon_vibration_on"},
      {1, 0, "icon_sound_on", "icon_vibration_off"},
      {2, 7, "icon_sound_off", "icon_vibration_off"},  // anything but 1 is off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.soundIcon + std::string(" ") + c.vibrationIcon);
    SettingsFixture f;
    // A -1 leaves the key unwritten, so the first row tests the defaults, which are on for both
    // switches.
    if (c.sound >= 0) f.t.prefs().SetInt("settings_sound", c.sound);
    if (c.vibration >= 0) f.t.prefs().SetInt("settings_vibration", c.vibration);
    f.Load();
    EXPECT_EQ(f.Icon("Sound"), c.soundIcon);
    EXPECT_EQ(f.Icon("Vibration"), c.vibrationIcon);
    // Only a missing value or 1 leaves the sound on. For 2, both comparisons hold and muted is
    // expected; for -1 the first one fails and it is not.
    EXPECT_EQ(SoundManager::Instance->muted, c.sound != -1 && c.sound != 1) << "the sound player agrees";
  }
}

TEST(TarvoSettingsTest, TwoPressesOnTheSoundSwitchMuteThenUnmuteAndStoreOn) {
  SettingsFixture f;
  f.Load();
  std::vector<bool> raised;
  // Subscribed after Load, so the list holds only what the two presses raise.
  auto sub = TarvoSettings::SoundMuted.Subscribe([&raised](bool muted) { raised.push_back(muted); });
  ASSERT_TRUE(f.Press("Panel/Sound"));
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(f.t.prefs().GetInt("settings_sound", -1), 0);
  EXPECT_EQ(f.Icon("Sound"), "icon_sound_off");
  EXPECT_TRUE(SoundManager::Instance->muted);
  ASSERT_TRUE(f.Press("Panel/Sound"));
  // The event carries the muted flag, the reverse of the stored value: the first press stores 0
  // and raises true, the second stores 1 and raises false.
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  EXPECT_EQ(f.t.prefs().GetInt("settings_sound", -1), 1);
  EXPECT_FALSE(SoundManager::Instance->muted);
}

TEST(TarvoSettingsTest, TheVibrationSwitchIsReadAtEveryRequest) {
  SettingsFixture f;
  f.Load();
  ASSERT_TRUE(f.Press("Panel/Vibration"));
  EXPECT_EQ(f.t.prefs().GetInt("settings_vibration", -1), 0);
  // The scene is not reloaded between the presses, so the manager must follow the current setting.
  // The final total of 1 also shows that this refused request was dropped and not kept for later.
  VibrationsManager::Instance->Vibrate(engine::HapticType::Warning);
  EXPECT_EQ(engine::Haptics::Of(f.t.engine()).PlayedTotal(), 0);
  ASSERT_TRUE(f.Press("Panel/Vibration"));
  VibrationsManager::Instance->Vibrate(engine::HapticType::Warning);
  EXPECT_EQ(engine::Haptics::Of(f.t.engine()).PlayedTotal(), 1);
}

TEST(TarvoSettingsTest, ADisabledSwitchShowsTheStoredStateButCannotBePressed) {
  SettingsFixture f;
  f.t.prefs().SetInt("settings_sound", 0);
  f.Load({{"disableSound", true}});
  EXPECT_EQ(f.Icon("Sound"), "icon_sound_off");
  EXPECT_FALSE(f.Press("Panel/Sound"));
  // A refused press must leave the store alone as well as the icon.
  EXPECT_EQ(f.t.prefs().GetInt("settings_sound", -1), 0);
  EXPECT_TRUE(f.Press("Panel/Vibration")) << "the other switch still works";
}

TEST(TarvoSettingsTest, HideIsIgnoredWhileThePanelOpens) {
  SettingsFixture f;
  f.Load(nlohmann::json::object(), false);
  EXPECT_FALSE(f.PanelActive()) << "closed when the scene starts";
  f.settings->Show();
  // 0.15 s falls inside the opening. Had Hide taken effect here, the panel would not be at full
  // scale 0.3 s later.
  f.t.Seconds(0.15);
  f.settings->Hide();
  f.t.Seconds(0.3);
  EXPECT_TRUE(f.settings->shown);
  EXPECT_FLOAT_EQ(f.PanelScale(), 1.0f);
  EXPECT_TRUE(f.settings->Open());

  ASSERT_TRUE(f.Press("Close"));
  // `shown` drops at once, but the objects stay active until the closing animation ends, hence the
  // wait before they are checked.
  EXPECT_FALSE(f.settings->shown);
  f.t.Seconds(0.4);
  EXPECT_FALSE(f.PanelActive());
  EXPECT_FALSE(f.t.scene().Find("Canvas/Settings/Blocker")->activeInHierarchy());
  EXPECT_FALSE(f.t.scene().Find("Canvas/Settings/Close")->activeInHierarchy());
}

TEST(TarvoSettingsTest, ThePanelShowsTheProgramVersion) {
  SettingsFixture f;
  f.Load();
  const auto* text = f.t.scene().Find("Canvas/Settings/Panel/Version")->GetComponent<engine::Text>();
  // The panel puts a "v" before the build's version macro, so 1.2.0 would show as v1.2.0.
  EXPECT_EQ(text->text(), std::string("v") + ZAMBORRA_VERSION);
}

}  // namespace
}  // namespace zamborra::testing
