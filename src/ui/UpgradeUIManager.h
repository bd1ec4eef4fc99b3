#pragma once

#include <vector>

#include <engine/core/Component.h>
#include <engine/core/Vector2.h>
#include <engine/tween/Sequence.h>

#include "base/SingletonBehaviour.h"
#include "progression/UpgradeType.h"
#include "ui/DrawerMenu.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace zamborra {

class UpgradeUIElement;

// The upgrade menu in the drawer's first tab: one row per upgrade (row i shows UpgradeType i) and the
// pulsing attention mark on the tab. It only shows and forwards; UpgradeManager owns the purchase.
class UpgradeUIManager : public SingletonBehaviour<UpgradeUIManager>, public DrawerMenu {
 public:
  engine::SceneObject* container = nullptr;
  std::vector<UpgradeUIElement*> upgradeUIElements;
  engine::Image* exclamationMark = nullptr;
  // Where the menu sits on tall screens with a notch (a value of the layout).
  engine::Vector2 notchAnchoredPosition{0.0f, 385.0f};

  static constexpr float kPulseScale = 1.33f;
  static constexpr float kPulseTime = 0.33f;
  static constexpr float kPulseDelay = 0.25f;

  void Deserialize(const engine::Fields& f) override;
  void Start() override;
  void OnDestroy() override;

  void ShowUpgradeMenu();
  void HideUpgradeMenu();
  // Its place in the drawer's first tab.
  void ShowMenu() override { ShowUpgradeMenu(); }
  void HideMenu() override { HideUpgradeMenu(); }
  void ShowExclamationMark(bool show);
  // Shows the mark when the coins or the diamonds buy an upgrade (it never hides it).
  void ShowExclamationMarkIfAffordable();
  // The controls' forms: row index, as bound in the layout.
  void BuyWithCoins(int index);
  void BuyWithDiamonds(int index);
  void BuyWithCoins(UpgradeType type);
  void BuyWithDiamonds(UpgradeType type);
  void UpdateAllUpgradeUI(bool menuOpened);
  void UpdateUpgradeUI(int index);

  bool MenuOpen() const;
  bool ExclamationMarkShown() const;

 private:
  UpgradeUIElement* Row(UpgradeType type) const;
  void PlayBuySound();
  engine::Sequence pulse_;
};

}  // namespace zamborra
