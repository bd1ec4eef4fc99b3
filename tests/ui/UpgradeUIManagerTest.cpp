/*
 * Opens the upgrade menu from its authored layout with chosen prefs and balances, then checks
 * which of each row's paired objects are on and what their labels read. A test stores its prefs
 * first, because Load builds the scene and its managers on top of them; menu(), game() and Row()
 * work from Load onward. ShowUpgradeMenu starts the pop of newly payable rows, so scene time has
 * to run before those rows count as lit.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneLoader.h>
#include <engine/core/SceneObject.h>
#include <engine/ui/Button.h>
#include <engine/ui/Text.h>

#include "game/GameManager.h"
#include "progression/UpgradeManager.h"
#include "support/GameTestScene.h"
#include "ui/UpgradeUIElement.h"
#include "ui/UpgradeUIManager.h"

namespace zamborra::testing {
namespace {

// The position is also the upgrade's number: BuyWithCoins(0) concerns the bullets-per-second row,
// and UpgradeType::Coins is checked against row 2.
const char* const kRows[] = {"BPS", "FirePower", "Coins", "Offline"};

// The real menu layout in a drawer, with the game and upgrade managers.
class UpgradeMenuTest : public ::testing::Test {
 protected:
  void Load(int coins, int diamonds) {
    t.prefs().SetInt("totalCoins", coins);
    t.prefs().SetInt("totalDiamonds", diamonds);
    const nlohmann::json upgrades =
        engine::SceneLoader::ReadJsonFile(GameTestScene::Assets() / "scenes" / "upgrades.json");
    // A json brace list becomes an object when its items are two-item lists led by a string, and
    // an array otherwise. The extra brace level around a lone component therefore keeps components
    // an array.
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
          {{"name", "UpgradeManager"}, {"components", {{{"type", "UpgradeManager"}}}}},
          {{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Drawer"},
              {"components", {{{"type", "RectTransform"}, {"sizeDelta", {1080, 1300}}}}},
              {"children", {upgrades}}}}}}}}};
    t.LoadJson(scene.dump());
    t.Frames(1);
  }
  UpgradeUIManager& menu() { return *UpgradeUIManager::Instance; }
  GameManager& game() { return *GameManager::Instance; }
  // The child may be a path of its own: Row(0, "Active/Value") looks up
  // Canvas/Drawer/Upgrades/Menu/Rows/BPS/Active/Value.
  engine::SceneObject& Row(int i, const std::string& child) {
    auto* o = t.scene().Find("Canvas/Drawer/Upgrades/Menu/Rows/" + std::string(kRows[i]) + "/" + child);
    EXPECT_NE(o, nullptr) << child;
    return *o;
  }
  std::string Value(int i) { return Row(i, "Active/Value").GetComponent<engine::Text>()->text(); }
  std::string Price(int i) { return Row(i, "CoinActive/Price").GetComponent<engine::Text>()->text(); }
  // Both halves of the pair are tested, so both on or both off counts as not usable.
  bool CoinUsable(int i) { return Row(i, "CoinActive").activeSelf() && !Row(i, "CoinInactive").activeSelf(); }
  bool Lit(int i) { return Row(i, "Active").activeSelf() && !Row(i, "Inactive").activeSelf(); }
  bool Tap(int i, const char* control) { return Row(i, control).GetComponent<engine::Button>()->Click(); }
  bool Mark() { return t.scene().Find("Canvas/Drawer/Upgrades/Exclamation")->activeSelf(); }

  GameTestScene t;
};

TEST_F(UpgradeMenuTest, RowsShowValuesWithTheirUnitAndCompactPricesAndGreyWhatIsNotCovered) {
  t.prefs().SetInt("BulletsPerSecUpgrade", 13);
  t.prefs().SetInt("BulletsPerSecUpgradeCost", 25);
  t.prefs().SetInt("FireRateUpgrade", 300);
  t.prefs().SetInt("FireRateUpgradeCost", 58);
  t.prefs().SetInt("CoinsUpgradeCost", 1500);
  // The prices are 25, 58, 1500 and, for the last row with nothing stored, 1, so 40 coins cover
  // the first and the last.
  Load(40, 0);
  menu().ShowUpgradeMenu();
  t.Seconds(0.5);

  const char* values[] = {"13 BPS", "300 %", "100 %", "100 %"};
  const char* prices[] = {"25", "58", "1.5K", "1"};
  const bool covered[] = {true, false, false, true};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(kRows[i]);
    EXPECT_EQ(Value(i), values[i]);
    EXPECT_EQ(Row(i, "Inactive/Value").GetComponent<engine::Text>()->text(), values[i]);
    EXPECT_EQ(Price(i), prices[i]);
    EXPECT_EQ(Row(i, "CoinInactive/Price").GetComponent<engine::Text>()->text(), prices[i]);
    EXPECT_EQ(CoinUsable(i), covered[i]);
    EXPECT_EQ(Lit(i), covered[i]) << "without diamonds a row lights up once its price is covered";
    EXPECT_FALSE(Row(i, "DiamondActive").activeSelf()) << "no diamond: the diamond button is grey";
    EXPECT_TRUE(Row(i, "DiamondInactive").activeSelf());
  }
}

TEST_F(UpgradeMenuTest, ABuyPaysRefreshesItsRowAndGreysTheRowsThatAreNoLongerCovered) {
  // The 5 coins equal the price exactly, which still counts as covered. The purchase leaves 0
  // coins, raises 100 % to 110 % and moves the price from 5 to 7.
  t.prefs().SetInt("FireRateUpgradeCost", 5);
  Load(5, 0);
  menu().ShowUpgradeMenu();
  t.Seconds(0.5);
  ASSERT_TRUE(CoinUsable(0));
  ASSERT_TRUE(CoinUsable(1));

  EXPECT_TRUE(Tap(1, "CoinActive"));
  EXPECT_EQ(game().totalCoins, 0);
  EXPECT_EQ(Value(1), "110 %");
  EXPECT_EQ(Price(1), "7");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(CoinUsable(i)) << kRows[i];
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Lit(i)) << "a lit row stays lit";

  // A greyed control takes no tap; a call by hand buys nothing either.
  EXPECT_EQ(Row(0, "CoinInactive").GetComponent<engine::Button>(), nullptr);
  menu().BuyWithCoins(0);
  // GetInt falls back to 3 for an absent key, so this holds whether nothing was stored or the
  // value is still 3.
  EXPECT_EQ(t.prefs().GetInt("BulletsPerSecUpgrade", 3), 3);
}

TEST_F(UpgradeMenuTest, DiamondsLightEveryRowAndBuyAStepAtTheSamePrice) {
  Load(0, 1);
  menu().ShowUpgradeMenu();
  t.Seconds(0.5);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Lit(i)) << kRows[i];
    EXPECT_FALSE(CoinUsable(i)) << kRows[i];
    EXPECT_TRUE(Row(i, "DiamondActive").activeSelf()) << kRows[i];
  }
  EXPECT_TRUE(Tap(3, "DiamondActive"));
  EXPECT_EQ(game().totalDiamonds, 0);
  EXPECT_EQ(Value(3), "110 %");
  EXPECT_EQ(Price(3), "1");

  // No diamond left: every row's diamond button turns grey, and a call by hand buys nothing.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Row(i, "DiamondActive").activeSelf()) << kRows[i];
    EXPECT_TRUE(Row(i, "DiamondInactive").activeSelf()) << kRows[i];
  }
  // Subscribed after the successful purchase, so the list would hold just what the refused call
  // raises.
  std::vector<UpgradeType> bought;
  auto sub = UpgradeManager::BoughtUpgrade.Subscribe([&](UpgradeType type) { bought.push_back(type); });
  menu().BuyWithDiamonds(UpgradeType::Coins);
  EXPECT_TRUE(bought.empty());
  EXPECT_EQ(Value(2), "100 %");
}

TEST_F(UpgradeMenuTest, AFirstOpeningPopsANewlyPayableRowAndALaterOneShowsItAtOnce) {
  Load(0, 0);
  EXPECT_FALSE(Mark()) << "nothing to buy, no mark";
  // Set after the load, when no row was payable, so the first opening finds row 0 newly covered.
  game().totalCoins = 3;
  menu().ShowUpgradeMenu();
  t.Seconds(0.2);
  EXPECT_FALSE(Lit(0)) << "the pop waits 0.3 s";
  // At 0.35 s after opening the pop has begun and the scale is above 1; at 0.65 s it is back at 1.
  t.Seconds(0.15);
  EXPECT_TRUE(Lit(0));
  EXPECT_GT(Row(0, "Active").transform().localScale.x, 1.0f);
  t.Seconds(0.3);
  EXPECT_FLOAT_EQ(Row(0, "Active").transform().localScale.x, 1.0f);

  menu().HideUpgradeMenu();
  EXPECT_FALSE(menu().MenuOpen());
  menu().ShowUpgradeMenu();
  EXPECT_TRUE(Lit(0));
  EXPECT_FLOAT_EQ(Row(0, "Active").transform().localScale.x, 1.0f);
}

TEST_F(UpgradeMenuTest, TheTabsMarkShowsWhenSomethingIsAffordablePulsesAndHidesWhenTheMenuOpens) {
  // One coin is enough because the last row's price starts at 1.
  Load(1, 0);
  ASSERT_TRUE(Mark());
  engine::Transform& mark = t.scene().Find("Canvas/Drawer/Upgrades/Exclamation")->transform();
  // The mark rests for 0.25 s and grows for 0.33 s, so 0.58 s after the load it is at its peak of
  // 1.33; the tolerance covers whole frame steps.
  t.Seconds(0.25 + 0.33);
  EXPECT_NEAR(mark.localScale.x, 1.33f, 0.03f);
  t.Seconds(0.33);
  EXPECT_NEAR(mark.localScale.x, 1.0f, 0.03f) << "and back, as a yoyo";

  menu().ShowUpgradeMenu();
  EXPECT_FALSE(Mark());
  menu().ShowExclamationMark(true);
  EXPECT_TRUE(Mark());
}

}  // namespace
}  // namespace zamborra::testing
