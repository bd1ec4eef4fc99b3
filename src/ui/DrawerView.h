#pragma once

#include <array>
#include <vector>

#include <engine/core/Component.h>

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace zamborra {

class DrawerMenu;
class NavigationTab;

// The drawer at the top of the screen: its tab bar and the area in which a tab's menu opens. Hidden
// above the screen during play (Y 1900), closed to its tab bar on the main menu (Y 1300), open at Y 0;
// the main menu's lower area and the dimmer behind the menus follow it.
//
// Tabs: 0 upgrades, 1 customization, 2 daily challenges. A tab opens and closes the drawer by itself;
// its menu plugs in as a component deriving from DrawerMenu, named by path in this view's fields in
// ui.json ("upgradesMenu", "customizationMenu", "challengesMenu"), e.g.
//   {"type": "DrawerView", ..., "customizationMenu": "Canvas/Drawer/Customization"}
// The drawer calls ShowMenu() when the tab opens, HideMenu() when another tab opens or the drawer
// closes, and CloseMenu(closed) for the tab's own close control. The menu's own tab controls stay
// bound to the UIManager operations (ShowCustomizationMenu, HideCustomizationMenu, ...).
class DrawerView : public engine::Component {
 public:
  static constexpr int kUpgrades = 0;
  static constexpr int kCustomization = 1;
  static constexpr int kChallenges = 2;
  static constexpr int kTabCount = 3;

  void Deserialize(const engine::Fields& f) override;

  // The closed drawer drops in to its tab bar / goes up out of sight.
  void ShowBar();
  void HideBar();
  // The dimmer behind the menus takes taps (the main menu) or lets them through (play).
  void SetBlocking(bool on);

  // Opens a tab's menu (not during play).
  void Open(int tab);
  // The tab's own close control: its menu may animate out before the drawer closes.
  void CloseTab(int tab);
  // Every menu hidden, the drawer back to its tab bar.
  void Close();
  void SetActiveTab(int index, bool turnOffAll);

  // The tab whose menu is open: -1 none.
  int OpenMenu() const { return openMenu_; }

 private:
  void Move(float drawerY, float mainY);
  float MainLow() const;
  void FadeBelow(bool shown);

  engine::RectTransform* drawer_ = nullptr;
  engine::SceneObject* background_ = nullptr;
  engine::RectTransform* main_ = nullptr;
  engine::Image* blocker_ = nullptr;
  std::vector<NavigationTab*> tabs_;
  // The main menu's parts that an open drawer would leave between its menu and its tab bar, or under
  // its totals on a tall or a short screen: faded out while a menu is open ("belowDrawer").
  std::vector<engine::CanvasGroup*> below_;
  // A tab without a menu yet only moves the drawer.
  std::array<DrawerMenu*, kTabCount> menus_{};
  int openMenu_ = -1;
};

}  // namespace zamborra
