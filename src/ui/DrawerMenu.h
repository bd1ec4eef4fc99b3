#pragma once

#include <functional>

namespace zamborra {

// A menu that opens in one of the drawer's tabs (see DrawerView for how a tab is hooked up).
class DrawerMenu {
 public:
  virtual ~DrawerMenu() = default;
  // The tab was opened: show the menu.
  virtual void ShowMenu() = 0;
  // Take the menu away at once: another tab opened or the drawer closed.
  virtual void HideMenu() = 0;
  // The tab's own close control: a menu may animate out first; it calls `closed` when done, and the
  // drawer then closes (and hides every menu).
  virtual void CloseMenu(std::function<void()> closed) { closed(); }

 protected:
  DrawerMenu() = default;
  DrawerMenu(const DrawerMenu&) = default;
  DrawerMenu& operator=(const DrawerMenu&) = default;
};

}  // namespace zamborra
