#include "progression/CustomizationManager.h"

#include <algorithm>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/ui/Image.h>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "base/PrefKeys.h"
#include "field/Player.h"
#include "field/Skyline.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"
#include "ui/collection/CustomizationUIManager.h"

namespace zamborra {

Skyline* CustomizationManager::CurrentSkyline() const {
  return ValidSkyline(currSkyline) ? skylines[currSkyline] : nullptr;
}

std::string CustomizationManager::TankPartKey(int n, bool isTop) {
  return isTop ? PrefKeys::TankBodyKey(n) : PrefKeys::TankWheelsKey(n);
}

// Has to run before Awake, which checks the stored skyline index against this list.
void CustomizationManager::Deserialize(const engine::Fields& f) {
  f.Get("maxTankSkins", maxTankSkins);
  f.Refs("skylines", skylines);
}

void CustomizationManager::Awake() {
  SingletonBehaviour::Awake();
  if (IsDuplicate()) return;
  const auto& prefs = engine::PreferenceStore::Of(engine());
  currTankTop = PrefKeys::kCurrTankTop.Get(prefs);
  currTankBottom = PrefKeys::kCurrTankBottom.Get(prefs);
  currSkyline = PrefKeys::kCurrSkyline.Get(prefs);
  // A damaged store or a shorter list must not index past the skylines.
  if (!ValidSkyline(currSkyline)) currSkyline = 0;
}

void CustomizationManager::Start() {
  if (Instance != this) return;
  for (int i = 0; i < static_cast<int>(skylines.size()); ++i) {
    skylines[i]->index = i;
    // The default is always unlocked; placeholders stay locked.
    if (i > 0) skylines[i]->isLocked = CheckIfSkylineIsLocked(skylines[i]->displayName);
  }
  ApplyTankSkin();
  ApplySkyline();
}

int CustomizationManager::Coins() const {
  return GameManager::Instance ? GameManager::Instance->totalCoins : 0;
}

// ---------------------------------------------------------------------------------------------------
// Tank parts

void CustomizationManager::ApplyTankSkin() {
  // Brings a stored or passed part number into range, 1 to 8 with the default maxTankSkins; the
  // inner max keeps the bounds in order if that is 0 or less, as std::clamp requires.
  currTankTop = std::clamp(currTankTop, 1, std::max(1, maxTankSkins));
  currTankBottom = std::clamp(currTankBottom, 1, std::max(1, maxTankSkins));
  if (Player* player = Player::Instance) {
    const auto& parts = player->partAnimations;
    if (parts.size() > 0 && parts[0]) parts[0]->SetSkin(TankSkinName(currTankTop, true));
    if (parts.size() > 1 && parts[1]) parts[1]->SetSkin(TankSkinName(currTankBottom, false));
  }
  auto& prefs = engine::PreferenceStore::Of(engine());
  PrefKeys::kCurrTankTop.Set(prefs, currTankTop);
  PrefKeys::kCurrTankBottom.Set(prefs, currTankBottom);
}

void CustomizationManager::SetTank(int index, bool isTop) {
  if (index == -1) return;
  CurrentPart(isTop) = index;
  ApplyTankSkin();
}

int CustomizationManager::GetTotalTankPartsUnlocked() const {
  const auto& prefs = engine::PreferenceStore::Of(engine());
  // Part 1 of each kind is free and not looked up, so the count starts at 2; with 8 skins and
  // everything unlocked it ends at 2 + 7 * 2 = 16, the number GetTotalTankParts gives.
  int unlocked = 2;
  for (int n = 2; n <= maxTankSkins; ++n) {
    if (prefs.GetInt(TankPartKey(n, true), 0) == 1) ++unlocked;
    if (prefs.GetInt(TankPartKey(n, false), 0) == 1) ++unlocked;
  }
  return unlocked;
}

// Part 1 is never locked; for the others a missing key reads as 0, which means locked.
bool CustomizationManager::CheckIfTankPartIsLocked(int currId, bool isTop) const {
  if (currId == 1) return false;
  return engine::PreferenceStore::Of(engine()).GetInt(TankPartKey(currId, isTop), 0) == 0;
}

bool CustomizationManager::CanBuyTankPartWithCoins() const {
  return Coins() >= kPrice;
}

void CustomizationManager::UnlockTankPart(int index, bool isTop) {
  if (index == -1) return;
  // Stored before the screen is told, so that a count taken through GetTotalTankPartsUnlocked
  // already includes the part.
  engine::PreferenceStore::Of(engine()).SetInt(TankPartKey(index, isTop), 1);
  if (CustomizationUIManager* screen = CustomizationUIManager::Instance) screen->SetTankPartsUnlockedText();
  if (SoundManager::Instance) SoundManager::Instance->Play(Sounds::BuyUpgrade);
  CurrentPart(isTop) = index;
  ApplyTankSkin();
}

std::vector<int> CustomizationManager::GetAvailableParts(bool isTop) const {
  const auto& prefs = engine::PreferenceStore::Of(engine());
  std::vector<int> parts{1};
  for (int n = 2; n <= maxTankSkins; ++n)
    if (prefs.GetInt(TankPartKey(n, isTop), 0) == 1) parts.push_back(n);
  return parts;
}

int CustomizationManager::Pick(const std::vector<int>& candidates) {
  // A lone candidate costs no draw, so the field's random numbers stay as they were.
  if (candidates.size() == 1) return candidates.front();
  return candidates[engine().random().Range(0, static_cast<int>(candidates.size()) - 1)];
}

void CustomizationManager::ShuffleTank() {
  for (const bool isTop : {true, false}) {
    std::vector<int> parts = GetAvailableParts(isTop);
    // Part 1 stays a candidate even in use, so a shuffle may keep it; with one extra part in use, part 1
    // is the one way on, and a shuffle never rests on that part for good.
    if (CurrentPart(isTop) != 1) std::erase(parts, CurrentPart(isTop));
    const int pick = Pick(parts);
    if (pick != CurrentPart(isTop) || parts.size() > 1) {
      CurrentPart(isTop) = pick;
      ApplyTankSkin();
    }
  }
  if (CustomizationUIManager* screen = CustomizationUIManager::Instance) screen->ForceOrderOfTankParts();
}

// ---------------------------------------------------------------------------------------------------
// Skylines

void CustomizationManager::ApplySkyline() {
  if (!ValidSkyline(currSkyline)) return;
  // The choice is saved at once, not when its art arrives, so it does not depend on the wait
  // below.
  PrefKeys::kCurrSkyline.Set(engine::PreferenceStore::Of(engine()), currSkyline);
  Skyline& skyline = *skylines[currSkyline];
  // A window keeps the skyline it shows while the chosen one's art is made on workers, not in a frame;
  // headless, the draw waits for it.
  if (shownSkyline_ && shownSkyline_ != &skyline && !SkylineArtReady(skyline)) {
    WaitForSkylineArt();
    return;
  }
  ShowSkyline(skyline);
}

// Tells whether the skyline's picture, floor and logo can be drawn, and as a side effect asks the
// atlas for what is missing. Without preloading there is nothing to wait for.
bool CustomizationManager::SkylineArtReady(const Skyline& skyline) {
  auto& atlas = engine::SpriteAtlas::Of(engine());
  if (!atlas.Preloading()) return true;
  bool ready = true;
  const std::string* art[] = {skyline.picture ? &skyline.picture->sprite : nullptr, &skyline.floor,
                              &skyline.replacementLogo};
  for (const std::string* name : art) {
    if (!name) continue;
    atlas.Prepare(*name);  // nothing when it is made or on its way
    // The loop has no early exit, so all the pieces are asked for in the first call rather than
    // one after another.
    ready = atlas.Ready(*name) && ready;
  }
  return ready;
}

void CustomizationManager::WaitForSkylineArt() {
  // One routine serves all choices: it reads currSkyline when it runs, so picking another skyline
  // during the wait needs no second one.
  if (skylineWait_ != 0) return;
  // Every frame until the display has uploaded what the workers made (after a present).
  skylineWait_ = StartRoutineRealtime(0.0f, [this] {
    // Cleared first, since this run is using up the routine: otherwise WaitForSkylineArt below
    // would return without starting the next one, and ShowSkyline would stop the routine it is
    // called from.
    skylineWait_ = 0;
    if (!ValidSkyline(currSkyline)) return;
    Skyline& chosen = *skylines[currSkyline];
    if (SkylineArtReady(chosen)) {
      // Must come before ShowSkyline, which overwrites shownSkyline_.
      if (shownSkyline_ && shownSkyline_ != &chosen) chosen.TakePlaceOf(*shownSkyline_);
      ShowSkyline(chosen);
    } else {
      WaitForSkylineArt();
    }
  });
}

void CustomizationManager::ShowSkyline(Skyline& skyline) {
  if (skylineWait_ != 0) {
    StopRoutine(skylineWait_);  // chosen again while the one shown stayed
    skylineWait_ = 0;
  }
  shownSkyline_ = &skyline;
  if (UIManager* ui = UIManager::Instance) {
    ui->SetCurrentSkyline(skyline.object());
    ui->SetLogoAndFloor(skyline.floor, skyline.replacementLogo);
  }
  // Only the skyline shown is drawn, whichever the scene started with.
  for (Skyline* s : skylines) s->object().SetActive(s == &skyline);
}

void CustomizationManager::SetSkyline(int newSkyline) {
  if (newSkyline == currSkyline || !ValidSkyline(newSkyline)) return;
  currSkyline = newSkyline;
  ApplySkyline();
}

// Unlocks are keyed by display name, not by position: reordering the list keeps them, but a
// skyline given a new name reads as locked.
bool CustomizationManager::CheckIfSkylineIsLocked(const std::string& name) const {
  return engine::PreferenceStore::Of(engine()).GetInt(SkylineKey(name), 0) == 0;
}

bool CustomizationManager::CanBuySkylineWithCoins() const {
  return Coins() >= kPrice;
}

std::vector<int> CustomizationManager::GetUnlockedSkylines() const {
  std::vector<int> unlocked;
  for (int i = 0; i < static_cast<int>(skylines.size()); ++i)
    if (!CheckIfSkylineIsLocked(skylines[i]->displayName)) unlocked.push_back(i);
  return unlocked;
}

std::vector<Skyline*> CustomizationManager::SkylinesToUnlock() const {
  std::vector<Skyline*> candidates;
  for (Skyline* s : skylines)
    if (s->isLocked && !s->IsComingSoon()) candidates.push_back(s);
  return candidates;
}

bool CustomizationManager::HasSkylineToUnlock() const {
  return !SkylinesToUnlock().empty();
}

Skyline* CustomizationManager::UnlockSkyline() {
  const std::vector<Skyline*> candidates = SkylinesToUnlock();
  if (candidates.empty()) return nullptr;
  // The last candidate is only won once it is the only one left.
  const int n = static_cast<int>(candidates.size());
  // With three candidates Range(0, 1) picks the first or the second; a single one is taken without
  // a draw.
  Skyline* won = candidates[n == 1 ? 0 : engine().random().Range(0, n - 2)];
  won->index = static_cast<int>(std::find(skylines.begin(), skylines.end(), won) - skylines.begin());
  won->isLocked = false;
  engine::PreferenceStore::Of(engine()).SetInt(SkylineKey(won->displayName), 1);
  if (won->index != currSkyline) {
    currSkyline = won->index;
    ApplySkyline();
  }
  if (CustomizationUIManager* screen = CustomizationUIManager::Instance) screen->UpdateSkylinePrices();
  if (SoundManager::Instance) SoundManager::Instance->Play(Sounds::BuyUpgrade);
  return won;
}

void CustomizationManager::ShuffleSkyline() {
  std::vector<int> choices = GetUnlockedSkylines();
  std::erase(choices, currSkyline);
  // The default is always a candidate, also when the one other skyline is in use: a shuffle never
  // rests on one skyline for good.
  std::erase(choices, 0);
  choices.push_back(0);
  const int pick = Pick(choices);
  if (pick != currSkyline) {
    currSkyline = pick;
    ApplySkyline();
  }
}

}  // namespace zamborra
