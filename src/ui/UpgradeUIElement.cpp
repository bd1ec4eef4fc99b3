/*
 * Shows one upgrade row from what its owner passes in: SetText writes the labels and EnableDisable
 * sets the buttons and the lit look. Coin affordability arrives as an argument, while diamond
 * affordability is read from UpgradeManager here, as it is the same for every row.
 */
#include "ui/UpgradeUIElement.h"

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Text.h>

#include "progression/UpgradeManager.h"

namespace zamborra {

namespace {
// Lets the optional parts of a row be absent: a null object is skipped.
void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void UpgradeUIElement::Deserialize(const engine::Fields& f) {
  f.Ref("active", active);
  f.Ref("inactive", inactive);
  f.Refs("currentValueTexts", currentValueTexts);
  f.Refs("priceTexts", priceTexts);
  f.Ref("coinActiveButton", coinActiveButton);
  f.Ref("coinInactiveButton", coinInactiveButton);
  f.Ref("diamondActiveButton", diamondActiveButton);
  f.Ref("diamondInactiveButton", diamondInactiveButton);
}

void UpgradeUIElement::SetText(const std::string& currValue, const std::string& price) {
  for (engine::Text* t : currentValueTexts)
    if (t) t->SetText(currValue);
  for (engine::Text* t : priceTexts)
    if (t) t->SetText(price);
}

// Each currency shows exactly one of its two button forms. Without an UpgradeManager the diamond
// form is the greyed one.
void UpgradeUIElement::EnableDisable(bool canBuyWithCoins, bool menuOpened) {
  const bool canBuyWithDiamonds =
      UpgradeManager::Instance && UpgradeManager::Instance->CanBuyUpgradeWithDiamonds();
  SetActive(diamondActiveButton, canBuyWithDiamonds);
  SetActive(diamondInactiveButton, !canBuyWithDiamonds);
  SetActive(coinActiveButton, canBuyWithCoins);
  SetActive(coinInactiveButton, !canBuyWithCoins);
  if (!canBuyWithCoins && !canBuyWithDiamonds) return;
  if (active == nullptr) return;

  // Lights up at once after a purchase, or when the row is already visible and lit, so that it
  // does not pop again.
  if (!menuOpened || active->activeInHierarchy()) {
    active->SetActive(true);
    SetActive(inactive, false);
    return;
  }
  // The row lights up with a pop once the opening menu has settled.
  auto& tweens = engine::Tweens::Of(engine());
  // Stops an earlier pop still waiting or running, so quick reopening does not stack two.
  tweens.KillObject(*active);
  engine::Transform& t = active->transform();
  engine::SceneObject* lit = active;
  engine::SceneObject* unlit = inactive;
  // The row waits 0.3 s, grows to 1.1 in 0.1 s and returns to 1 in another 0.1 s, about 0.5 s in
  // all.
  tweens.Scale(t, kPopScale, kPopTime)
      .SetDelay(kPopDelay)
      .OnStart([lit, unlit] {
        lit->SetActive(true);
        SetActive(unlit, false);
      })
      .OnComplete([&tweens, &t] { tweens.Scale(t, 1.0f, kPopTime); });
}

}  // namespace zamborra
