/*
 * Keeps the upgrade rows and the attention mark in step with UpgradeManager. Opening the menu
 * refreshes every row and clears the mark. A purchase checks affordability, lets UpgradeManager
 * carry it out, then redraws the bought row, and redraws all rows when the money left may have
 * changed what they offer. The menuOpened flag passed down to the rows selects the delayed pop on
 * opening or the instant change after a purchase.
 */
#include "ui/UpgradeUIManager.h"

#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "base/StringUtils.h"
#include "field/AspectRatioCheck.h"
#include "game/GameManager.h"
#include "progression/UpgradeManager.h"
#include "ui/UpgradeUIElement.h"

namespace zamborra {

void UpgradeUIManager::Deserialize(const engine::Fields& f) {
  f.Ref("container", container);
  f.Refs("upgradeUIElements", upgradeUIElements);
  f.Ref("exclamationMark", exclamationMark);
  f.Get("notchAnchoredPosition", notchAnchoredPosition);
}

// The pulse loops without end, so it is killed here; otherwise it would go on scaling a mark that
// may be gone.
void UpgradeUIManager::OnDestroy() {
  SingletonBehaviour::OnDestroy();
  pulse_.Kill();
}

void UpgradeUIManager::Start() {
  // The layout's own position stays unless the aspect check reports the notched screen.
  if (container && AspectRatioCheck::Instance && AspectRatioCheck::Instance->isIPhoneX)
    if (auto* rt = container->GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition(notchAnchoredPosition);
  UpdateAllUpgradeUI(true);
  ShowExclamationMarkIfAffordable();

  // The pulse runs for the whole scene; the mark's own activity decides whether it is seen.
  if (exclamationMark) {
    auto& tweens = engine::Tweens::Of(engine());
    pulse_ = tweens.NewSequence();
    // The mark grows linearly to 1.33 in 0.33 s and, with the Yoyo loop, shrinks back in the next
    // 0.33 s, so a full beat takes 0.66 s.
    pulse_.Insert(0.0f, tweens.Scale(exclamationMark->object().transform(), kPulseScale, kPulseTime)
                            .SetEase(engine::Ease::Linear));
    pulse_.SetLoops(-1, engine::LoopType::Yoyo);
    pulse_.SetDelay(kPulseDelay);
  }
}

void UpgradeUIManager::ShowUpgradeMenu() {
  // The container is switched on before the rows are refreshed because a row tests
  // activeInHierarchy to see whether it is already lit. Under a hidden container every row would
  // look unlit and pop again.
  if (container) container->SetActive(true);
  UpdateAllUpgradeUI(true);
  ShowExclamationMark(false);
}

void UpgradeUIManager::HideUpgradeMenu() {
  if (container) container->SetActive(false);
}

// Tests the whole hierarchy, so the menu counts as closed when a parent is hidden.
// ExclamationMarkShown reads only the mark's own flag, which stays true under a hidden parent.
bool UpgradeUIManager::MenuOpen() const {
  return container && container->activeInHierarchy();
}

void UpgradeUIManager::ShowExclamationMark(bool show) {
  if (exclamationMark) exclamationMark->object().SetActive(show);
}

void UpgradeUIManager::ShowExclamationMarkIfAffordable() {
  const UpgradeManager* upgrades = UpgradeManager::Instance;
  if (upgrades && (upgrades->CanBuyUpgradeWithCoins() || upgrades->CanBuyUpgradeWithDiamonds()))
    ShowExclamationMark(true);
}

bool UpgradeUIManager::ExclamationMarkShown() const {
  return exclamationMark && exclamationMark->object().activeSelf();
}

// Without an UpgradeManager the labels keep their text and every coin button is greyed.
void UpgradeUIManager::UpdateAllUpgradeUI(bool menuOpened) {
  const UpgradeManager* upgrades = UpgradeManager::Instance;
  for (std::size_t i = 0; i < upgradeUIElements.size(); ++i) {
    UpdateUpgradeUI(static_cast<int>(i));
    if (upgradeUIElements[i])
      upgradeUIElements[i]->EnableDisable(upgrades && upgrades->CanBuyUpgrade(static_cast<int>(i)),
                                          menuOpened);
  }
}

// An index outside the upgrade types, beyond the rows of the layout or at an empty row is ignored,
// so UpdateAllUpgradeUI may pass every index it has.
void UpgradeUIManager::UpdateUpgradeUI(int index) {
  if (index < 0 || index >= kUpgradeTypeCount) return;
  if (static_cast<std::size_t>(index) >= upgradeUIElements.size() || upgradeUIElements[index] == nullptr)
    return;
  const UpgradeManager* upgrades = UpgradeManager::Instance;
  if (upgrades == nullptr) return;
  const int value = upgrades->GetUpgradeValue(index);
  const int cost = upgrades->GetUpgradeCost(index);
  // Row 0 has its own unit: a value of 12 reads "12 BPS" there and "12 %" in the other rows.
  const std::string valueText = std::to_string(value) + (index == 0 ? " BPS" : " %");
  upgradeUIElements[index]->SetText(valueText, StringUtils::GetFormattedIntToString(cost));
}

// A negative type becomes a huge unsigned number in the cast, so the single upper-bound test
// covers both ends and yields null.
UpgradeUIElement* UpgradeUIManager::Row(UpgradeType type) const {
  const auto i = static_cast<std::size_t>(type);
  return i < upgradeUIElements.size() ? upgradeUIElements[i] : nullptr;
}

void UpgradeUIManager::BuyWithCoins(int index) {
  BuyWithCoins(static_cast<UpgradeType>(index));
}

// Nothing is paid and no sound plays unless the upgrade is affordable at the moment of the call,
// even if the button still looked usable.
void UpgradeUIManager::BuyWithCoins(UpgradeType type) {
  UpgradeManager* upgrades = UpgradeManager::Instance;
  if (upgrades == nullptr || !upgrades->CanBuyUpgrade(type)) return;
  upgrades->Upgrade(type, false);
  // Affordability is asked again because the purchase has changed the coins. Passing false lights
  // the row without the opening pop.
  if (UpgradeUIElement* row = Row(type)) row->EnableDisable(upgrades->CanBuyUpgrade(type), false);
  UpdateUpgradeUI(static_cast<int>(type));
  // The coins left may no longer cover the other rows.
  if (!upgrades->CanBuyUpgrade(type)) UpdateAllUpgradeUI(false);
  PlayBuySound();
}

void UpgradeUIManager::BuyWithDiamonds(int index) {
  if (GameManager::Instance == nullptr || GameManager::Instance->totalDiamonds <= 0) return;
  BuyWithDiamonds(static_cast<UpgradeType>(index));
}

// The true passed to Upgrade selects payment in diamonds, false in the coin version. The row is
// still given the coin answer, since EnableDisable looks up the diamonds itself.
void UpgradeUIManager::BuyWithDiamonds(UpgradeType type) {
  UpgradeManager* upgrades = UpgradeManager::Instance;
  if (upgrades == nullptr || !upgrades->CanBuyUpgradeWithDiamonds()) return;
  upgrades->Upgrade(type, true);
  if (UpgradeUIElement* row = Row(type)) row->EnableDisable(upgrades->CanBuyUpgrade(type), false);
  UpdateUpgradeUI(static_cast<int>(type));
  // The last diamond greys every row's diamond button.
  if (!upgrades->CanBuyUpgrade(type) || !upgrades->CanBuyUpgradeWithDiamonds()) UpdateAllUpgradeUI(false);
  PlayBuySound();
}

void UpgradeUIManager::PlayBuySound() {
  if (SoundManager::Instance) SoundManager::Instance->Play(Sounds::BuyUpgrade);
}

}  // namespace zamborra
