#pragma once

#include <functional>
#include <string>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Component.h>
#include <engine/core/Prefab.h>
#include <engine/core/Routines.h>

#include "base/SingletonBehaviour.h"
#include "ui/DrawerMenu.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class SkeletonGraphic;
class Text;
}  // namespace engine

namespace zamborra {

class HorizontalScrollSnap;
class LoopingList;
class SkylineShopItem;

// The customization screen in the drawer's second tab: the tank tab with its two part carousels and
// the skyline tab with its paged shop, the tab switch, and one SELECT / SHUFFLE switch that shows and
// flips the mode of the open tab. Opening the tank tab splits a preview tank into the carousels;
// closing from it puts the tank back together with two explosions before the screen goes.
class CustomizationUIManager : public SingletonBehaviour<CustomizationUIManager>, public DrawerMenu {
 public:
  // After the catalogue, whose skylines it pages through.
  static constexpr int kExecutionOrder = 110;
  static constexpr float kHideSeconds = 1.0f;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;

  // The drawer's second tab: opened, taken away at once, or closed by its own control.
  void ShowMenu() override { ShowCustomizationMenu(); }
  void HideMenu() override { HideCustomizationMenu(true, nullptr); }
  void CloseMenu(std::function<void()> closed) override { HideCustomizationMenu(false, std::move(closed)); }

  void ShowCustomizationMenu();
  void HideCustomizationMenu(bool instant, std::function<void()> callback);
  void SwitchTab();
  void SetShuffleOnOff();
  void SetShuffle(bool on);
  void ShowTankMenu();
  void HideTankMenu(bool showAnims, std::function<void()> callback, std::function<void()> callback2);
  void ShowSkylineMenu();
  void HideSkylineMenu();
  void SetTankPartsUnlockedText();
  void ForceOrderOfTankParts();
  void SetFakeTank();
  void GenerateSkylineShopItems();
  void OrderSkylineScrollList();
  void SetSkylineScroll();
  int GetIndexOfCurrentSkyline() const;
  void UpdateSkylinePrices();
  // A purchase on the page of skyline `to` won skyline `from`: the locked page of `from` now stands
  // for `to`, so each skyline keeps one page.
  void HandOverLockedPage(int from, int to);
  void UpdateSelectedSkyline();
  // Each frame the player's swipe keeps the list moving: the label names the page passing the centre
  // and the frame waits for a page to rest in it.
  void SkylineListMoving();
  SkylineShopItem* GetSelectedShopItem() const;
  void ActivateHideCallbacks(std::function<void()> callback, std::function<void()> callback2, float delay);
  void DisableContainer();

  bool IsOpen() const;
  bool SkylineTabShown() const;

  static void RegisterActions();

  // What the state dump and tests read.
  int OpenTab() const { return lastOpenedTab_; }
  // The next opening shows `tab` (0 the tank, 1 the skylines), stored as the player's last tab.
  void SetOpenTab(int tab);
  bool ShufflesTank() const { return shuffleTank_; }
  bool ShufflesSkylines() const { return shuffleSkyline_; }
  engine::Text* ModeLabel() const { return selectButtonText_; }
  engine::RectTransform* ShuffleHandle() const { return shuffleHandle_; }
  engine::Image* ShuffleTrack() const { return shuffleBackground_; }
  engine::Color ShuffleOnColor() const { return shuffleOnColor_; }
  engine::Text* PartsUnlockedLabel() const { return partsUnlockedText_; }
  LoopingList* BodyList() const { return tankTopLoopingList_; }
  LoopingList* WheelList() const { return tankBottomLoopingList_; }
  engine::SkeletonGraphic* PreviewTop() const { return tankFakeTop_; }
  engine::SkeletonGraphic* Explosion(int i) const { return i == 0 ? tankExpl1_ : tankExpl2_; }
  engine::Text* CentreLabel() const { return currentSelectedSkylineLabel_; }
  engine::Image* CentreOutline() const { return currentSelectedSkylineOutline_; }
  const std::vector<SkylineShopItem*>& SkylinePages() const { return skylineShopItems_; }
  HorizontalScrollSnap* SkylineList() const { return skylineScrollList_; }

 private:
  void SaveShuffle();
  void HighlightTab(int tab);
  void NameCentrePage(const SkylineShopItem& item);
  bool outlineAway_ = false;
  engine::SceneObject* customizationContainer_ = nullptr;
  int lastOpenedTab_ = 0;
  engine::RectTransform* shuffleHandle_ = nullptr;
  engine::Text* selectButtonText_ = nullptr;
  engine::Image* shuffleBackground_ = nullptr;
  engine::Color shuffleOnColor_{0.3f, 0.8f, 0.4f, 1.0f};
  bool shuffleTank_ = false;
  bool shuffleSkyline_ = false;
  engine::SceneObject* tankShopContainer_ = nullptr;
  LoopingList* tankTopLoopingList_ = nullptr;
  LoopingList* tankBottomLoopingList_ = nullptr;
  std::vector<engine::Image*> tankShopButtonImages_;
  engine::Image* seperatorLine_ = nullptr;
  engine::Text* partsUnlockedText_ = nullptr;
  engine::SkeletonGraphic* tankFakeTop_ = nullptr;
  engine::SkeletonGraphic* tankFakeBottom_ = nullptr;
  engine::SkeletonGraphic* tankExpl1_ = nullptr;
  engine::SkeletonGraphic* tankExpl2_ = nullptr;
  engine::SceneObject* skylineShopContainer_ = nullptr;
  engine::Prefab skylineShopItemPrefab_;
  engine::RectTransform* skylineContainer_ = nullptr;
  engine::Text* currentSelectedSkylineLabel_ = nullptr;
  engine::Image* currentSelectedSkylineOutline_ = nullptr;
  std::vector<SkylineShopItem*> skylineShopItems_;
  HorizontalScrollSnap* skylineScrollList_ = nullptr;
  engine::CanvasGroup* skylineScrollListCanvasGroup_ = nullptr;
  engine::RoutineId activateHideCallbacksCoroutine_ = 0;
  // The pill behind the name of the open tab on the tab switch.
  engine::RectTransform* tabHighlight_ = nullptr;
  float tabHighlightX_ = 150.0f;
};

}  // namespace zamborra
