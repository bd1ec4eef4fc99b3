/*
 * Presents one skyline page of the shop and sells skylines from it. ShowSkyline records what the
 * page stands for, and CheckLock turns that and isLocked into the objects shown, while Update
 * scales the page and fades its buy buttons by distance from the centre line. Both purchases
 * check, pay and then call Unlock. CustomizationManager chooses the skyline that is won, so the
 * page may end up showing a different one and reports the exchange to CustomizationUIManager.
 */
#include "ui/collection/SkylineShopItem.h"

#include <algorithm>
#include <cmath>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiActions.h>

#include "base/StringUtils.h"
#include "field/Skyline.h"
#include "game/GameManager.h"
#include "progression/CustomizationManager.h"
#include "ui/collection/CentreLine.h"
#include "ui/collection/CustomizationUIManager.h"

namespace zamborra {

namespace {
// References the layout leaves empty are passed over, so a page need not have every part.
void Show(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void SkylineShopItem::Deserialize(const engine::Fields& f) {
  f.Ref("thumbnail", thumbnail);
  f.Get("lockedThumbnail", lockedThumbnail);
  f.Get("isLocked", isLocked);
  f.Ref("unlockedRect", unlockedRect);
  f.Ref("lockedRect", lockedRect);
  f.Ref("buyButtonGroup", buyButtonGroup);
  f.Ref("buyWithCoinsActive", buyWithCoinsActive);
  f.Ref("buyWithCoinsInactive", buyWithCoinsInactive);
  f.Refs("priceText", priceText);
  f.Ref("buyWithDiamondsActive", buyWithDiamondsActive);
  f.Ref("buyWithDiamondsInactive", buyWithDiamondsInactive);
}

// Recognised by the display name, so ShowSkyline has to set itemName before CheckLock relies on
// this.
bool SkylineShopItem::IsComingSoon() const {
  return itemName == Skyline::kComingSoon;
}

// Full size on the centre line, 0.9 at a distance of 0.05, and never below 0.8, which is reached
// at 0.1.
float SkylineShopItem::ScaleFor(float towardsCentreX) {
  return std::clamp(1.0f - 2.0f * std::fabs(towardsCentreX), 0.8f, 1.0f);
}

// Much steeper than the scale: 0.5 at a distance of 0.02 and 0 from 0.04 on.
float SkylineShopItem::ButtonAlphaFor(float towardsCentreX) {
  return std::clamp(1.0f - 25.0f * std::fabs(towardsCentreX), 0.0f, 1.0f);
}

void SkylineShopItem::Update() {
  const auto* rect = object().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const float ux = ShareTowardsCentreLine(*rect);
  const float s = ScaleFor(ux);
  transform().localScale = {s, s, 1.0f};
  if (buyButtonGroup) {
    buyButtonGroup->SetAlpha(ButtonAlphaFor(ux));
    // Invisible buttons must not take touches meant for what lies under them, so the group reacts
    // only while some of it can be seen.
    const bool usable = buyButtonGroup->alpha > 0.0f;
    buyButtonGroup->SetInteractable(usable);
    buyButtonGroup->SetBlocksRaycasts(usable);
  }
}

// Only stores the values; CheckLock must follow to put the new picture on screen.
void SkylineShopItem::ShowSkyline(int skylineId, const Skyline& skyline) {
  id = skylineId;
  itemName = skyline.displayName;
  skylineThumbnail_ = skyline.thumbnail;
}

void SkylineShopItem::SetPriceText(int price) {
  for (engine::Text* t : priceText)
    if (t) t->SetText(StringUtils::GetFormattedIntToString(price));
}

void SkylineShopItem::CheckLock() {
  // The locked picture is used only for a locked page that is not coming soon and has such a
  // picture. Otherwise the skyline's own thumbnail is shown, and if that is empty too the sprite
  // stays as it is.
  const bool mystery = isLocked && !IsComingSoon() && !lockedThumbnail.empty();
  if (thumbnail && (mystery || !skylineThumbnail_.empty()))
    thumbnail->SetSprite(mystery ? lockedThumbnail : skylineThumbnail_);
  if (isLocked) {
    Show(unlockedRect, false);
    Show(lockedRect, true);
    if (buyButtonGroup) buyButtonGroup->object().SetActive(true);
    const CustomizationManager* custom = CustomizationManager::Instance;
    const bool canPay = custom && custom->CanBuySkylineWithCoins();
    Show(buyWithCoinsActive, canPay);
    Show(buyWithCoinsInactive, !canPay);
    Show(buyWithDiamondsActive, true);
  } else {
    Show(unlockedRect, true);
    Show(lockedRect, false);
  }
  // Comes last because it overrides both branches above: a coming-soon page shows the locked part
  // and offers no purchase, whatever isLocked says.
  if (IsComingSoon()) {
    Show(lockedRect, true);
    if (buyButtonGroup) buyButtonGroup->object().SetActive(false);
  }
}

// A true result also means that both managers exist, which the purchase methods rely on when they
// use them without a check.
bool SkylineShopItem::CanBuy() const {
  const CustomizationManager* custom = CustomizationManager::Instance;
  return isLocked && !IsComingSoon() && custom && custom->HasSkylineToUnlock() && GameManager::Instance;
}

void SkylineShopItem::UnlockWithCoins() {
  CustomizationManager* custom = CustomizationManager::Instance;
  if (!CanBuy() || !custom->CanBuySkylineWithCoins()) return;
  // Lives until the method returns, so the payment and the unlock fall within the same
  // transaction.
  engine::PreferenceStore::Transaction purchase(engine::PreferenceStore::Of(engine()));
  GameManager::Instance->IncreaseCoins(-custom->GetCurrentPriceForSkyline());
  Unlock();
}

void SkylineShopItem::UnlockWithDiamonds() {
  if (!CanBuy() || GameManager::Instance->totalDiamonds < 1) return;
  engine::PreferenceStore::Transaction purchase(engine::PreferenceStore::Of(engine()));
  GameManager::Instance->IncreaseDiamonds(-1);
  Unlock();
}

void SkylineShopItem::Unlock() {
  CustomizationManager* custom = CustomizationManager::Instance;
  if (!custom) return;
  Skyline* won = custom->UnlockSkyline();
  if (!won) return;
  // ShowSkyline overwrites id, and HandOverLockedPage needs the old one to know which skyline this
  // page stood for.
  const int stoodFor = id;
  isLocked = false;
  ShowSkyline(won->index, *won);
  object().SetName("ShopItem_" + itemName);
  // Needs the cleared isLocked and the new name and thumbnail, so it follows both changes.
  CheckLock();
  if (CustomizationUIManager* screen = CustomizationUIManager::Instance) {
    screen->HandOverLockedPage(won->index, stoodFor);
    screen->UpdateSelectedSkyline();
  }
}

void SkylineShopItem::RegisterActions() {
  auto& actions = engine::UiActions::Global();
  actions.Add<SkylineShopItem>("SkylineShopItem", "UnlockWithCoins", &SkylineShopItem::UnlockWithCoins);
  actions.Add<SkylineShopItem>("SkylineShopItem", "UnlockWithDiamonds", &SkylineShopItem::UnlockWithDiamonds);
}

}  // namespace zamborra
