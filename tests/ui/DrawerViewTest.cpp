/*
 * Drives a drawer of three tabs, one of them with a menu plugged in, and checks which calls reach
 * that menu and in what order. The fixture builds the scene and keeps pointers to the drawer and
 * the menu; the tests open or close tabs, let scene time pass and read the log, the open tab and
 * the drawer's height. Closing takes two steps: the menu stores the callback it is handed, and the
 * drawer stays open until the test calls it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <engine/core/Component.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/RectTransform.h>

#include "support/GameTestScene.h"
#include "ui/DrawerMenu.h"
#include "ui/DrawerView.h"

namespace zamborra {
namespace {

// A tab's menu that logs what the drawer asks of it and animates its own close until told it is done.
struct LoggingMenu : engine::Component, DrawerMenu {
  // Calls are appended and never cleared, so each comparison covers the whole history in order.
  std::string log;
  std::function<void()> closed;
  void ShowMenu() override { log += "show "; }
  void HideMenu() override { log += "hide "; }
  void CloseMenu(std::function<void()> done) override {
    log += "close ";
    // Storing the callback without calling it keeps the close pending for as long as a test wants.
    closed = std::move(done);
  }
};

class DrawerViewTest : public ::testing::Test {
 protected:
  DrawerViewTest() {
    // The type must be registered before the JSON below names it.
    t.registry().Add<LoggingMenu>("LoggingMenu");
    t.LoadJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "DrawerView", "drawer": "Canvas/Drawer", "background": "Canvas/Drawer/Background",
       "mainContainer": "Canvas/Main", "blocker": "Canvas/Blocker",
       "tabs": ["Canvas/Drawer/Tab0", "Canvas/Drawer/Tab1", "Canvas/Drawer/Tab2"],
       "customizationMenu": "Canvas/Drawer/Customization"}], "children": [
      {"name": "Main", "components": [{"type": "RectTransform"}]},
      {"name": "Blocker", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Drawer", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Background", "components": [{"type": "RectTransform"}]},
        {"name": "Tab0", "components": [{"type": "RectTransform"}, {"type": "NavigationTab"}]},
        {"name": "Tab1", "components": [{"type": "RectTransform"}, {"type": "NavigationTab"}]},
        {"name": "Tab2", "components": [{"type": "RectTransform"}, {"type": "NavigationTab"}]},
        {"name": "Customization", "components": [{"type": "RectTransform"}, {"type": "LoggingMenu"}]}]}]}]})");
    t.Frames(1);
    drawer = t.scene().Find("Canvas")->GetComponent<DrawerView>();
    menu = t.scene().Find("Canvas/Drawer/Customization")->GetComponent<LoggingMenu>();
  }
  float DrawerY() {
    return t.scene().Find("Canvas/Drawer")->GetComponent<engine::RectTransform>()->anchoredPosition().y;
  }

  testing::GameTestScene t;
  // Both pointers refer to components of the scene in t and are not owned here.
  DrawerView* drawer = nullptr;
  LoggingMenu* menu = nullptr;
};

TEST_F(DrawerViewTest, APluggedMenuIsShownWithItsTabAndHiddenWhenAnotherTabOpens) {
  drawer->Open(DrawerView::kCustomization);
  t.Seconds(0.5);
  EXPECT_EQ(menu->log, "show ");
  EXPECT_FLOAT_EQ(DrawerY(), 0.0f);
  EXPECT_FALSE(t.scene().Find("Canvas/Drawer/Background")->activeSelf()) << "its screen has its own";
  drawer->Open(DrawerView::kChallenges);  // a tab without a menu still opens the drawer
  EXPECT_EQ(menu->log, "show hide ");
  EXPECT_EQ(drawer->OpenMenu(), DrawerView::kChallenges);
  EXPECT_TRUE(t.scene().Find("Canvas/Drawer/Background")->activeSelf());
}

TEST_F(DrawerViewTest, TheDrawerClosesWhenTheMenuHasAnimatedOut) {
  drawer->Open(DrawerView::kCustomization);
  t.Seconds(0.5);
  drawer->CloseTab(DrawerView::kCustomization);
  t.Seconds(0.5);
  EXPECT_EQ(menu->log, "show close ");
  EXPECT_EQ(drawer->OpenMenu(), DrawerView::kCustomization) << "still open while the menu animates out";
  EXPECT_FLOAT_EQ(DrawerY(), 0.0f);
  // Calling an empty std::function would throw, so the test stops here if no callback arrived.
  ASSERT_TRUE(menu->closed);
  menu->closed();
  t.Seconds(0.5);
  EXPECT_EQ(menu->log, "show close hide ");
  EXPECT_EQ(drawer->OpenMenu(), -1);
  // The drawer rests at 0 when open and at 1300 when closed.
  EXPECT_FLOAT_EQ(DrawerY(), 1300.0f);
}

}  // namespace
}  // namespace zamborra
