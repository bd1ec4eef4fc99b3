/*
 * Draws one carousel cell in its locked or unlocked look and sells the part it shows. SetSkin
 * picks the part and reads its lock state, CheckLock switches the matching objects on or off, and
 * both purchase methods end in Unlock. Update scales the part by its place across the canvas,
 * while Fade drives the cell's alpha through UpdateAlpha. CheckLock and UpdateAlpha both branch on
 * isLocked, so it has to be right before either runs.
 */
#include "ui/collection/TankSkinUIContainer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/tween/Ease.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/SkeletonGraphic.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiActions.h>
#include <engine/ui/UiTweens.h>

#include "base/StringUtils.h"
#include "game/GameManager.h"
#include "progression/CustomizationManager.h"
#include "ui/collection/CentreLine.h"

namespace zamborra {

namespace {
constexpr float kButtonFade = 0.2f;
constexpr float kButtonDelay = 0.1f;

void Show(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

void SetWhite(engine::Image* image, float alpha) {
  if (image) image->color = {1.0f, 1.0f, 1.0f, alpha};
}
}  // namespace

// The part id and the lock state are not read here but come from SetSkin. Each reference is
// null-checked where it is used.
void TankSkinUIContainer::Deserialize(const engine::Fields& f) {
  f.Ref("graphic", graphic);
  f.Ref("graphicShadow", graphicShadow);
  f.Get("isTop", isTop);
  f.Ref("buyWithCoinsActive", buyWithCoinsActive);
  f.Ref("buyWithCoinsInactive", buyWithCoinsInactive);
  f.Refs("priceText", priceText);
  f.Ref("buyWithDiamondsActive", buyWithDiamondsActive);
  f.Ref("buyWithDiamondsInactive", buyWithDiamondsInactive);
  f.Ref("silhouetteContainer", silhouetteContainer);
  f.Ref("silhouette", silhouette);
  f.Ref("lockImage", lockImage);
  f.Ref("buttons", buttons);
}

engine::RectTransform* TankSkinUIContainer::Rect() const {
  return object().GetComponent<engine::RectTransform>();
}

// The sign of the share is dropped, so both sides shrink alike: 0.05 gives 0.7 - 0.1 = 0.6, and
// 0.3 gives 0.1, which the clamp raises to 0.5.
float TankSkinUIContainer::SizeFor(float towardsCentreX) {
  return std::clamp(0.7f - 2.0f * std::fabs(towardsCentreX), 0.5f, 0.7f);
}

void TankSkinUIContainer::Update() {
  const engine::RectTransform* rect = Rect();
  if (!rect) return;
  const float s = SizeFor(ShareTowardsCentreLine(*rect));
  const engine::Vector3 scale{s, s, 1.0f};
  if (graphic) graphic->transform().localScale = scale;
  if (graphicShadow) graphicShadow->transform().localScale = scale;
  if (silhouetteContainer) silhouetteContainer->transform().localScale = scale;
}

void TankSkinUIContainer::SetSkin(int id) {
  currId = id;
  const CustomizationManager* custom = CustomizationManager::Instance;
  isLocked = custom && custom->CheckIfTankPartIsLocked(id, isTop);
  // This sets the side look, so a locked cell in the centre needs a CheckLock(true) afterwards to
  // bring in its buy controls. Without a CustomizationManager the part counts as unlocked.
  CheckLock(false);
  if (graphic) graphic->SetSkin(CustomizationManager::TankSkinName(id, isTop));
}

void TankSkinUIContainer::SetButtonsUsable(bool usable) {
  if (!buttons) return;
  buttons->SetInteractable(usable);
  buttons->SetBlocksRaycasts(usable);
}

void TankSkinUIContainer::CheckLock(bool center) {
  auto setShown = [](auto* graphicPart, bool on) {
    if (graphicPart) graphicPart->object().SetActive(on);
  };
  if (!isLocked) {
    setShown(graphic, true);
    setShown(graphicShadow, true);
    setShown(silhouette, false);
    if (lockImage) lockImage->object().SetActive(false);
    Show(buyWithCoinsActive, false);
    Show(buyWithCoinsInactive, false);
    Show(buyWithDiamondsActive, false);
    Show(buyWithDiamondsInactive, false);
    SetButtonsUsable(false);
    return;
  }
  setShown(graphic, false);
  setShown(graphicShadow, false);
  setShown(silhouette, true);
  if (lockImage) lockImage->object().SetActive(true);
  for (engine::Text* t : priceText)
    if (t) t->SetText(StringUtils::GetFormattedIntToString(CustomizationManager::kPrice));
  auto& tweens = engine::Tweens::Of(engine());
  // Stops a fade still running on the group, so that it does not work against the one started
  // below.
  if (buttons) tweens.Kill(*buttons);
  if (center) {
    if (buttons) {
      // The controls take input only once the fade-in has finished, after 0.1 of delay and 0.2 of
      // fade, not while they are half visible.
      engine::UiTweens::Fade(*buttons, 1.0f, kButtonFade).SetDelay(kButtonDelay).OnComplete([this] {
        SetButtonsUsable(true);
      });
    }
    if (lockImage) {
      tweens.Kill(*lockImage);
      engine::UiTweens::Fade(*lockImage, 0.0f, kButtonFade);
    }
  } else {
    if (buttons) {
      // Input goes off before the fade-out starts, so a cell leaving the centre stops selling at
      // once.
      SetButtonsUsable(false);
      engine::UiTweens::Fade(*buttons, 0.0f, kButtonFade);
    }
    // Only once the carousel is fully shown, so a fade-in of the whole carousel is not undone.
    if (lockImage && silhouette && silhouette->alpha() == 1.0f) {
      tweens.Kill(*lockImage);
      engine::UiTweens::Fade(*lockImage, 1.0f, kButtonFade);
    }
  }
  const CustomizationManager* custom = CustomizationManager::Instance;
  const bool canPay = custom && custom->CanBuyTankPartWithCoins();
  // One of the two coin controls shows, as affordable at this call; a later change in coins needs
  // another CheckLock. The diamond control ignores the balance, which UnlockWithDiamonds checks
  // itself.
  Show(buyWithCoinsActive, canPay);
  Show(buyWithCoinsInactive, !canPay);
  Show(buyWithDiamondsActive, true);
}

void TankSkinUIContainer::UnlockWithCoins() {
  CustomizationManager* custom = CustomizationManager::Instance;
  if (!custom || !custom->CanBuyTankPartWithCoins() || !GameManager::Instance) return;
  // Opened before the coins are taken and held to the end of the scope, so the payment and the
  // unlock fall within the same transaction.
  engine::PreferenceStore::Transaction purchase(engine::PreferenceStore::Of(engine()));
  GameManager::Instance->IncreaseCoins(-custom->GetCurrentPriceForTankPart());
  Unlock();
}

void TankSkinUIContainer::UnlockWithDiamonds() {
  if (!GameManager::Instance || GameManager::Instance->totalDiamonds < 1) return;
  engine::PreferenceStore::Transaction purchase(engine::PreferenceStore::Of(engine()));
  GameManager::Instance->IncreaseDiamonds(-1);
  Unlock();
}

void TankSkinUIContainer::Unlock() {
  // Cleared first, because CheckLock reads it to choose the unlocked look.
  isLocked = false;
  CheckLock(false);
  auto& tweens = engine::Tweens::Of(engine());
  tweens.PunchScale(transform(), {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1.0f).SetEase(engine::Ease::InOutBack);
  if (CustomizationManager* custom = CustomizationManager::Instance) custom->UnlockTankPart(currId, isTop);
}

void TankSkinUIContainer::Fade(float alpha, float time, float delay) {
  auto& tweens = engine::Tweens::Of(engine());
  // One fade per cell: keyed on the cell itself.
  tweens.Kill(engine::TweenTarget(*this));
  // Starts from fadeAlpha_, which UpdateAlpha stores at each step, so a fade that replaces another
  // carries on from the alpha reached: stopped at 0.4, a Fade to 1 runs from 0.4 to 1.
  tweens.To(engine::TweenTarget(*this), fadeAlpha_, alpha, time, [this](float a) { UpdateAlpha(a); })
      .SetDelay(delay);
}

void TankSkinUIContainer::UpdateAlpha(float alpha) {
  fadeAlpha_ = alpha;
  SetWhite(silhouette, alpha);
  if (graphic) graphic->color = {1.0f, 1.0f, 1.0f, alpha};
  SetWhite(graphicShadow, alpha);
  if (!isLocked) return;
  // Only the part that belongs to this position follows the fade; raising both would bring back
  // the one CheckLock faded out. CheckLock does not write isCenter, so its argument and this flag
  // must agree.
  if (isCenter) {
    if (buttons) buttons->SetAlpha(alpha);
  } else {
    SetWhite(lockImage, alpha);
  }
}

void TankSkinUIContainer::RegisterActions() {
  auto& actions = engine::UiActions::Global();
  actions.Add<TankSkinUIContainer>("TankSkinUIContainer", "UnlockWithCoins",
                                   &TankSkinUIContainer::UnlockWithCoins);
  actions.Add<TankSkinUIContainer>("TankSkinUIContainer", "UnlockWithDiamonds",
                                   &TankSkinUIContainer::UnlockWithDiamonds);
}

}  // namespace zamborra
