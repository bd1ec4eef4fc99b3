/*
 * Builds one JSON snapshot of the running game for `Runner`, which prints it for a replay's dump
 * action and after the last frame, and hands it to the "state" script hook. `Snapshot` calls one
 * method per subject and stores each answer under its own key; the sections share no state and
 * read either an engine service through `Of(engine)` or a game manager through its `Instance`
 * pointer. A manager that does not exist turns its section, or the values taken from it, into
 * null, or leaves their keys out. The objects are `ordered_json`, so the keys come out in the
 * order they are assigned.
 */
#include "app/StateDump.h"

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include <engine/audio/AudioSource.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/SceneObject.h>
#include <engine/input/DesktopControls.h>
#include <engine/input/Gamepads.h>
#include <engine/sdk/AnalyticsSdk.h>
#include <engine/sdk/GameServices.h>
#include <engine/sdk/GamesLeaderboardPanel.h>
#include <engine/sdk/Haptics.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/sdk/ShareSheet.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/storage/DateTimeText.h>
#include <engine/storage/JsonRecord.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/ui/FocusNavigator.h>
#include <engine/ui/Image.h>
#include <engine/ui/Text.h>

#include "audio/SoundManager.h"
#include "audio/VibrationsManager.h"
#include "base/PrefKeys.h"
#include "field/BulletManager.h"
#include "field/CoinManager.h"
#include "field/LabelManager.h"
#include "field/Player.h"
#include "field/Skyline.h"
#include "field/TargetManager.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "progression/CustomizationManager.h"
#include "progression/DailyChallengesManager.h"
#include "progression/DataTracker.h"
#include "progression/OfflineCoins.h"
#include "progression/UpgradeManager.h"
#include "services/AdManager.h"
#include "social/GameServicesManager.h"
#include "ui/ContinueOfferView.h"
#include "ui/HudView.h"
#include "ui/MainMenuView.h"
#include "ui/OfflineEarningsView.h"
#include "ui/TarvoSettings.h"
#include "ui/UIManager.h"
#include "ui/UpgradeUIManager.h"
#include "ui/collection/CustomizationUIManager.h"
#include "ui/collection/DailyChallengesUIManager.h"
#include "ui/collection/HorizontalScrollSnap.h"
#include "ui/collection/LoopingList.h"
#include "ui/collection/SkylineShopItem.h"

namespace zamborra {

// Every key below is written on every call, whatever the scene holds, so a reader can rely on the
// section being there and needs to test only for null. Moving a line moves the section in the
// printed text. A replay's dump action runs before its step's frame, so it shows what the previous
// frame left.
nlohmann::ordered_json StateDump::Snapshot(engine::Engine& engine) {
  nlohmann::ordered_json s;
  s["frame"] = engine.time().frameCount;
  // A default-constructed `ordered_json` is JSON null. It is spelled out here and in the sections
  // below because both sides of `?:` need a common type.
  s["scene"] = engine.scene() ? nlohmann::ordered_json(engine.scene()->name()) : nlohmann::ordered_json();
  s["prefs"] = Prefs(engine);
  s["game"] = Game(engine);
  s["field"] = Field(engine);
  s["ads"] = Ads(engine);
  s["upgrades"] = Upgrades(engine);
  s["offline"] = Offline(engine);
  s["stats"] = Stats(engine);
  s["challenges"] = Challenges(engine);
  s["ui"] = Ui(engine);
  s["customization"] = Customization(engine);
  s["audio"] = Audio(engine);
  s["haptics"] = Haptics(engine);
  s["analytics"] = Analytics(engine);
  s["controls"] = Controls(engine);
  s["services"] = Services(engine);
  s["share"] = Share(engine);
  return s;
}

// Has values even without a game scene: pads, steering and fire come from the engine. `focus` is
// null when nothing is focused, while `tankX` and `canFire` are left out altogether when there is
// no player.
nlohmann::ordered_json StateDump::Controls(engine::Engine& engine) {
  const engine::DesktopControls controls(engine);
  nlohmann::ordered_json c;
  c["pads"] = engine::Gamepads::Of(engine).Connected();
  c["steer"] = controls.Steer();
  c["fire"] = controls.FireHeld();
  const engine::FocusNavigator* focus = engine::FocusNavigator::Instance;
  const engine::SceneObject* focused = focus ? focus->Focused() : nullptr;
  c["focus"] = focused ? nlohmann::ordered_json(focused->Path()) : nlohmann::ordered_json();
  if (const Player* player = Player::Instance) {
    // Rounds to hundredths so that tiny float differences do not show: 1.23456 becomes 123.456,
    // then 123, then 1.23. The widening to double comes first; a float 1.23 put in the JSON
    // directly would print with a long tail of digits.
    c["tankX"] = std::round(static_cast<double>(player->transform().Position().x) * 100.0) / 100.0;
    c["canFire"] = player->canFire;
  }
  return c;
}

// Copies the whole preference store, each value under its stored key. This is the one section that
// writes to the log itself, and it does so again at every snapshot while a bad text stays in the
// store.
nlohmann::ordered_json StateDump::Prefs(engine::Engine& engine) {
  // Starts as an explicit object so that an empty store is dumped as {} and not as null.
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  // A text put in the store by hand may not be UTF-8, which JSON cannot carry: it is dumped with
  // replacement characters, and the log names its key.
  auto valid = [](const std::string& text) {
    // The `replace` handler turns bad bytes into U+FFFD; with the default handler `dump` would
    // throw on them. Parsing the result gives plain text back with the JSON escapes undone, so it
    // differs from the input only where something was replaced: a, byte FF, b comes back as a,
    // U+FFFD, b.
    std::string dumped = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string back = nlohmann::json::parse(dumped).get<std::string>();
    // Compared before `back` is moved into the pair; afterwards its content would be gone.
    const bool same = back == text;
    return std::pair{same, std::move(back)};
  };
  for (const auto& [stored, value] : engine::PreferenceStore::Of(engine).All()) {
    auto [keyOk, key] = valid(stored);
    if (!keyOk) engine::Log::Warningf("state dump: a stored key is not UTF-8; shown as \"{}\"", key);
    if (const auto* text = std::get_if<std::string>(&value)) {
      auto [textOk, shown] = valid(*text);
      if (!textOk)
        engine::Log::Warningf("state dump: \"{}\" holds text that is not UTF-8; shown with U+FFFD", key);
      prefs[key] = std::move(shown);
    } else {
      // An entry that is not text must be an int: `std::get` throws `std::bad_variant_access` for
      // any other alternative, so a new value type in the store needs its own branch here.
      prefs[key] = std::get<int>(value);
    }
  }
  return prefs;
}

// Null without a `GameManager`. The level values come from a second manager that may be missing on
// its own.
nlohmann::ordered_json StateDump::Game(engine::Engine&) {
  const GameManager* game = GameManager::Instance;
  if (game == nullptr) return nullptr;
  nlohmann::ordered_json g;
  g["currentState"] = std::string(GameStateName(game->currentState));
  g["score"] = game->score;
  g["prevHighscore"] = game->prevHighscore;
  g["totalCoins"] = game->totalCoins;
  g["totalDiamonds"] = game->totalDiamonds;
  g["collectedCoins"] = game->collectedCoins;
  g["finished"] = game->finished;
  g["gameOver"] = game->gameOver;
  if (const LevelManager* levels = LevelManager::Instance) {
    g["currLvlIndex"] = levels->currLvlIndex;
    // Counted from the level's remaining list, while the next two values are counters that
    // `LevelManager` keeps itself.
    g["targetsLeft"] = levels->targetsForLevel.size();
    g["targetCount"] = levels->targetCount;
    g["destroyedTargets"] = levels->destroyedTargets;
  } else {
    // Without a `LevelManager` these two keys are null, and `targetCount` and `destroyedTargets`
    // do not appear.
    g["currLvlIndex"] = nullptr;
    g["targetsLeft"] = nullptr;
  }
  return g;
}

}  // namespace zamborra

namespace zamborra {

namespace {
// Describes a pool by its idle and active objects: 7 idle and 3 active give a `size` of 10 and an
// `inUse` of 3. A negative `mostInUse` says that the caller has no peak to report and leaves the
// key out; 0 is a real peak and is written.
nlohmann::ordered_json Pool(std::size_t available, std::size_t active, int mostInUse) {
  nlohmann::ordered_json p;
  p["size"] = available + active;
  p["inUse"] = active;
  if (mostInUse >= 0) p["mostInUse"] = mostInUse;
  return p;
}
}  // namespace

// Covers four managers that may be missing separately: a missing one gives a null count and no
// entry under `pools`. Labels have no count of their own and show up only as a pool.
nlohmann::ordered_json StateDump::Field(engine::Engine&) {
  const TargetManager* targets = TargetManager::Instance;
  const BulletManager* bullets = BulletManager::Instance;
  const CoinManager* coins = CoinManager::Instance;
  const LabelManager* labels = LabelManager::Instance;
  // Past this line at least one manager exists, so `pools` gets at least one entry and is never
  // dumped as null.
  if (!targets && !bullets && !coins && !labels) return nullptr;
  nlohmann::ordered_json f;
  f["targets"] = targets ? nlohmann::ordered_json(targets->activeTargets.size()) : nlohmann::ordered_json();
  f["bullets"] = bullets ? nlohmann::ordered_json(bullets->activeBullets.size()) : nlohmann::ordered_json();
  f["coins"] = coins ? nlohmann::ordered_json(coins->activeCoins.size()) : nlohmann::ordered_json();
  nlohmann::ordered_json pools;
  if (targets) {
    // Targets and explosions pass -1, so these two pools have no `mostInUse`.
    pools["targets"] = Pool(targets->availableTargets.size(), targets->activeTargets.size(), -1);
    pools["explosions"] = Pool(targets->availableExplosions.size(), targets->activeExplosions.size(), -1);
  }
  if (bullets)
    pools["bullets"] =
        Pool(bullets->availableBullets.size(), bullets->activeBullets.size(), bullets->MostInUse());
  if (coins)
    pools["coins"] = Pool(coins->availableCoins.size(), coins->activeCoins.size(), coins->MostInUse());
  if (labels)
    pools["labels"] = Pool(labels->availableLabels.size(), labels->activeLabels.size(), labels->MostInUse());
  f["pools"] = pools;
  return f;
}

// The first four values come from the SDK and are there in any scene; the rest need the game's
// `AdManager`.
nlohmann::ordered_json StateDump::Ads(engine::Engine& engine) {
  const auto* sdk = &engine::PublisherSdk::Of(engine);
  // Indexed by the numeric value of the SDK's state with no range check, so the names must keep
  // the order of that enum and cover each of its values.
  static constexpr const char* kStates[] = {"Consent", "Initializing", "Initialized", "AdsReady"};
  nlohmann::ordered_json a;
  a["sdkState"] = kStates[static_cast<int>(sdk->GetState())];
  a["fill"] = sdk->Fill();
  a["videoReady"] = sdk->RewardedReady();
  a["playing"] = sdk->Playing();
  if (const AdManager* ads = AdManager::Instance) {
    // A static member, yet it is reported only while an `AdManager` exists; otherwise the key is
    // null, and `lastRewarded` and `videoPending` are left out.
    a["rewardedAvailable"] = AdManager::rewardedAvailable;
    a["lastRewarded"] = ads->lastRewarded;
    a["videoPending"] = ads->VideoPending();
  } else {
    a["rewardedAvailable"] = nullptr;
  }
  return a;
}

// Null without an `UpgradeManager`. One entry per upgrade type comes first, keyed by the type's
// name, followed by the values that concern all of them and the state of the menu.
nlohmann::ordered_json StateDump::Upgrades(engine::Engine& engine) {
  const UpgradeManager* upgrades = UpgradeManager::Instance;
  if (upgrades == nullptr) return nullptr;
  const auto& prefs = engine::PreferenceStore::Of(engine);
  nlohmann::ordered_json u;
  // The index is cast straight to `UpgradeType`, so the enum must run from 0 to
  // `kUpgradeTypeCount` - 1 without gaps.
  for (int i = 0; i < kUpgradeTypeCount; ++i) {
    const auto type = static_cast<UpgradeType>(i);
    nlohmann::ordered_json one;
    one["value"] = upgrades->GetUpgradeValue(type);
    one["price"] = upgrades->GetUpgradeCost(type);
    // Read from the preference store and not from the manager; a type with nothing stored yet
    // counts as 0.
    one["diamondsSpent"] = prefs.GetInt(UpgradeManager::DiamondsKey(type), 0);
    one["canBuy"] = upgrades->CanBuyUpgrade(type);
    u[UpgradeTypeName(type)] = std::move(one);
  }
  u["averageCost"] = upgrades->GetAverageCost();
  u["canBuyWithCoins"] = upgrades->CanBuyUpgradeWithCoins();
  u["canBuyWithDiamonds"] = upgrades->CanBuyUpgradeWithDiamonds();
  const UpgradeUIManager* menu = UpgradeUIManager::Instance;
  // The menu may be missing while the manager exists; both menu keys are then null, which is
  // different from a closed menu's false.
  u["menuOpen"] = menu ? nlohmann::ordered_json(menu->MenuOpen()) : nlohmann::ordered_json();
  u["exclamationMark"] =
      menu ? nlohmann::ordered_json(menu->ExclamationMarkShown()) : nlohmann::ordered_json();
  return u;
}

// The amounts come from `OfflineCoins`, but whether the panel is open and the coins doubled is
// known to `UIManager`, so those two are null without it.
nlohmann::ordered_json StateDump::Offline(engine::Engine&) {
  const OfflineCoins* offline = OfflineCoins::Instance;
  if (offline == nullptr) return nullptr;
  nlohmann::ordered_json o;
  o["EarnedCoins"] = offline->EarnedCoins;
  o["DailyMax"] = offline->DailyMax;
  o["HourlyCoins"] = offline->HourlyCoins;
  o["offerOpen"] = offline->OfferOpen();
  o["collectedCoins"] = offline->CollectedCoins();
  const UIManager* ui = UIManager::Instance;
  o["panelOpen"] = ui ? nlohmann::ordered_json(ui->OfflineCoinsPanelOpen()) : nlohmann::ordered_json();
  o["doubled"] = ui ? nlohmann::ordered_json(ui->OfflineEarnings().Doubled()) : nlohmann::ordered_json();
  o["startTime"] = engine::DateTimeText::Format(offline->startTime);
  // The end time is optional and null while unset; the start time is always written.
  o["endTime"] = offline->endTime ? nlohmann::ordered_json(engine::DateTimeText::Format(*offline->endTime))
                                  : nlohmann::ordered_json();
  return o;
}

// Goes through JSON text and back. Parsing into `ordered_json` matters: plain `nlohmann::json`
// would sort the members by name.
nlohmann::ordered_json StateDump::Stats(engine::Engine&) {
  const DataTracker* tracker = DataTracker::Instance;
  if (tracker == nullptr) return nullptr;
  // The record's own mapping, so the section lists every member in its stored order.
  return nlohmann::ordered_json::parse(engine::JsonRecord::Write(tracker->data));
}

// Null without the manager. The challenges and their progress come from the manager, the last four
// flags from the screen that shows them.
nlohmann::ordered_json StateDump::Challenges(engine::Engine&) {
  const DailyChallengesManager* manager = DailyChallengesManager::Instance;
  if (manager == nullptr) return nullptr;
  nlohmann::ordered_json c;
  nlohmann::ordered_json slots = nlohmann::ordered_json::array();
  for (const auto& challenge : manager->currentChallenges) {
    // An empty slot is kept as null so that a place in the array is still the slot's number: a
    // challenge, an empty slot and a challenge give three elements, the middle one null.
    if (!challenge) {
      slots.push_back(nullptr);
      continue;
    }
    auto one = nlohmann::ordered_json::parse(engine::JsonRecord::Write(*challenge));
    // The readable names are added after the record's own members, which stay as they are stored.
    one["typeName"] = ChallengeTypeName(challenge->type);
    one["progressTypeName"] = ChallengeProgressTypeName(challenge->progressType);
    slots.push_back(std::move(one));
  }
  c["current"] = std::move(slots);
  c["completed"] = manager->CompletedCount();
  c["countDown"] = manager->GetCountDown();
  c["rewardForCompleteAll"] = manager->rewardForCompleteAll;
  c["rewardForCompleteAllClaimed"] = manager->rewardForCompleteAllClaimed;
  const DailyChallengesUIManager* screen = DailyChallengesUIManager::Instance;
  // Takes the screen's getter as a member pointer, so the null test is written once and the four
  // keys are present with or without a screen.
  const auto flag = [screen](bool (DailyChallengesUIManager::*shown)() const) {
    return screen ? nlohmann::ordered_json((screen->*shown)()) : nlohmann::ordered_json();
  };
  c["screenOpen"] = flag(&DailyChallengesUIManager::MenuOpen);
  c["banner"] = flag(&DailyChallengesUIManager::BannerShowing);
  c["skipPanel"] = flag(&DailyChallengesUIManager::SkipPanelOpen);
  c["exclamationMark"] = flag(&DailyChallengesUIManager::ExclamationMarkShown);
  return c;
}

// Null without a `UIManager`. Most values are what the views report, so they tell what is on show,
// not what the managers hold.
nlohmann::ordered_json StateDump::Ui(engine::Engine& engine) {
  const UIManager* ui = UIManager::Instance;
  if (ui == nullptr) return nullptr;
  nlohmann::ordered_json u;
  u["showingMainMenu"] = ui->ShowingMainMenu();
  u["hud"] = ui->Hud().Shown();
  u["pause"] = ui->PauseMenuOpen();
  u["continueOffer"] = ui->RewardedVideoPanelOpen();
  u["gameOver"] = ui->GameOverOpen();
  u["offlineCoins"] = ui->OfflineCoinsPanelOpen();
  // The settings panel is looked up by its path in the scene and not through `UIManager`. No
  // scene, no object at that path or no `TarvoSettings` on it all give null; renaming the object
  // has the same effect.
  const engine::SceneObject* settings = engine.scene() ? engine.scene()->Find("Canvas/Settings") : nullptr;
  const TarvoSettings* panel = settings ? settings->GetComponent<TarvoSettings>() : nullptr;
  u["settings"] = panel ? nlohmann::ordered_json(panel->Open()) : nlohmann::ordered_json();
  static constexpr const char* kMenus[] = {"upgrades", "customization", "challenges"};
  // The number picks a name from `kMenus`, whose order must match `OpenMenu`: 1 gives
  // "customization". A value outside 0 to 2, such as -1, gives null.
  const int menu = ui->OpenMenu();
  u["drawerMenu"] = menu >= 0 && menu < 3 ? nlohmann::ordered_json(kMenus[menu]) : nlohmann::ordered_json();
  u["retryAdOnce"] = ui->ContinueOffer().RetryAdOnce();
  u["levelText"] = ui->MainMenu().LevelText();
  u["score"] = ui->Hud().ScoreText();
  u["timeScale"] = engine.time().timeScale;
  return u;
}

// Reports in three layers: what is chosen and unlocked, what the play field draws, and what the
// customization screen shows. Comparing the layers tells whether a choice has reached the field
// and the screen.
nlohmann::ordered_json StateDump::Customization(engine::Engine& engine) {
  const CustomizationManager* custom = CustomizationManager::Instance;
  if (custom == nullptr) return nullptr;
  const auto& prefs = engine::PreferenceStore::Of(engine);
  nlohmann::ordered_json c;
  c["currTankTop"] = custom->currTankTop;
  c["currTankBottom"] = custom->currTankBottom;
  c["currSkyline"] = custom->currSkyline;
  const Skyline* skyline = custom->CurrentSkyline();
  c["skylineName"] = skyline ? nlohmann::ordered_json(skyline->displayName) : nlohmann::ordered_json();
  // The flag picks the kind of part: true for bodies, false for wheels.
  c["unlockedBodies"] = custom->GetAvailableParts(true);
  c["unlockedWheels"] = custom->GetAvailableParts(false);
  c["partsUnlocked"] = custom->GetTotalTankPartsUnlocked();
  // The default has no unlock key but is always unlocked.
  std::vector<int> skylines = custom->GetUnlockedSkylines();
  // Adds the default, number 0, at the front: an empty list becomes 0, and 2, 5 becomes 0, 2, 5,
  // while 0, 3 stays. Only the first element is tested, so a list that already holds 0 must hold
  // it first.
  if (skylines.empty() || skylines.front() != 0) skylines.insert(skylines.begin(), 0);
  c["unlockedSkylines"] = skylines;
  // Only a stored 1 counts as on; any other number reads as off.
  c["shuffleTank"] = PrefKeys::kShuffleTank.Get(prefs) == 1;
  c["shuffleSkyline"] = PrefKeys::kShuffleSkyline.Get(prefs) == 1;
  // What the play field shows: the tank's two skins and the skyline object drawn.
  if (const Player* tank = Player::Instance; tank && tank->partAnimations.size() == 2) {
    // Body first, wheels second. With any other number of animations than two, neither key is
    // written.
    c["tankBody"] = tank->partAnimations[0]->Skin();
    c["tankWheels"] = tank->partAnimations[1]->Skin();
  }
  std::string shown;
  // Collects every active skyline instead of stopping at the first, so two drawn at once show as
  // both names with a comma between them, and none as an empty text.
  for (const Skyline* s : custom->skylines)
    if (s->object().activeInHierarchy()) shown += (shown.empty() ? "" : ",") + s->displayName;
  c["skylineShown"] = shown;
  const CustomizationUIManager* screen = CustomizationUIManager::Instance;
  // Without the screen the section ends here, and the keys below are missing, not null.
  if (screen == nullptr) return c;
  c["open"] = screen->IsOpen();
  // Any tab number other than 1 is reported as "tank".
  c["tab"] = screen->OpenTab() == 1 ? "skylines" : "tank";
  c["mode"] = screen->ModeLabel() ? nlohmann::ordered_json(screen->ModeLabel()->text()) : nullptr;
  c["partsText"] =
      screen->PartsUnlockedLabel() ? nlohmann::ordered_json(screen->PartsUnlockedLabel()->text()) : nullptr;
  // A list that does not exist gives an empty array, the same as a list without cells, where the
  // labels around it give null.
  c["bodyCells"] = screen->BodyList() ? screen->BodyList()->Numbers() : std::vector<int>{};
  c["wheelCells"] = screen->WheelList() ? screen->WheelList()->Numbers() : std::vector<int>{};
  const HorizontalScrollSnap* list = screen->SkylineList();
  c["centrePage"] = list ? nlohmann::ordered_json(list->CurrentPage()) : nullptr;
  // Both values below depend on this item, so with no item selected they are null together.
  const SkylineShopItem* page = screen->GetSelectedShopItem();
  c["centrePageSkyline"] = page ? nlohmann::ordered_json(page->itemName) : nullptr;
  c["centrePageLocked"] = page ? nlohmann::ordered_json(page->isLocked) : nullptr;
  c["centreLabel"] = screen->CentreLabel() ? nlohmann::ordered_json(screen->CentreLabel()->text()) : nullptr;
  return c;
}

// Null without a `SoundManager`. Tells what sounds now (`music`, `playing`) and what has been
// started (`played`, `recent`), so a sound that ended between two snapshots can still be found.
nlohmann::ordered_json StateDump::Audio(engine::Engine&) {
  const SoundManager* sound = SoundManager::Instance;
  if (sound == nullptr) return nullptr;
  nlohmann::ordered_json a;
  a["muted"] = sound->muted;
  a["paused"] = sound->paused;
  const std::string_view music = sound->Music();
  // No music is null, not an empty text.
  a["music"] = music.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(std::string(music));
  int playing = 0;
  for (const engine::AudioSource* source : sound->sources) playing += source->isPlaying() ? 1 : 0;
  a["sources"] = sound->sources.size();
  a["playing"] = playing;
  nlohmann::ordered_json played = nlohmann::ordered_json::object();
  // Walks the collection, not a list of played sounds, so the names come in the collection's
  // order. A sound that was never played is left out, and with none played the object stays {}.
  for (const engine::AudioData& data : sound->collection.GetCollection())
    if (const int n = sound->PlayCount(data.AudioName); n > 0) played[data.AudioName] = n;
  a["played"] = played;
  nlohmann::ordered_json recent = nlohmann::ordered_json::array();
  for (const SoundManager::Started& s : sound->Recent())
    recent.push_back({{"name", std::string(s.name)}, {"frame", s.frame}});
  a["recent"] = recent;
  return a;
}

// Null without a `VibrationsManager`. The counts per kind are the manager's, covering what was
// asked for and what became of it; `played` and `rumbled` come from the device.
nlohmann::ordered_json StateDump::Haptics(engine::Engine& engine) {
  const VibrationsManager* vibrations = VibrationsManager::Instance;
  if (vibrations == nullptr) return nullptr;
  const auto& device = engine::Haptics::Of(engine);
  nlohmann::ordered_json h;
  h["allowVibrate"] = vibrations->allowVibrate;
  h["countDown"] = vibrations->countDown;
  nlohmann::ordered_json kinds = nlohmann::ordered_json::object();
  // As with the upgrades, the index is cast to the enum, so `HapticType` must be numbered from 0
  // without gaps.
  for (int i = 0; i < engine::kHapticTypeCount; ++i) {
    const auto type = static_cast<engine::HapticType>(i);
    const VibrationsManager::Counts& c = vibrations->CountsFor(type);
    // Kinds that were never requested are skipped, so a missing name means no request, not an
    // unknown kind.
    if (c.requested == 0) continue;
    // A braced list in which each element is a pair starting with a text becomes a JSON object,
    // here one with four counts.
    kinds[engine::HapticTypeName(type)] = {{"requested", c.requested},
                                           {"given", c.given},
                                           {"droppedByCooldown", c.droppedByCooldown},
                                           {"switchedOff", c.switchedOff}};
  }
  h["kinds"] = kinds;
  h["played"] = device.PlayedTotal();
  h["rumbled"] = device.Rumbled();
  return h;
}

}  // namespace zamborra

namespace zamborra {

// Reads only the SDK, so the section is an object even where no game manager exists.
nlohmann::ordered_json StateDump::Analytics(engine::Engine& engine) {
  const auto* sdk = &engine::AnalyticsSdk::Of(engine);
  nlohmann::ordered_json a;
  a["recording"] = sdk->Recording();
  a["queued"] = sdk->QueueSize();
  a["dropped"] = sdk->Dropped();
  a["exported"] = sdk->ExportedTotal();
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  // Each event is turned into its JSON line and parsed again, so it appears as a nested object and
  // not as a quoted text. A line that is not valid JSON would make `parse` throw and end the
  // snapshot.
  for (const auto& e : sdk->Recent())
    events.push_back(nlohmann::ordered_json::parse(engine::AnalyticsSdk::ToJsonLine(e)));
  a["events"] = std::move(events);
  return a;
}

}  // namespace zamborra

namespace zamborra {

// Joins the services' own state (sign-in, panels, reports) with the buttons of the game's
// `GameServicesManager`. The first part is there without that manager; the button values are then
// null.
nlohmann::ordered_json StateDump::Services(engine::Engine& engine) {
  const auto* services = &engine::GameServices::Of(engine);
  nlohmann::ordered_json s;
  s["signedIn"] = services->IsAuthenticated();
  // Dialogs and panels are reported as open when their pointer is not null.
  s["signInDialog"] = services->SignInDialog() != nullptr;
  // Indexed by the panel's selected period without a range check, so the order must follow that
  // enum.
  static constexpr const char* kPeriods[] = {"today", "week", "allTime"};
  const auto* board = services->LeaderboardPanel();
  s["leaderboard"] = board ? nlohmann::ordered_json(kPeriods[static_cast<int>(board->Selected())])
                           : nlohmann::ordered_json();
  // Stays an empty array while no leaderboard is open; `leaderboard` being null tells this from an
  // open board without rows.
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  if (board)
    for (const auto& score : board->Shown()) rows.push_back(score.value);
  s["leaderboardScores"] = std::move(rows);
  s["achievements"] = services->AchievementsPanel() != nullptr;
  const GameServicesManager* front = GameServicesManager::Instance;
  // Null stands for a button that does not exist, which an alpha of 0 could not tell from an
  // invisible one.
  auto alpha = [](const engine::Image* image) {
    return image ? nlohmann::ordered_json(image->color.a) : nlohmann::ordered_json();
  };
  // Has three results: true or false for the button's own active flag, null when the manager or
  // its button is missing.
  s["signInButtonActive"] = front && front->signInButton
                                ? nlohmann::ordered_json(front->signInButton->object().activeSelf())
                                : nlohmann::ordered_json();
  s["signInButtonAlpha"] = front ? alpha(front->signInButton) : nlohmann::ordered_json();
  s["leaderBoardButtonAlpha"] = front ? alpha(front->leaderBoardButton) : nlohmann::ordered_json();
  // Lists refused scores as well as accepted ones; `accepted` tells them apart.
  nlohmann::ordered_json submitted = nlohmann::ordered_json::array();
  for (const auto& r : services->Reports())
    submitted.push_back({{"score", r.score}, {"leaderboard", r.leaderboard}, {"accepted", r.accepted}});
  s["submitted"] = std::move(submitted);
  return s;
}

}  // namespace zamborra

namespace zamborra {

// Null until there is a last share request. After that the texts and the file come from the
// request, while the picture's size and the panel's state are asked of the sheet itself.
nlohmann::ordered_json StateDump::Share(engine::Engine& engine) {
  const auto* sheet = &engine::ShareSheet::Of(engine);
  if (!sheet->Last()) return nullptr;
  const engine::ShareRequest& last = *sheet->Last();
  nlohmann::ordered_json s;
  s["subject"] = last.subject;
  s["title"] = last.title;
  s["text"] = last.text;
  // Names only the first file of the request, or null when it has none.
  s["file"] =
      last.files.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(last.files.front().string());
  s["width"] = sheet->PictureWidth();
  s["height"] = sheet->PictureHeight();
  s["panelOpen"] = sheet->Panel() != nullptr;
  return s;
}

}  // namespace zamborra
