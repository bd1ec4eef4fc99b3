/*
 * Checks the upgrade store end to end: the values and prices it takes from the prefs, what a
 * purchase with coins or a diamond changes, and how the price climbs to its limit. Prefs are set
 * before Load and balances after it, because the store reads its prefs at start while the balances
 * are plain fields of the game manager. A purchase is then followed through the balance, the
 * value, the next price, the stored keys and the BoughtUpgrade event. The pure price function is
 * tested on its own, without a scene.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "EconomyScene.h"
#include "base/PrefKeys.h"
#include "field/Player.h"

namespace zamborra::testing {
namespace {

class UpgradeManagerTest : public ::testing::Test, public EconomyScene {};

TEST_F(UpgradeManagerTest, AFreshGameStartsAtTheStartValuesAndPricesOfOne) {
  Load();
  // Indexed by upgrade type: bullets per second start at 3, the other kinds at 100.
  const int values[] = {3, 100, 100, 100};
  for (int i = 0; i < kUpgradeTypeCount; ++i) {
    EXPECT_EQ(upgrades().GetUpgradeValue(i), values[i]) << i;
    EXPECT_EQ(upgrades().GetUpgradeCost(i), 1) << i;
  }
  EXPECT_EQ(upgrades().GetAverageCost(), 1);
  // Indexes outside 0 to 3 are answered with 0 or false, so callers get no value of another kind.
  EXPECT_EQ(upgrades().GetUpgradeValue(4), 0);
  EXPECT_EQ(upgrades().GetUpgradeCost(-1), 0);
  EXPECT_FALSE(upgrades().CanBuyUpgrade(7));
}

TEST_F(UpgradeManagerTest, StoredValuesAndPricesAreTakenOver) {
  // The "FireRateUpgrade" keys hold the fire power; the bullets per second are stored under
  // "BulletsPerSecUpgrade".
  t.prefs().SetInt("FireRateUpgrade", 180);
  t.prefs().SetInt("FireRateUpgradeCost", 40);
  t.prefs().SetInt("OfflineUpgradeCost", 9);
  Load();
  EXPECT_EQ(upgrades().currentFirePower, 180);
  EXPECT_EQ(upgrades().firePowerCost, 40);
  // Integer division: 51 / 4 gives 12, with the two prices that are not stored counting as 1.
  EXPECT_EQ(upgrades().GetAverageCost(), (1 + 40 + 1 + 9) / 4);
}

// The price after n coin purchases from a fresh game, with the price paid each time taken off.
struct PriceList {
  UpgradeType type;
  std::map<int, int> priceAfter;
};

class PriceListTest : public ::testing::TestWithParam<PriceList>, public EconomyScene {};

TEST_P(PriceListTest, CoinPurchasesFromAFreshGame) {
  Load();
  const PriceList& list = GetParam();
  // The map is sorted by purchase count, so its last key is the number of purchases to make, 59
  // for BPS.
  const int last = list.priceAfter.rbegin()->first;
  for (int n = 1; n <= last; ++n) {
    const int price = upgrades().GetUpgradeCost(list.type);
    // Five coins more than the price, so a remainder of exactly 5 proves that the price before the
    // purchase was taken, not the raised one.
    SetCoins(price + 5);
    upgrades().Upgrade(list.type, false);
    ASSERT_EQ(game().totalCoins, 5) << "purchase " << n << " pays its price";
    // Purchases between the listed counts are still made, but their new price is not compared.
    if (auto it = list.priceAfter.find(n); it != list.priceAfter.end()) {
      EXPECT_EQ(upgrades().GetUpgradeCost(list.type), it->second) << "after " << n << " purchases";
    }
  }
  const int step = UpgradeManager::Step(list.type);
  // For BPS this is 3 + 59 x 1 = 62, for fire power 100 + 61 x 10 = 710.
  EXPECT_EQ(upgrades().GetUpgradeValue(list.type), UpgradeManager::StartValue(list.type) + last * step);
}

// Up to 1000 each step adds ceil(1.075^e). The listed prices fit e equal to the purchase count for
// three kinds, but three ahead of it for BPS, whose start value is 3. So from the 5th to the 10th
// purchase the others go from 11 to 22 (2+2+2+2+3), and BPS from 11 to 25 (2+3+3+3+3).
INSTANTIATE_TEST_SUITE_P(
    Upgrades, PriceListTest,
    ::testing::Values(
        PriceList{UpgradeType::BPS,
                  {{1, 3},
                   {2, 5},
                   {3, 7},
                   {4, 9},
                   {5, 11},
                   {10, 25},
                   {20, 68},
                   {50, 669},
                   {55, 960},
                   {56, 1032},
                   {57, 1200},
                   {58, 1400},
                   {59, 1600}}},
        PriceList{UpgradeType::FirePower,
                  {{1, 3},
                   {2, 5},
                   {3, 7},
                   {4, 9},
                   {5, 11},
                   {10, 22},
                   {20, 58},
                   {50, 545},
                   {58, 966},
                   {59, 1038},
                   {60, 1200},
                   {61, 1400}}},
        PriceList{UpgradeType::Coins, {{5, 11}, {10, 22}, {20, 58}, {50, 545}, {59, 1038}, {60, 1200}}},
        PriceList{UpgradeType::Offline, {{5, 11}, {10, 22}, {20, 58}, {50, 545}, {59, 1038}, {60, 1200}}}),
    [](const auto& info) { return std::string(UpgradeTypeName(info.param.type)); });

TEST(UpgradePriceTest, AboveOneThousandThePriceRoundsToHundredsWithHalvesToEven) {
  struct Case {
    int paid, exponent, next;
  };
  // Above 1000 the paid price is rounded to hundreds and 200 is added, whatever the exponent. 1050
  // is a half and goes to the even 1000, giving 1200; 1150 goes to 1200, giving 1400.
  const Case cases[] = {
      {1000, 10, 1003},  // 1000 itself still takes the power step: ceil(1.075^10) = 3
      {1001, 10, 1200}, {1050, 99, 1200}, {1150, 99, 1400}, {1249, 0, 1400}, {1400, 0, 1600},
  };
  for (const Case& c : cases) EXPECT_EQ(UpgradeManager::NextCost(c.paid, c.exponent), c.next) << c.paid;
}

// Prices stay ints: a huge exponent or a price at the end of the list gives the last price.
TEST(UpgradePriceTest, ThePriceListEndsAtItsLastPrice) {
  // A paid price of 1000 still takes the power step, and 1.075 to the ten millionth is beyond even
  // a double, so the limit must apply before the conversion to int.
  EXPECT_EQ(UpgradeManager::NextCost(1000, 10'000'000), PrefKeys::kMaxUpgradePrice);
  // Starting 100 below the limit, the step of 200 would overshoot it even after rounding down.
  EXPECT_EQ(UpgradeManager::NextCost(PrefKeys::kMaxUpgradePrice - 100, 0), PrefKeys::kMaxUpgradePrice);
  EXPECT_EQ(UpgradeManager::NextCost(PrefKeys::kMaxUpgradePrice, 0), PrefKeys::kMaxUpgradePrice);
}

// Damaged or hand-edited values are read within the range purchases can reach.
TEST_F(UpgradeManagerTest, StoredValuesOutsideTheReachableRangeAreReadAtItsEnds) {
  // One value and one price lie above the range and one of each below, so both ends of both ranges
  // are met.
  t.prefs().SetInt("CoinsUpgrade", 1'000'000'000);
  t.prefs().SetInt("BulletsPerSecUpgrade", -5);
  t.prefs().SetInt("FireRateUpgradeCost", std::numeric_limits<int>::max());
  t.prefs().SetInt("OfflineUpgradeCost", std::numeric_limits<int>::min());
  Load();
  EXPECT_EQ(upgrades().currentCoins, UpgradeManager::LastValue(UpgradeType::Coins));
  // Spells out the last value from start 100 and step 10, so the check does not rest on LastValue
  // alone.
  EXPECT_EQ(upgrades().currentCoins, 100 + 10 * PrefKeys::kUpgradeSteps);
  EXPECT_EQ(upgrades().currentBPS, 3);
  EXPECT_EQ(upgrades().firePowerCost, PrefKeys::kMaxUpgradePrice);
  EXPECT_EQ(upgrades().offlineCost, 1);
}

TEST_F(UpgradeManagerTest, TheLastStepCannotBeBoughtWithCoinsNorDiamonds) {
  t.prefs().SetInt("BulletsPerSecUpgrade", UpgradeManager::LastValue(UpgradeType::BPS));
  Load();
  // No price is stored, so the step would cost 1; with coins and diamonds at hand, only the value
  // limit can refuse it.
  SetCoins(1000);
  game().totalDiamonds = 3;
  EXPECT_FALSE(upgrades().CanBuyUpgrade(UpgradeType::BPS));
  upgrades().Upgrade(UpgradeType::BPS, false);
  upgrades().Upgrade(UpgradeType::BPS, true);
  EXPECT_EQ(upgrades().currentBPS, UpgradeManager::LastValue(UpgradeType::BPS));
  EXPECT_EQ(game().totalCoins, 1000);
  EXPECT_EQ(game().totalDiamonds, 3);
  EXPECT_TRUE(upgrades().CanBuyUpgrade(UpgradeType::FirePower)) << "the others go on";
}

TEST_F(UpgradeManagerTest, ADiamondBuysAStepAtTheSamePriceAndLeavesTheExponent) {
  Load();
  game().totalDiamonds = 2;
  SetCoins(100);
  std::vector<UpgradeType> bought;
  // The handler writes to bought by reference, so bought is declared first and outlives sub.
  auto sub = UpgradeManager::BoughtUpgrade.Subscribe([&](UpgradeType type) { bought.push_back(type); });

  upgrades().Upgrade(UpgradeType::BPS, true);
  EXPECT_EQ(upgrades().currentBPS, 4);
  EXPECT_EQ(t.prefs().GetInt("BulletsPerSecUpgrade", 0), 4);
  EXPECT_EQ(game().totalDiamonds, 1);
  // The default of -1 tells a missing key from a stored amount.
  EXPECT_EQ(t.prefs().GetInt("totalDiamonds", -1), 1);
  EXPECT_EQ(game().totalCoins, 100);
  EXPECT_EQ(upgrades().BPSCost, 1);
  EXPECT_EQ(t.prefs().GetInt("diamondsSpentBPS", 0), 1);

  // The next coin step is priced as the first one of a fresh game.
  upgrades().Upgrade(UpgradeType::BPS, false);
  EXPECT_EQ(upgrades().BPSCost, 3);
  // The coin step still costs 1, as the diamond left the price alone: 100 - 1 = 99.
  EXPECT_EQ(game().totalCoins, 99);
  EXPECT_EQ(bought, (std::vector<UpgradeType>{UpgradeType::BPS, UpgradeType::BPS}));
}

TEST_F(UpgradeManagerTest, APurchaseThatIsNotCoveredChangesNothing) {
  // Makes the later 49 coins exactly one short.
  t.prefs().SetInt("CoinsUpgradeCost", 50);
  Load();
  std::vector<UpgradeType> bought;
  auto sub = UpgradeManager::BoughtUpgrade.Subscribe([&](UpgradeType type) { bought.push_back(type); });

  SetCoins(500);
  // Each refused attempt uses another kind, so the values below show which one went through if any
  // did.
  upgrades().Upgrade(UpgradeType::Offline, true);  // no diamond, though the coins would do
  SetCoins(0);
  EXPECT_FALSE(upgrades().CanBuyUpgradeWithCoins()) << "0 coins buy nothing, whatever the price";
  upgrades().Upgrade(UpgradeType::FirePower, false);
  SetCoins(49);
  upgrades().Upgrade(UpgradeType::Coins, false);

  EXPECT_TRUE(bought.empty());
  EXPECT_EQ(upgrades().currentOffline, 100);
  EXPECT_EQ(upgrades().currentFirePower, 100);
  EXPECT_EQ(upgrades().currentCoins, 100);
  // A refusal must not even write the unchanged value, and loading does not store it either.
  EXPECT_FALSE(t.prefs().HasKey("OfflineUpgrade"));
  EXPECT_FALSE(t.prefs().HasKey("diamondsSpentOffline"));
  EXPECT_EQ(game().totalCoins, 49);
}

TEST_F(UpgradeManagerTest, CoinsEqualToThePriceBuyAndLeaveNothing) {
  t.prefs().SetInt("FireRateUpgradeCost", 37);
  Load();
  SetCoins(37);
  EXPECT_TRUE(upgrades().CanBuyUpgrade(UpgradeType::FirePower));
  upgrades().Upgrade(UpgradeType::FirePower, false);
  EXPECT_EQ(game().totalCoins, 0);
  EXPECT_EQ(t.prefs().GetInt("totalCoins", -1), 0);
  EXPECT_EQ(upgrades().currentFirePower, 110);
  EXPECT_GT(upgrades().firePowerCost, 37);
}

TEST_F(UpgradeManagerTest, ANegativeDiamondCounterCountsAsNone) {
  t.prefs().SetInt("diamondsSpentBPS", -4);
  Load();
  SetCoins(10);
  upgrades().Upgrade(UpgradeType::BPS, false);
  // The first coin step goes from 1 to 3, just as with no counter stored.
  EXPECT_EQ(upgrades().BPSCost, 3);
}

// The tank's fire rate and bullet damage follow the purchases at once.
TEST_F(UpgradeManagerTest, TheTankRereadsItsFireRateAndPower) {
  // The text is spliced into the objects array after the last entry, so it has to begin with a
  // comma.
  Load(R"(, {"name": "Tank", "components": [{"type": "Player"}]})");
  ASSERT_NE(Player::Instance, nullptr);
  game().totalDiamonds = 2;
  upgrades().Upgrade(UpgradeType::BPS, true);
  upgrades().Upgrade(UpgradeType::FirePower, true);
  EXPECT_EQ(Player::Instance->fireRate, 4);
  // The power value 110 is taken as a percentage, giving 1.1. No frame runs after the purchases,
  // so the tank must have reacted to them directly.
  EXPECT_FLOAT_EQ(Player::Instance->bulletDamage, 1.1f);
}

}  // namespace
}  // namespace zamborra::testing
