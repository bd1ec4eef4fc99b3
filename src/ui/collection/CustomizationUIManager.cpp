/*
 * Runs a two-tab customization screen by overlapping timed fades and moves with state changes that
 * take effect at once. Opening goes to the Show method of the last open tab, which first hides the
 * other tab. lastOpenedTab_ also picks the flag that SetShuffle writes, so it has to be right
 * before SetShuffle runs. Skyline pages are built in Start; a page's place in skylineShopItems_ is
 * its scroll position, while its id tells which skyline it shows. An animated close ends in one
 * delayed routine, and its stored id lets a reopening or a newer close replace it.
 */
#include "ui/collection/CustomizationUIManager.h"

#include <algorithm>
#include <cmath>

#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/tween/Ease.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Button.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/SkeletonGraphic.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiActions.h>
#include <engine/ui/UiTweens.h>

#include "base/PrefKeys.h"
#include "field/Skyline.h"
#include "progression/CustomizationManager.h"
#include "ui/collection/HorizontalScrollSnap.h"
#include "ui/collection/LoopingList.h"
#include "ui/collection/SkylineShopItem.h"

namespace zamborra {

using engine::Ease;
using engine::UiTweens;

namespace {
// The handle rests at +45 for shuffle and -45 for select, so a flip moves it 90 units.
constexpr float kHandleX = 45.0f;
constexpr float kFade = 0.2f;
// Both preview halves start at -175. Opening moves the top up 115 units to -60 and the bottom down
// 208 to -383; closing brings both to -225.
constexpr float kFakeStartY = -175.0f;
constexpr float kFakeTopY = -60.0f;
constexpr float kFakeBottomY = -383.0f;
constexpr float kFakeClosedY = -225.0f;
constexpr float kFakeScale = 0.7f;
// Has to stay above the preview's 0.33 s delay plus 0.25 s move, 0.58 s together, so that the
// carousels fade in only once the halves have arrived.
constexpr float kCarouselsIn = 0.6f;
const engine::Color kShuffleOffColor{0.0f, 0.0f, 0.0f, 0.3f};

// Passes null through, so callers need one check for both a missing component and an object
// without a rect.
engine::RectTransform* RectOf(const engine::Component* c) {
  return c ? c->object().GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

// The keys have to match the scene data letter for letter, `seperatorLine` included; correcting
// the spelling on one side alone would lose the reference.
void CustomizationUIManager::Deserialize(const engine::Fields& f) {
  f.Ref("customizationContainer", customizationContainer_);
  f.Ref("shuffleHandle", shuffleHandle_);
  f.Ref("selectButtonText", selectButtonText_);
  f.Ref("shuffleBackground", shuffleBackground_);
  f.Get("shuffleOnColor", shuffleOnColor_);
  f.Ref("tankShopContainer", tankShopContainer_);
  f.Ref("tankTopLoopingList", tankTopLoopingList_);
  f.Ref("tankBottomLoopingList", tankBottomLoopingList_);
  f.Refs("tankShopButtonImages", tankShopButtonImages_);
  f.Ref("seperatorLine", seperatorLine_);
  f.Ref("partsUnlockedText", partsUnlockedText_);
  f.Ref("tankFakeTop", tankFakeTop_);
  f.Ref("tankFakeBottom", tankFakeBottom_);
  f.Ref("tankExpl1", tankExpl1_);
  f.Ref("tankExpl2", tankExpl2_);
  f.Ref("skylineShopContainer", skylineShopContainer_);
  f.Template("skylineShopItemPrefab", skylineShopItemPrefab_);
  f.Ref("skylineContainer", skylineContainer_);
  f.Ref("currentSelectedSkylineLabel", currentSelectedSkylineLabel_);
  f.Ref("currentSelectedSkylineOutline", currentSelectedSkylineOutline_);
  f.Ref("skylineScrollList", skylineScrollList_);
  f.Ref("skylineScrollListCanvasGroup", skylineScrollListCanvasGroup_);
  f.Ref("tabHighlight", tabHighlight_);
  f.Get("tabHighlightX", tabHighlightX_);
}

void CustomizationUIManager::Awake() {
  SingletonBehaviour::Awake();
  if (IsDuplicate()) return;
  const auto& prefs = engine::PreferenceStore::Of(engine());
  // Only the two tabs exist: anything else stored opens the tank tab and keeps its flags apart.
  lastOpenedTab_ = PrefKeys::kLastOpenedTab.Get(prefs) == 1 ? 1 : 0;
  // Both flags are loaded before SetShuffle because it saves the pair: a flag not yet read would
  // be written back as 0 and the player's choice lost.
  shuffleTank_ = PrefKeys::kShuffleTank.Get(prefs) == 1;
  shuffleSkyline_ = PrefKeys::kShuffleSkyline.Get(prefs) == 1;
  SetShuffle(lastOpenedTab_ == 0 ? shuffleTank_ : shuffleSkyline_);
  HighlightTab(lastOpenedTab_);
}

// Pages are built here and not in Awake, when the catalogue may not be ready. A duplicate manager
// builds none.
void CustomizationUIManager::Start() {
  if (Instance != this) return;
  GenerateSkylineShopItems();
}

// Stays true through the animated close, since the container goes inactive only when the delayed
// routine runs.
bool CustomizationUIManager::IsOpen() const {
  return customizationContainer_ && customizationContainer_->activeSelf();
}

bool CustomizationUIManager::SkylineTabShown() const {
  return skylineShopContainer_ && skylineShopContainer_->activeSelf();
}

// ---------------------------------------------------------------------------------------------------
// Tabs and the mode switch

void CustomizationUIManager::SaveShuffle() {
  // Writes both flags each time, as the 0 or 1 that Awake compares with 1.
  auto& prefs = engine::PreferenceStore::Of(engine());
  PrefKeys::kShuffleTank.Set(prefs, shuffleTank_ ? 1 : 0);
  PrefKeys::kShuffleSkyline.Set(prefs, shuffleSkyline_ ? 1 : 0);
}

// Shows the given mode and stores it for the tab in lastOpenedTab_. Called before that field
// changes, it would overwrite the mode of the tab being left.
void CustomizationUIManager::SetShuffle(bool on) {
  if (shuffleHandle_) {
    // A quick second flip would otherwise leave two moves pulling the handle to opposite ends.
    engine::Tweens::Of(engine()).Kill(shuffleHandle_->transform());
    UiTweens::AnchorPosX(*shuffleHandle_, on ? kHandleX : -kHandleX, kFade).SetEase(Ease::InBack);
  }
  if (selectButtonText_) selectButtonText_->SetText(on ? "SHUFFLE" : "SELECT");
  if (shuffleBackground_) shuffleBackground_->color = on ? shuffleOnColor_ : kShuffleOffColor;
  (lastOpenedTab_ == 1 ? shuffleSkyline_ : shuffleTank_) = on;
  SaveShuffle();
}

// Flips the stored flag, not the handle's position, so a press during the slide still reverses the
// right value.
void CustomizationUIManager::SetShuffleOnOff() {
  SetShuffle(!(lastOpenedTab_ == 1 ? shuffleSkyline_ : shuffleTank_));
}

// The two tab positions mirror each other around 0: the skyline tab lies at +tabHighlightX_, the
// tank tab at the negative.
void CustomizationUIManager::HighlightTab(int tab) {
  if (!tabHighlight_) return;
  engine::Tweens::Of(engine()).Kill(tabHighlight_->transform());
  UiTweens::AnchorPosX(*tabHighlight_, tab == 1 ? tabHighlightX_ : -tabHighlightX_, kFade)
      .SetEase(Ease::OutBack);
}

// Decides by the container that is showing and not by lastOpenedTab_, because SetOpenTab can
// change that field without changing the screen.
void CustomizationUIManager::SwitchTab() {
  auto& prefs = engine::PreferenceStore::Of(engine());
  // The tab changes first, so SetShuffle only refreshes the switch with the flag it stores back.
  if (SkylineTabShown()) {
    ShowTankMenu();
    lastOpenedTab_ = 0;
    PrefKeys::kLastOpenedTab.Set(prefs, 0);
    SetShuffle(shuffleTank_);
  } else {
    ShowSkylineMenu();
    lastOpenedTab_ = 1;
    PrefKeys::kLastOpenedTab.Set(prefs, 1);
    SetShuffle(shuffleSkyline_);
  }
}

// Any value but 1 becomes 0, the same limit Awake puts on the stored tab.
void CustomizationUIManager::SetOpenTab(int tab) {
  lastOpenedTab_ = tab == 1 ? 1 : 0;
  PrefKeys::kLastOpenedTab.Set(engine::PreferenceStore::Of(engine()), lastOpenedTab_);
}

// ---------------------------------------------------------------------------------------------------
// Opening and closing

void CustomizationUIManager::ShowCustomizationMenu() {
  if (customizationContainer_) customizationContainer_->SetActive(true);
  // The thumbnails are made on workers while the drawer opens, not in a frame that draws them.
  if (const CustomizationManager* custom = CustomizationManager::Instance)
    for (const Skyline* skyline : custom->skylines)
      engine::SpriteAtlas::Of(engine()).Prepare(skyline->thumbnail);
  // The pages are instances of one prefab, so only the first one's locked picture is requested.
  if (!skylineShopItems_.empty() && !skylineShopItems_.front()->lockedThumbnail.empty())
    engine::SpriteAtlas::Of(engine()).Prepare(skylineShopItems_.front()->lockedThumbnail);
  // A close still running must not hide the screen that just reopened.
  if (activateHideCallbacksCoroutine_ != 0) {
    // Stopping the routine drops both of its callbacks, the one that hides the container and the
    // one passed in by whoever asked for the close.
    StopRoutine(activateHideCallbacksCoroutine_);
    activateHideCallbacksCoroutine_ = 0;
  }
  if (lastOpenedTab_ != 0)
    ShowSkylineMenu();
  else
    ShowTankMenu();
}

// Only a close from the tank tab that is not instant is animated: the container goes inactive
// after kHideSeconds and the callback follows. Otherwise the container goes inactive first and the
// callback runs before this method returns.
void CustomizationUIManager::HideCustomizationMenu(bool instant, std::function<void()> callback) {
  if (lastOpenedTab_ != 1 && !instant) {
    HideTankMenu(
        true, [this] { DisableContainer(); }, std::move(callback));
    HideSkylineMenu();
    return;
  }
  DisableContainer();
  // Still needed with the container inactive: it turns the buttons off, switches the preview on
  // for the next opening and replaces a close that is still waiting, so that one cannot fire
  // later.
  HideTankMenu(false, nullptr, nullptr);
  if (callback) callback();
}

void CustomizationUIManager::DisableContainer() {
  if (customizationContainer_) customizationContainer_->SetActive(false);
}

// Holds one pending close at a time. A newer call replaces the older one, whose callbacks then
// never run, and null callbacks are a valid way to do just that.
void CustomizationUIManager::ActivateHideCallbacks(std::function<void()> callback,
                                                   std::function<void()> callback2, float delay) {
  if (activateHideCallbacksCoroutine_ != 0) StopRoutine(activateHideCallbacksCoroutine_);
  activateHideCallbacksCoroutine_ = StartRoutine(delay, [this, callback, callback2] {
    // Cleared before the callbacks run: one of them may reopen the screen or start another close,
    // and clearing afterwards would wipe the new routine's id.
    activateHideCallbacksCoroutine_ = 0;
    if (callback) callback();
    if (callback2) callback2();
  });
}

// ---------------------------------------------------------------------------------------------------
// Tank tab

void CustomizationUIManager::ShowTankMenu() {
  // Plays on one clock: the preview halves part from 0.33 s to 0.58 s, the carousels, buttons and
  // line fade in from 0.6 s to 0.8 s, and then the preview is switched off and the buttons start
  // to work.
  auto& tweens = engine::Tweens::Of(engine());
  HideSkylineMenu();
  if (tankShopContainer_) tankShopContainer_->SetActive(true);
  if (skylineShopContainer_) skylineShopContainer_->SetActive(false);
  HighlightTab(0);
  SetTankPartsUnlockedText();
  SetFakeTank();

  for (auto [fake, goal] : {std::pair{tankFakeTop_, kFakeTopY}, std::pair{tankFakeBottom_, kFakeBottomY}}) {
    engine::RectTransform* rect = RectOf(fake);
    if (!rect) continue;
    tweens.KillObject(rect->object());
    // Puts the halves back together first, so an opening that interrupts another move still starts
    // from the joined tank.
    rect->SetAnchoredY(kFakeStartY);
    rect->transform().localScale = {kFakeScale, kFakeScale, 1.0f};
    UiTweens::AnchorPosY(*rect, goal, 0.25f).SetEase(Ease::OutBack).SetDelay(0.33f);
  }

  for (engine::Image* image : tankShopButtonImages_) {
    tweens.Kill(*image);
    // Each button image's fade ends with the same switch-off of the preview, and repeating it
    // changes nothing. At least one image has to be listed, or the preview would stay in front of
    // the carousels.
    UiTweens::Fade(*image, 1.0f, kFade).SetDelay(kCarouselsIn).OnComplete([this, image] {
      if (tankFakeTop_) tankFakeTop_->object().SetActive(false);
      if (tankFakeBottom_) tankFakeBottom_->object().SetActive(false);
      if (auto* button = image->object().GetComponent<engine::Button>()) button->SetInteractable(true);
    });
  }

  // Brings the current parts into place before the lists begin to fade in at 0.6 s, so the
  // reordering does not show.
  ForceOrderOfTankParts();

  if (seperatorLine_) {
    tweens.Kill(*seperatorLine_);
    UiTweens::Fade(*seperatorLine_, 0.1f, kFade).SetDelay(kCarouselsIn);
  }
  if (tankTopLoopingList_) tankTopLoopingList_->FadeAll(1.0f, kFade, kCarouselsIn);
  if (tankBottomLoopingList_) tankBottomLoopingList_->FadeAll(1.0f, kFade, kCarouselsIn);
  if (partsUnlockedText_) {
    tweens.Kill(*partsUnlockedText_);
    UiTweens::Fade(*partsUnlockedText_, 1.0f, kFade).SetDelay(kCarouselsIn);
  }
}

// Fades the tank tab out and joins the preview again. The fades last 0.2 s and the halves move
// from 0.2 s to 0.4 s, which leaves 0.6 s of the one-second wait for the explosions before
// callback and then callback2 run.
void CustomizationUIManager::HideTankMenu(bool showAnims, std::function<void()> callback,
                                          std::function<void()> callback2) {
  auto& tweens = engine::Tweens::Of(engine());
  // The player may have picked other parts in the carousels since opening, so the preview is
  // dressed again before it shows.
  SetFakeTank();
  for (engine::Image* image : tankShopButtonImages_) {
    // An opening fade still waiting would later enable the button and hide the preview in the
    // middle of the close, so it goes first.
    tweens.Kill(*image);
    if (auto* button = image->object().GetComponent<engine::Button>()) button->SetInteractable(false);
    UiTweens::Fade(*image, 0.0f, kFade);
  }

  for (engine::SkeletonGraphic* fake : {tankFakeTop_, tankFakeBottom_}) {
    engine::RectTransform* rect = RectOf(fake);
    if (!rect) continue;
    tweens.KillObject(rect->object());
    // ShowTankMenu switches the preview off at its end and never on, so this line serves both the
    // closing move and the next opening.
    rect->object().SetActive(true);
    auto move = UiTweens::AnchorPosY(*rect, kFakeClosedY, kFade).SetEase(Ease::OutBack).SetDelay(kFade);
    // Tied to the bottom half alone, so the explosions play once and not once per half, at the
    // moment the halves start to close.
    if (fake == tankFakeBottom_ && showAnims) {
      move.OnStart([this] {
        for (auto [effect, anim] : {std::pair{tankExpl1_, "active_1"}, std::pair{tankExpl2_, "bounce_1"}})
          if (effect)
            if (engine::SkeletonAnimation* s = effect->Skeleton()) s->SetAnimation(0, anim, false);
      });
    }
  }

  if (tankTopLoopingList_) tankTopLoopingList_->FadeAll(0.0f, kFade, 0.0f);
  if (tankBottomLoopingList_) tankBottomLoopingList_->FadeAll(0.0f, kFade, 0.0f);
  if (partsUnlockedText_) {
    tweens.Kill(*partsUnlockedText_);
    UiTweens::Fade(*partsUnlockedText_, 0.0f, kFade);
  }
  if (seperatorLine_) {
    tweens.Kill(*seperatorLine_);
    UiTweens::Fade(*seperatorLine_, 0.0f, kFade);
  }
  // Reached with null callbacks too, so hiding the tank tab for any reason replaces a close still
  // waiting.
  ActivateHideCallbacks(std::move(callback), std::move(callback2), kHideSeconds);
}

// Reads as unlocked over total: 7 of 30 parts gives "7/30".
void CustomizationUIManager::SetTankPartsUnlockedText() {
  const CustomizationManager* custom = CustomizationManager::Instance;
  if (!partsUnlockedText_ || !custom) return;
  partsUnlockedText_->SetText(std::to_string(custom->GetTotalTankPartsUnlocked()) + "/" +
                              std::to_string(custom->GetTotalTankParts()));
}

// Without a manager the lists keep the order they have.
void CustomizationUIManager::ForceOrderOfTankParts() {
  const CustomizationManager* custom = CustomizationManager::Instance;
  if (!custom) return;
  if (tankTopLoopingList_) tankTopLoopingList_->ForceOrder(custom->currTankTop);
  if (tankBottomLoopingList_) tankBottomLoopingList_->ForceOrder(custom->currTankBottom);
}

// The top half decides for both: if it is missing or has no skeleton yet, the bottom half keeps
// its old skin as well. The flag passed to TankSkinName is true for the top part and false for the
// bottom.
void CustomizationUIManager::SetFakeTank() {
  const CustomizationManager* custom = CustomizationManager::Instance;
  if (!custom || !tankFakeTop_ || !tankFakeTop_->HasSkeleton()) return;
  tankFakeTop_->SetSkin(CustomizationManager::TankSkinName(custom->currTankTop, true));
  if (tankFakeBottom_)
    tankFakeBottom_->SetSkin(CustomizationManager::TankSkinName(custom->currTankBottom, false));
}

// ---------------------------------------------------------------------------------------------------
// Skyline tab

void CustomizationUIManager::ShowSkylineMenu() {
  auto& tweens = engine::Tweens::Of(engine());
  // Called for its immediate effects, buttons off and preview on, since the tank container goes
  // inactive on the next line.
  HideTankMenu(false, nullptr, nullptr);
  if (tankShopContainer_) tankShopContainer_->SetActive(false);
  if (skylineShopContainer_) skylineShopContainer_->SetActive(true);
  HighlightTab(1);
  SetSkylineScroll();
  if (skylineScrollListCanvasGroup_) {
    tweens.Kill(*skylineScrollListCanvasGroup_);
    UiTweens::Fade(*skylineScrollListCanvasGroup_, 1.0f, kFade).SetDelay(kFade);
  }
  // The casts give a text and an image one common pointer type, so a single loop can fade both.
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(currentSelectedSkylineLabel_),
                             static_cast<engine::Graphic*>(currentSelectedSkylineOutline_)}) {
    if (!g) continue;
    tweens.Kill(*g);
    UiTweens::Fade(*g, 1.0f, kFade).SetDelay(kFade);
  }
}

// Only fades; ShowTankMenu is what makes the skyline container inactive.
void CustomizationUIManager::HideSkylineMenu() {
  auto& tweens = engine::Tweens::Of(engine());
  if (skylineScrollListCanvasGroup_) {
    tweens.Kill(*skylineScrollListCanvasGroup_);
    UiTweens::Fade(*skylineScrollListCanvasGroup_, 0.0f, kFade);
  }
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(currentSelectedSkylineLabel_),
                             static_cast<engine::Graphic*>(currentSelectedSkylineOutline_)}) {
    if (!g) continue;
    tweens.Kill(*g);
    UiTweens::Fade(*g, 0.0f, kFade);
  }
}

void CustomizationUIManager::GenerateSkylineShopItems() {
  CustomizationManager* custom = CustomizationManager::Instance;
  skylineShopItems_.clear();
  if (!custom || !skylineContainer_ || !skylineShopItemPrefab_) return;
  // With 1 and 3 unlocked out of skylines 0 to 4, the list grows as 0; 0 1; 0 1 2; 0 3 1 2; 0 3 1
  // 2 4. Skyline 3 therefore sits at position 1, which is why positions and ids must not be mixed.
  for (int i = 0; i < static_cast<int>(custom->skylines.size()); ++i) {
    Skyline& skyline = *custom->skylines[i];
    engine::SceneObject& page = scene().Instantiate(skylineShopItemPrefab_, &skylineContainer_->object());
    auto* item = page.GetComponent<SkylineShopItem>();
    if (!item) continue;
    item->ShowSkyline(i, skyline);
    // The first skyline is the default and is not put through the lock check.
    if (i > 0) {
      item->isLocked = custom->CheckIfSkylineIsLocked(skyline.displayName);
      skyline.isLocked = item->isLocked;
    }
    // Overrules the check above for the page alone; the flag in the skyline record keeps the
    // check's result.
    if (item->IsComingSoon())
      item->isLocked = true;
    else if (!item->isLocked)
      page.SetName("ShopItem_" + item->itemName);
    // Runs after the lock flag has its final value, as the page's look depends on it.
    item->CheckLock();
    item->SetPriceText(CustomizationManager::kPrice);
    // The default first, then the unlocked ones newest first, then the locked ones in list order.
    if (!item->isLocked && !skylineShopItems_.empty())
      skylineShopItems_.insert(skylineShopItems_.begin() + 1, item);
    else
      skylineShopItems_.push_back(item);
  }
  OrderSkylineScrollList();
}

void CustomizationUIManager::OrderSkylineScrollList() {
  // An empty list has to stop here, because the pivot below divides by the page count.
  if (!skylineContainer_ || skylineShopItems_.empty()) return;
  const engine::RectTransform* first = RectOf(skylineShopItems_.front());
  const float width = first ? first->Size().x : 0.0f;
  const auto count = static_cast<float>(skylineShopItems_.size());
  // The content spans the pages; its pivot sits on the first page's centre, so page k is centred when
  // the content's anchored x is -k × width.
  skylineContainer_->SetSizeDelta({width * count, skylineContainer_->sizeDelta().y});
  // With four pages 300 wide the content is 1200 wide and the pivot 0.125, or 150 from the left,
  // which is the centre of page 0. Page 2 lies at 750, so a content x of -600 centres it.
  skylineContainer_->SetPivot({0.5f / count, skylineContainer_->pivot().y});
  for (std::size_t i = 0; i < skylineShopItems_.size(); ++i)
    if (engine::RectTransform* rect = RectOf(skylineShopItems_[i]))
      rect->SetAnchoredPosition({width * (static_cast<float>(i) + 0.5f), 0.0f});
}

// Locks are looked at again on each showing, since a skyline may have been won since the last one.
// MoveToPage is given a list position, not a skyline id.
void CustomizationUIManager::SetSkylineScroll() {
  OrderSkylineScrollList();
  for (SkylineShopItem* item : skylineShopItems_) item->CheckLock();
  if (skylineScrollList_) skylineScrollList_->MoveToPage(GetIndexOfCurrentSkyline());
}

// In the order 0 3 1 2 4 a current skyline of 3 gives 1. If no page shows the current skyline, the
// first page is used.
int CustomizationUIManager::GetIndexOfCurrentSkyline() const {
  const int current = CustomizationManager::Instance ? CustomizationManager::Instance->currSkyline : 0;
  for (std::size_t i = 0; i < skylineShopItems_.size(); ++i)
    if (skylineShopItems_[i]->id == current) return static_cast<int>(i);
  return 0;
}

void CustomizationUIManager::HandOverLockedPage(int from, int to) {
  const CustomizationManager* custom = CustomizationManager::Instance;
  // Both bounds of `to` are checked because it indexes the catalogue below.
  if (!custom || from == to || to < 0 || to >= static_cast<int>(custom->skylines.size())) return;
  // If buying on the page of skyline 5 won skyline 2, the call is (2, 5) and the locked page of 2
  // becomes a page for 5. Asking for a locked page leaves alone the bought one, which may already
  // show 2 unlocked.
  for (SkylineShopItem* item : skylineShopItems_)
    if (item->isLocked && item->id == from) {
      item->ShowSkyline(to, *custom->skylines[to]);
      item->CheckLock();
    }
}

void CustomizationUIManager::UpdateSkylinePrices() {
  for (SkylineShopItem* item : skylineShopItems_) item->SetPriceText(CustomizationManager::kPrice);
}

// Picks the page whose centre is nearest to canvas x 0: of pages at -320, 10 and 340 it returns
// the second. A tie keeps the earlier page, and if none is closer than 1000 the first page is
// returned.
SkylineShopItem* CustomizationUIManager::GetSelectedShopItem() const {
  if (skylineShopItems_.empty()) return nullptr;
  SkylineShopItem* best = skylineShopItems_.front();
  float bestDistance = 1000.0f;
  for (SkylineShopItem* item : skylineShopItems_) {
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

// A coming-soon page is locked as well, so that case is told apart inside the locked branch.
void CustomizationUIManager::NameCentrePage(const SkylineShopItem& item) {
  if (!currentSelectedSkylineLabel_) return;
  if (item.isLocked)
    currentSelectedSkylineLabel_->SetText(item.IsComingSoon() ? Skyline::kComingSoon : "LOCKED");
  else
    currentSelectedSkylineLabel_->SetText(item.itemName);
}

// Ends what SkylineListMoving began: the outline returns and the centred skyline becomes the
// current one. A locked page is named, but the current skyline stays as it was.
void CustomizationUIManager::UpdateSelectedSkyline() {
  if (outlineAway_ && currentSelectedSkylineOutline_ && SkylineTabShown()) {
    auto& tweens = engine::Tweens::Of(engine());
    tweens.Kill(*currentSelectedSkylineOutline_);
    UiTweens::Fade(*currentSelectedSkylineOutline_, 1.0f, kFade);
  }
  // Cleared even if the tab is hidden and no fade was started; ShowSkylineMenu brings the outline
  // back itself.
  outlineAway_ = false;
  SkylineShopItem* item = GetSelectedShopItem();
  if (!item) return;
  if (!item->isLocked)
    if (CustomizationManager* custom = CustomizationManager::Instance) custom->SetSkyline(item->id);
  NameCentrePage(*item);
}

void CustomizationUIManager::SkylineListMoving() {
  if (SkylineShopItem* item = GetSelectedShopItem()) NameCentrePage(*item);
  // The flag lets the outline fade start once per swipe; restarted on each frame, the 0.1 s fade
  // would hardly advance.
  if (outlineAway_ || !currentSelectedSkylineOutline_) return;
  outlineAway_ = true;
  auto& tweens = engine::Tweens::Of(engine());
  tweens.Kill(*currentSelectedSkylineOutline_);
  UiTweens::Fade(*currentSelectedSkylineOutline_, 0.0f, kFade * 0.5f);
}

// Controls reach these methods through the two strings, so renaming a method is harmless but
// changing its string is not.
void CustomizationUIManager::RegisterActions() {
  auto& actions = engine::UiActions::Global();
  actions.Add<CustomizationUIManager>("CustomizationUIManager", "SwitchTab",
                                      &CustomizationUIManager::SwitchTab);
  actions.Add<CustomizationUIManager>("CustomizationUIManager", "SetShuffleOnOff",
                                      &CustomizationUIManager::SetShuffleOnOff);
}

}  // namespace zamborra
