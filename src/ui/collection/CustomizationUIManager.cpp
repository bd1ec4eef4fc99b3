#include "ui/collection/CustomizationUIManager.h"

#include <algorithm>
#include <cmath>

#include "field/Skyline.h"
#include "game/PrefKeys.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiTweens.h"
#include "progression/CustomizationManager.h"
#include "ui/collection/HorizontalScrollSnap.h"
#include "ui/collection/LoopingList.h"
#include "ui/collection/SkylineShopItem.h"

namespace zamborra {

using engine::Ease;
using engine::UiTweens;

namespace {
constexpr float kHandleX = 45.0f;
constexpr float kFade = 0.2f;
constexpr float kFakeStartY = -175.0f;
constexpr float kFakeTopY = -60.0f;
constexpr float kFakeBottomY = -383.0f;
constexpr float kFakeClosedY = -225.0f;
constexpr float kFakeScale = 0.7f;
constexpr float kCarouselsIn = 0.6f;
const engine::Color kShuffleOffColor{0.0f, 0.0f, 0.0f, 0.3f};

engine::RectTransform* RectOf(const engine::Component* c) {
  return c ? c->object().GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void CustomizationUIManager::Deserialize(const engine::Fields& f) {
  f.Ref("customizationContainer", customizationContainer);
  f.Ref("shuffleHandle", shuffleHandle);
  f.Ref("selectButtonText", selectButtonText);
  f.Ref("shuffleBackground", shuffleBackground);
  f.Get("shuffleOnColor", shuffleOnColor);
  f.Ref("tankShopContainer", tankShopContainer);
  f.Ref("tankTopLoopingList", tankTopLoopingList);
  f.Ref("tankBottomLoopingList", tankBottomLoopingList);
  f.Refs("tankShopButtonImages", tankShopButtonImages);
  f.Ref("seperatorLine", seperatorLine);
  f.Ref("partsUnlockedText", partsUnlockedText);
  f.Ref("tankFakeTop", tankFakeTop);
  f.Ref("tankFakeBottom", tankFakeBottom);
  f.Ref("tankExpl1", tankExpl1);
  f.Ref("tankExpl2", tankExpl2);
  f.Ref("skylineShopContainer", skylineShopContainer);
  f.Template("skylineShopItemPrefab", skylineShopItemPrefab);
  f.Ref("skylineContainer", skylineContainer);
  f.Ref("currentSelectedSkylineLabel", currentSelectedSkylineLabel);
  f.Ref("currentSelectedSkylineOutline", currentSelectedSkylineOutline);
  f.Ref("skylineScrollList", skylineScrollList);
  f.Ref("skylineScrollListCanvasGroup", skylineScrollListCanvasGroup);
  f.Ref("tabHighlight", tabHighlight);
  f.Get("tabHighlightX", tabHighlightX);
}

void CustomizationUIManager::Awake() {
  if (Instance != nullptr && Instance != this) {
    scene().Destroy(&object());
    return;
  }
  Instance = this;
  const auto& prefs = engine::PreferenceStore::Of(engine());
  // Only the two tabs exist: anything else stored opens the tank tab and keeps its flags apart.
  lastOpenedTab = PrefKeys::kLastOpenedTab.Get(prefs) == 1 ? 1 : 0;
  shuffleTank = PrefKeys::kShuffleTank.Get(prefs) == 1;
  shuffleSkyline = PrefKeys::kShuffleSkyline.Get(prefs) == 1;
  SetShuffle(lastOpenedTab == 0 ? shuffleTank : shuffleSkyline);
  HighlightTab(lastOpenedTab);
}

void CustomizationUIManager::Start() {
  if (Instance != this) return;
  GenerateSkylineShopItems();
}

void CustomizationUIManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool CustomizationUIManager::IsOpen() const {
  return customizationContainer && customizationContainer->activeSelf();
}

bool CustomizationUIManager::SkylineTabShown() const {
  return skylineShopContainer && skylineShopContainer->activeSelf();
}

// ---------------------------------------------------------------------------------------------------
// Tabs and the mode switch

void CustomizationUIManager::SaveShuffle() {
  auto& prefs = engine::PreferenceStore::Of(engine());
  PrefKeys::kShuffleTank.Set(prefs, shuffleTank ? 1 : 0);
  PrefKeys::kShuffleSkyline.Set(prefs, shuffleSkyline ? 1 : 0);
}

void CustomizationUIManager::SetShuffle(bool on) {
  if (shuffleHandle) {
    engine::Tweens::Of(engine()).Kill(shuffleHandle->transform());
    UiTweens::AnchorPosX(*shuffleHandle, on ? kHandleX : -kHandleX, kFade).SetEase(Ease::InBack);
  }
  if (selectButtonText) selectButtonText->SetText(on ? "SHUFFLE" : "SELECT");
  if (shuffleBackground) shuffleBackground->color = on ? shuffleOnColor : kShuffleOffColor;
  (lastOpenedTab == 1 ? shuffleSkyline : shuffleTank) = on;
  SaveShuffle();
}

void CustomizationUIManager::SetShuffleOnOff() {
  SetShuffle(!(lastOpenedTab == 1 ? shuffleSkyline : shuffleTank));
}

void CustomizationUIManager::HighlightTab(int tab) {
  if (!tabHighlight) return;
  engine::Tweens::Of(engine()).Kill(tabHighlight->transform());
  UiTweens::AnchorPosX(*tabHighlight, tab == 1 ? tabHighlightX : -tabHighlightX, kFade)
      .SetEase(Ease::OutBack);
}

void CustomizationUIManager::SwitchTab() {
  auto& prefs = engine::PreferenceStore::Of(engine());
  // The tab changes first, so SetShuffle only refreshes the switch with the flag it stores back.
  if (SkylineTabShown()) {
    ShowTankMenu();
    lastOpenedTab = 0;
    PrefKeys::kLastOpenedTab.Set(prefs, 0);
    SetShuffle(shuffleTank);
  } else {
    ShowSkylineMenu();
    lastOpenedTab = 1;
    PrefKeys::kLastOpenedTab.Set(prefs, 1);
    SetShuffle(shuffleSkyline);
  }
}

// ---------------------------------------------------------------------------------------------------
// Opening and closing

void CustomizationUIManager::ShowCustomizationMenu() {
  if (customizationContainer) customizationContainer->SetActive(true);
  // The thumbnails are made on workers while the drawer opens, not in a frame that draws them.
  if (const CustomizationManager* custom = CustomizationManager::Instance)
    for (const Skyline* skyline : custom->skylines)
      engine::SpriteAtlas::Of(engine()).Prepare(skyline->thumbnail);
  if (!skylineShopItems.empty() && !skylineShopItems.front()->lockedThumbnail.empty())
    engine::SpriteAtlas::Of(engine()).Prepare(skylineShopItems.front()->lockedThumbnail);
  // A close still running must not hide the screen that just reopened.
  if (activateHideCallbacksCoroutine != 0) {
    StopRoutine(activateHideCallbacksCoroutine);
    activateHideCallbacksCoroutine = 0;
  }
  if (lastOpenedTab != 0)
    ShowSkylineMenu();
  else
    ShowTankMenu();
}

void CustomizationUIManager::HideCustomizationMenu(bool instant, std::function<void()> callback) {
  if (lastOpenedTab != 1 && !instant) {
    HideTankMenu(
        true, [this] { DisableContainer(); }, std::move(callback));
    HideSkylineMenu();
    return;
  }
  DisableContainer();
  HideTankMenu(false, nullptr, nullptr);
  if (callback) callback();
}

void CustomizationUIManager::DisableContainer() {
  if (customizationContainer) customizationContainer->SetActive(false);
}

void CustomizationUIManager::ActivateHideCallbacks(std::function<void()> callback,
                                                   std::function<void()> callback2, float delay) {
  if (activateHideCallbacksCoroutine != 0) StopRoutine(activateHideCallbacksCoroutine);
  activateHideCallbacksCoroutine = StartRoutine(delay, [this, callback, callback2] {
    activateHideCallbacksCoroutine = 0;
    if (callback) callback();
    if (callback2) callback2();
  });
}

// ---------------------------------------------------------------------------------------------------
// Tank tab

void CustomizationUIManager::ShowTankMenu() {
  auto& tweens = engine::Tweens::Of(engine());
  HideSkylineMenu();
  if (tankShopContainer) tankShopContainer->SetActive(true);
  if (skylineShopContainer) skylineShopContainer->SetActive(false);
  HighlightTab(0);
  SetTankPartsUnlockedText();
  SetFakeTank();

  for (auto [fake, goal] : {std::pair{tankFakeTop, kFakeTopY}, std::pair{tankFakeBottom, kFakeBottomY}}) {
    engine::RectTransform* rect = RectOf(fake);
    if (!rect) continue;
    tweens.KillObject(rect->object());
    rect->SetAnchoredY(kFakeStartY);
    rect->transform().localScale = {kFakeScale, kFakeScale, 1.0f};
    UiTweens::AnchorPosY(*rect, goal, 0.25f).SetEase(Ease::OutBack).SetDelay(0.33f);
  }

  for (engine::Image* image : tankShopButtonImages) {
    tweens.Kill(*image);
    UiTweens::Fade(*image, 1.0f, kFade).SetDelay(kCarouselsIn).OnComplete([this, image] {
      if (tankFakeTop) tankFakeTop->object().SetActive(false);
      if (tankFakeBottom) tankFakeBottom->object().SetActive(false);
      if (auto* button = image->object().GetComponent<engine::Button>()) button->SetInteractable(true);
    });
  }

  ForceOrderOfTankParts();

  if (seperatorLine) {
    tweens.Kill(*seperatorLine);
    UiTweens::Fade(*seperatorLine, 0.1f, kFade).SetDelay(kCarouselsIn);
  }
  if (tankTopLoopingList) tankTopLoopingList->FadeAll(1.0f, kFade, kCarouselsIn);
  if (tankBottomLoopingList) tankBottomLoopingList->FadeAll(1.0f, kFade, kCarouselsIn);
  if (partsUnlockedText) {
    tweens.Kill(*partsUnlockedText);
    UiTweens::Fade(*partsUnlockedText, 1.0f, kFade).SetDelay(kCarouselsIn);
  }
}

void CustomizationUIManager::HideTankMenu(bool showAnims, std::function<void()> callback,
                                          std::function<void()> callback2) {
  auto& tweens = engine::Tweens::Of(engine());
  SetFakeTank();
  for (engine::Image* image : tankShopButtonImages) {
    tweens.Kill(*image);
    if (auto* button = image->object().GetComponent<engine::Button>()) button->SetInteractable(false);
    UiTweens::Fade(*image, 0.0f, kFade);
  }

  for (engine::SkeletonGraphic* fake : {tankFakeTop, tankFakeBottom}) {
    engine::RectTransform* rect = RectOf(fake);
    if (!rect) continue;
    tweens.KillObject(rect->object());
    rect->object().SetActive(true);
    auto move = UiTweens::AnchorPosY(*rect, kFakeClosedY, kFade).SetEase(Ease::OutBack).SetDelay(kFade);
    if (fake == tankFakeBottom && showAnims) {
      move.OnStart([this] {
        for (auto [effect, anim] : {std::pair{tankExpl1, "active_1"}, std::pair{tankExpl2, "bounce_1"}})
          if (effect)
            if (engine::SkeletonAnimation* s = effect->Skeleton()) s->SetAnimation(0, anim, false);
      });
    }
  }

  if (tankTopLoopingList) tankTopLoopingList->FadeAll(0.0f, kFade, 0.0f);
  if (tankBottomLoopingList) tankBottomLoopingList->FadeAll(0.0f, kFade, 0.0f);
  if (partsUnlockedText) {
    tweens.Kill(*partsUnlockedText);
    UiTweens::Fade(*partsUnlockedText, 0.0f, kFade);
  }
  if (seperatorLine) {
    tweens.Kill(*seperatorLine);
    UiTweens::Fade(*seperatorLine, 0.0f, kFade);
  }
  ActivateHideCallbacks(std::move(callback), std::move(callback2), kHideSeconds);
}

void CustomizationUIManager::SetTankPartsUnlockedText() {
  const CustomizationManager* custom = CustomizationManager::Instance;
  if (!partsUnlockedText || !custom) return;
  partsUnlockedText->SetText(std::to_string(custom->GetTotalTankPartsUnlocked()) + "/" +
                             std::to_string(custom->GetTotalTankParts()));
}

void CustomizationUIManager::ForceOrderOfTankParts() {
  const CustomizationManager* custom = CustomizationManager::Instance;
  if (!custom) return;
  if (tankTopLoopingList) tankTopLoopingList->ForceOrder(custom->currTankTop);
  if (tankBottomLoopingList) tankBottomLoopingList->ForceOrder(custom->currTankBottom);
}

void CustomizationUIManager::SetFakeTank() {
  const CustomizationManager* custom = CustomizationManager::Instance;
  if (!custom || !tankFakeTop || !tankFakeTop->HasSkeleton()) return;
  tankFakeTop->SetSkin(CustomizationManager::TankSkinName(custom->currTankTop, true));
  if (tankFakeBottom)
    tankFakeBottom->SetSkin(CustomizationManager::TankSkinName(custom->currTankBottom, false));
}

// ---------------------------------------------------------------------------------------------------
// Skyline tab

void CustomizationUIManager::ShowSkylineMenu() {
  auto& tweens = engine::Tweens::Of(engine());
  HideTankMenu(false, nullptr, nullptr);
  if (tankShopContainer) tankShopContainer->SetActive(false);
  if (skylineShopContainer) skylineShopContainer->SetActive(true);
  HighlightTab(1);
  SetSkylineScroll();
  if (skylineScrollListCanvasGroup) {
    tweens.Kill(*skylineScrollListCanvasGroup);
    UiTweens::Fade(*skylineScrollListCanvasGroup, 1.0f, kFade).SetDelay(kFade);
  }
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(currentSelectedSkylineLabel),
                             static_cast<engine::Graphic*>(currentSelectedSkylineOutline)}) {
    if (!g) continue;
    tweens.Kill(*g);
    UiTweens::Fade(*g, 1.0f, kFade).SetDelay(kFade);
  }
}

void CustomizationUIManager::HideSkylineMenu() {
  auto& tweens = engine::Tweens::Of(engine());
  if (skylineScrollListCanvasGroup) {
    tweens.Kill(*skylineScrollListCanvasGroup);
    UiTweens::Fade(*skylineScrollListCanvasGroup, 0.0f, kFade);
  }
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(currentSelectedSkylineLabel),
                             static_cast<engine::Graphic*>(currentSelectedSkylineOutline)}) {
    if (!g) continue;
    tweens.Kill(*g);
    UiTweens::Fade(*g, 0.0f, kFade);
  }
}

void CustomizationUIManager::GenerateSkylineShopItems() {
  CustomizationManager* custom = CustomizationManager::Instance;
  skylineShopItems.clear();
  if (!custom || !skylineContainer || !skylineShopItemPrefab) return;
  for (int i = 0; i < static_cast<int>(custom->skylines.size()); ++i) {
    Skyline& skyline = *custom->skylines[i];
    engine::SceneObject& page = scene().Instantiate(skylineShopItemPrefab, &skylineContainer->object());
    auto* item = page.GetComponent<SkylineShopItem>();
    if (!item) continue;
    item->ShowSkyline(i, skyline);
    if (i > 0) {
      item->isLocked = custom->CheckIfSkylineIsLocked(skyline.displayName);
      skyline.isLocked = item->isLocked;
    }
    if (item->IsComingSoon())
      item->isLocked = true;
    else if (!item->isLocked)
      page.SetName("ShopItem_" + item->itemName);
    item->CheckLock();
    item->SetPriceText(CustomizationManager::kPrice);
    // The default first, then the unlocked ones newest first, then the locked ones in list order.
    if (!item->isLocked && !skylineShopItems.empty())
      skylineShopItems.insert(skylineShopItems.begin() + 1, item);
    else
      skylineShopItems.push_back(item);
  }
  OrderSkylineScrollList();
}

void CustomizationUIManager::OrderSkylineScrollList() {
  if (!skylineContainer || skylineShopItems.empty()) return;
  const engine::RectTransform* first = RectOf(skylineShopItems.front());
  const float width = first ? first->Size().x : 0.0f;
  const auto count = static_cast<float>(skylineShopItems.size());
  // The content spans the pages; its pivot sits on the first page's centre, so page k is centred when
  // the content's anchored x is -k × width.
  skylineContainer->SetSizeDelta({width * count, skylineContainer->sizeDelta().y});
  skylineContainer->SetPivot({0.5f / count, skylineContainer->pivot().y});
  for (std::size_t i = 0; i < skylineShopItems.size(); ++i)
    if (engine::RectTransform* rect = RectOf(skylineShopItems[i]))
      rect->SetAnchoredPosition({width * (static_cast<float>(i) + 0.5f), 0.0f});
}

void CustomizationUIManager::SetSkylineScroll() {
  OrderSkylineScrollList();
  for (SkylineShopItem* item : skylineShopItems) item->CheckLock();
  if (skylineScrollList) skylineScrollList->MoveToPage(GetIndexOfCurrentSkyline());
}

int CustomizationUIManager::GetIndexOfCurrentSkyline() const {
  const int current = CustomizationManager::Instance ? CustomizationManager::Instance->currSkyline : 0;
  for (std::size_t i = 0; i < skylineShopItems.size(); ++i)
    if (skylineShopItems[i]->id == current) return static_cast<int>(i);
  return 0;
}

void CustomizationUIManager::HandOverLockedPage(int from, int to) {
  const CustomizationManager* custom = CustomizationManager::Instance;
  if (!custom || from == to || to < 0 || to >= static_cast<int>(custom->skylines.size())) return;
  for (SkylineShopItem* item : skylineShopItems)
    if (item->isLocked && item->id == from) {
      item->ShowSkyline(to, *custom->skylines[to]);
      item->CheckLock();
    }
}

void CustomizationUIManager::UpdateSkylinePrices() {
  for (SkylineShopItem* item : skylineShopItems) item->SetPriceText(CustomizationManager::kPrice);
}

SkylineShopItem* CustomizationUIManager::GetSelectedShopItem() const {
  if (skylineShopItems.empty()) return nullptr;
  SkylineShopItem* best = skylineShopItems.front();
  float bestDistance = 1000.0f;
  for (SkylineShopItem* item : skylineShopItems) {
    const engine::RectTransform* rect = RectOf(item);
    if (!rect) continue;
    const float d = std::fabs(rect->LocalToCanvas({0.0f, 0.0f}).x);
    if (d < bestDistance) {
      bestDistance = d;
      best = item;
    }
  }
  return best;
}

void CustomizationUIManager::NameCentrePage(const SkylineShopItem& item) {
  if (!currentSelectedSkylineLabel) return;
  if (item.isLocked)
    currentSelectedSkylineLabel->SetText(item.IsComingSoon() ? Skyline::kComingSoon : "LOCKED");
  else
    currentSelectedSkylineLabel->SetText(item.itemName);
}

void CustomizationUIManager::UpdateSelectedSkyline() {
  if (outlineAway_ && currentSelectedSkylineOutline && SkylineTabShown()) {
    auto& tweens = engine::Tweens::Of(engine());
    tweens.Kill(*currentSelectedSkylineOutline);
    UiTweens::Fade(*currentSelectedSkylineOutline, 1.0f, kFade);
  }
  outlineAway_ = false;
  SkylineShopItem* item = GetSelectedShopItem();
  if (!item) return;
  if (!item->isLocked)
    if (CustomizationManager* custom = CustomizationManager::Instance) custom->SetSkyline(item->id);
  NameCentrePage(*item);
}

void CustomizationUIManager::SkylineListMoving() {
  if (SkylineShopItem* item = GetSelectedShopItem()) NameCentrePage(*item);
  if (outlineAway_ || !currentSelectedSkylineOutline) return;
  outlineAway_ = true;
  auto& tweens = engine::Tweens::Of(engine());
  tweens.Kill(*currentSelectedSkylineOutline);
  UiTweens::Fade(*currentSelectedSkylineOutline, 0.0f, kFade * 0.5f);
}

void CustomizationUIManager::RegisterActions() {
  auto& actions = engine::UiActions::Global();
  actions.Add<CustomizationUIManager>("CustomizationUIManager", "SwitchTab",
                                      &CustomizationUIManager::SwitchTab);
  actions.Add<CustomizationUIManager>("CustomizationUIManager", "SetShuffleOnOff",
                                      &CustomizationUIManager::SetShuffleOnOff);
}

}  // namespace zamborra
