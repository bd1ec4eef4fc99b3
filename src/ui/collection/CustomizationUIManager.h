#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Routines.h"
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
class CustomizationUIManager : public engine::Component, public DrawerMenu {
 public:
  static inline CustomizationUIManager* Instance = nullptr;
  // After the catalogue, whose skylines it pages through.
  static constexpr int kExecutionOrder = 110;
  static constexpr float kHideSeconds = 1.0f;

  engine::SceneObject* customizationContainer = nullptr;
  int lastOpenedTab = 0;
  engine::RectTransform* shuffleHandle = nullptr;
  engine::Text* selectButtonText = nullptr;
  engine::Image* shuffleBackground = nullptr;
  engine::Color shuffleOnColor{0.3f, 0.8f, 0.4f, 1.0f};
  bool shuffleTank = false;
  bool shuffleSkyline = false;
  engine::SceneObject* tankShopContainer = nullptr;
  LoopingList* tankTopLoopingList = nullptr;
  LoopingList* tankBottomLoopingList = nullptr;
  std::vector<engine::Image*> tankShopButtonImages;
  engine::Image* seperatorLine = nullptr;
  engine::Text* partsUnlockedText = nullptr;
  engine::SkeletonGraphic* tankFakeTop = nullptr;
  engine::SkeletonGraphic* tankFakeBottom = nullptr;
  engine::SkeletonGraphic* tankExpl1 = nullptr;
  engine::SkeletonGraphic* tankExpl2 = nullptr;
  engine::SceneObject* skylineShopContainer = nullptr;
  engine::Prefab skylineShopItemPrefab;
  engine::RectTransform* skylineContainer = nullptr;
  engine::Text* currentSelectedSkylineLabel = nullptr;
  engine::Image* currentSelectedSkylineOutline = nullptr;
  std::vector<SkylineShopItem*> skylineShopItems;
  HorizontalScrollSnap* skylineScrollList = nullptr;
  engine::CanvasGroup* skylineScrollListCanvasGroup = nullptr;
  engine::RoutineId activateHideCallbacksCoroutine = 0;
  // The pill behind the name of the open tab on the tab switch.
  engine::RectTransform* tabHighlight = nullptr;
  float tabHighlightX = 150.0f;

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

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

 private:
  void SaveShuffle();
  void HighlightTab(int tab);
  void NameCentrePage(const SkylineShopItem& item);
  bool outlineAway_ = false;
};

}  // namespace zamborra
