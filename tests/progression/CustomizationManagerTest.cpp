/*
 * Checks which tank parts and skylines are in use, how they are unlocked, drawn and shuffled, and
 * that the choices reach the preferences. Most tests build a small scene from JSON, run one frame
 * so that the manager has read the store, then compare its fields with the stored keys. Choices
 * that are to be found at start must therefore be stored before the scene is loaded, while unlock
 * keys may also be written later. Random outcomes are checked over many seeds or many draws. The
 * last test loads the real game scene and follows the choices to the skeletons and images.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <engine/core/SceneObject.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/ui/Image.h>

#include "field/Player.h"
#include "field/Skyline.h"
#include "game/GameManager.h"
#include "progression/CustomizationManager.h"
#include "support/GameTestScene.h"
#include "ui/MainMenuView.h"
#include "ui/UIManager.h"

namespace zamborra::testing {
namespace {

// The catalogue with skylines named in list order; index 0 is the default.
class CatalogueTest : public ::testing::Test {
 protected:
  // Skyline `i` becomes the object S`i` under Skylines, and the manager gets the path
  // "Skylines/S`i`" at the same position, so list order is index order. {"CITY", "A"} gives S0 and
  // S1 with indices 0 and 1. Names go into the JSON text unescaped and must not contain quotes or
  // backslashes.
  void Load(const std::vector<std::string>& names, int maxTankSkins = 8) {
    std::string objects, paths;
    for (std::size_t i = 0; i < names.size(); ++i) {
      objects += std::string(i ? ", " : "") + R"({"name": "S)" + std::to_string(i) +
                 R"(", "components": [{"type": "Skyline", "displayName": ")" + names[i] + R"("}]})";
      paths += std::string(i ? ", " : "") + "\"Skylines/S" + std::to_string(i) + "\"";
    }
    t.LoadJson(R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "Skylines", "children": [)" +
               objects + R"(]},
      {"name": "Custom", "components": [{"type": "CustomizationManager", "maxTankSkins": )" +
               std::to_string(maxTankSkins) + R"(, "skylines": [)" + paths + "]}]}]}");
    t.Frames(1);
  }
  CustomizationManager& custom() { return *CustomizationManager::Instance; }
  Skyline& sky(int i) { return *custom().skylines[i]; }
  // Writes the unlock key straight to the store, past the manager: nothing is selected or shown by
  // it. The shuffle tests use this after loading, which works because the manager looks at the
  // keys when it shuffles.
  void Unlock(const std::string& name) { t.prefs().SetInt("skyline_" + name, 1); }
  GameTestScene t;
};

TEST_F(CatalogueTest, AFreshGameUsesTheFirstPartsAndTheDefaultSkyline) {
  Load({"CITY", "A", "B"});
  EXPECT_EQ(custom().currTankTop, 1);
  EXPECT_EQ(custom().currTankBottom, 1);
  EXPECT_EQ(custom().currSkyline, 0);
  // Part 1 of the bodies and part 1 of the wheels count as unlocked without a stored key; the
  // total is 8 parts on each of the two sides.
  EXPECT_EQ(custom().GetTotalTankPartsUnlocked(), 2);
  EXPECT_EQ(custom().GetTotalTankParts(), 16);
  // The default of -1 tells a value that was really stored from an absent key.
  EXPECT_EQ(t.prefs().GetInt("currTankTop", -1), 1);
  EXPECT_EQ(t.prefs().GetInt("currSkyline", -1), 0);
  EXPECT_FALSE(sky(0).isLocked);
  EXPECT_TRUE(sky(1).isLocked);
  EXPECT_TRUE(sky(0).object().activeSelf());
  EXPECT_FALSE(sky(1).object().activeSelf()) << "only the skyline in use is shown";
  EXPECT_EQ(sky(2).index, 2);
}

// Stored choices out of range, from a damaged store or a catalogue that shrank.
struct StoredChoice {
  // Names the case in the test output; as part of a test name it may hold only letters and digits.
  const char* name;
  int top, bottom, skyline;
  int wantTop, wantBottom, wantSkyline;
};

class StoredChoiceTest : public CatalogueTest, public ::testing::WithParamInterface<StoredChoice> {};

TEST_P(StoredChoiceTest, IsBroughtIntoRangeAndStoredThatWay) {
  const StoredChoice& c = GetParam();
  // The choices must be in the store before Load, since the manager reads them as it starts.
  t.prefs().SetInt("currTankTop", c.top);
  t.prefs().SetInt("currTankBottom", c.bottom);
  t.prefs().SetInt("currSkyline", c.skyline);
  Load({"CITY", "A", "B"});
  EXPECT_EQ(custom().currTankTop, c.wantTop);
  EXPECT_EQ(custom().currTankBottom, c.wantBottom);
  EXPECT_EQ(custom().currSkyline, c.wantSkyline);
  EXPECT_EQ(t.prefs().GetInt("currTankTop"), c.wantTop);
  EXPECT_EQ(t.prefs().GetInt("currTankBottom"), c.wantBottom);
  EXPECT_EQ(t.prefs().GetInt("currSkyline"), c.wantSkyline);
  EXPECT_TRUE(sky(c.wantSkyline).object().activeSelf());
}

// Parts are held to 1..8, so 12 and 9 both become 8, while 0 and -4 become 1. A skyline index
// outside the list goes back to the default instead of the nearest entry: with three skylines, 3
// gives 0 and not 2. The first row also shows that a stored choice is kept although no unlock key
// exists for it.
INSTANTIATE_TEST_SUITE_P(Catalogue, StoredChoiceTest,
                         ::testing::Values(StoredChoice{"InRange", 5, 3, 2, 5, 3, 2},
                                           StoredChoice{"AboveTheCatalogue", 12, 9, 3, 8, 8, 0},
                                           StoredChoice{"BelowTheFirst", 0, -4, -1, 1, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueTest, UnlockingAPartStoresItSelectsItAndCountsIt) {
  Load({"CITY"});
  EXPECT_TRUE(custom().CheckIfTankPartIsLocked(3, true));
  EXPECT_FALSE(custom().CheckIfTankPartIsLocked(1, false));
  custom().UnlockTankPart(3, true);
  custom().UnlockTankPart(5, false);
  // Unlocked after 5, so 2 is the wheel part left in use: the latest unlock wins, not the highest
  // number.
  custom().UnlockTankPart(2, false);
  EXPECT_EQ(t.prefs().GetInt("tank_body_3"), 1);
  EXPECT_FALSE(custom().CheckIfTankPartIsLocked(3, true));
  EXPECT_TRUE(custom().CheckIfTankPartIsLocked(3, false)) << "each side has its own keys";
  EXPECT_EQ(custom().currTankTop, 3);
  EXPECT_EQ(custom().currTankBottom, 2);
  // The two first parts plus the three unlocked here.
  EXPECT_EQ(custom().GetTotalTankPartsUnlocked(), 5);
  EXPECT_EQ(custom().GetAvailableParts(false), (std::vector<int>{1, 2, 5}));

  // A part number of -1 must leave the choice, and on unlocking also the count, as they were.
  custom().SetTank(-1, true);
  custom().UnlockTankPart(-1, false);
  EXPECT_EQ(custom().currTankTop, 3);
  EXPECT_EQ(custom().currTankBottom, 2);
  EXPECT_EQ(custom().GetTotalTankPartsUnlocked(), 5);
}

TEST_F(CatalogueTest, ThePriceIsFiveThousandCoins) {
  Load({"CITY"});
  // One coin short of the price, then exactly the price: the comparison includes equality.
  GameManager::Instance->totalCoins = 4999;
  EXPECT_FALSE(custom().CanBuyTankPartWithCoins());
  EXPECT_FALSE(custom().CanBuySkylineWithCoins());
  GameManager::Instance->totalCoins = 5000;
  EXPECT_TRUE(custom().CanBuyTankPartWithCoins());
  EXPECT_TRUE(custom().CanBuySkylineWithCoins());
  EXPECT_EQ(custom().GetCurrentPriceForTankPart(), 5000);
  EXPECT_EQ(custom().GetCurrentPriceForSkyline(), 5000);
}

TEST_F(CatalogueTest, PurchasesWinTheLockedSkylinesInListOrderAndNeverAPlaceholder) {
  // Over many draws: with two candidates the first is always won.
  for (int seed = 1; seed <= 20; ++seed) {
    // A scene of its own for each seed, so every pass starts with nothing unlocked and a different
    // random sequence. The fixture's own scene is not loaded in this test.
    GameTestScene scene(seed);
    scene.LoadJson(R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "S0", "components": [{"type": "Skyline", "displayName": "CITY"}]},
      {"name": "S1", "components": [{"type": "Skyline", "displayName": "A"}]},
      {"name": "S2", "components": [{"type": "Skyline", "displayName": "COMING SOON"}]},
      {"name": "S3", "components": [{"type": "Skyline", "displayName": "B"}]},
      {"name": "Custom", "components": [{"type": "CustomizationManager", "skylines": ["S0", "S1", "S2", "S3"]}]}]})");
    scene.Frames(1);
    CustomizationManager& c = *CustomizationManager::Instance;
    Skyline* first = c.UnlockSkyline();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->displayName, "A") << "seed " << seed;
    EXPECT_EQ(c.currSkyline, 1) << "the skyline won is put in use";
    EXPECT_EQ(scene.prefs().GetInt("skyline_A"), 1);
    // With A won, B is the only candidate left and is drawn. Its index is 3, not 2, because the
    // placeholder keeps its place in the list.
    Skyline* second = c.UnlockSkyline();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->displayName, "B");
    EXPECT_EQ(second->index, 3);
    EXPECT_EQ(scene.prefs().GetInt("currSkyline"), 3);
    EXPECT_TRUE(second->object().activeSelf());
    EXPECT_FALSE(first->object().activeSelf());
    EXPECT_FALSE(c.HasSkylineToUnlock());
    EXPECT_EQ(c.UnlockSkyline(), nullptr) << "the placeholder is never won";
    EXPECT_EQ(scene.prefs().GetInt("skyline_COMING SOON"), 0);
  }
}

// While more than one candidate is left, the last in the list is not drawn. From A, B and C the
// first win is A or B, about 30 times each over 60 seeds, so a floor of 15 leaves wide room for
// chance.
TEST_F(CatalogueTest, WithThreeCandidatesTheLastIsNotWonFirst) {
  std::map<std::string, int> won;
  for (int seed = 1; seed <= 60; ++seed) {
    GameTestScene scene(seed);
    scene.LoadJson(R"({"objects": [
      {"name": "S0", "components": [{"type": "Skyline", "displayName": "CITY"}]},
      {"name": "S1", "components": [{"type": "Skyline", "displayName": "A"}]},
      {"name": "S2", "components": [{"type": "Skyline", "displayName": "B"}]},
      {"name": "S3", "components": [{"type": "Skyline", "displayName": "C"}]},
      {"name": "Custom", "components": [{"type": "CustomizationManager", "skylines": ["S0", "S1", "S2", "S3"]}]}]})");
    scene.Frames(1);
    ++won[CustomizationManager::Instance->UnlockSkyline()->displayName];
  }
  EXPECT_EQ(won["C"], 0);
  EXPECT_GT(won["A"], 15);
  EXPECT_GT(won["B"], 15);
}

// Draws `n` shuffles from the same starting choice and counts the outcomes.
template <typename Reset, typename Read>
std::map<int, int> Draw(int n, CustomizationManager& c, Reset reset, Read read, bool tank) {
  std::map<int, int> seen;
  for (int i = 0; i < n; ++i) {
    // Back to the same choice before each draw, because a shuffle leaves out certain choices
    // depending on the one in use. Without it the counts would describe a chain of shuffles and
    // not a single one.
    reset();
    tank ? c.ShuffleTank() : c.ShuffleSkyline();
    ++seen[read()];
  }
  return seen;
}

TEST_F(CatalogueTest, ShufflingTheTankPicksAnotherUnlockedPartEvenly) {
  Load({"CITY"});
  // Only part 1 on the wheels: that side never changes.
  t.prefs().SetInt("tank_body_3", 1);
  t.prefs().SetInt("tank_body_5", 1);
  // With body 3 in use and 1, 3 and 5 unlocked, the candidates are 1 and 5, each expected 1000
  // times. The standard deviation of such a count is about 22, so a margin of 120 is more than
  // five of them.
  const auto bodies = Draw(
      2000, custom(), [&] { custom().currTankTop = 3; }, [&] { return custom().currTankTop; }, true);
  EXPECT_EQ(bodies.size(), 2u);
  EXPECT_NEAR(bodies.at(1), 1000, 120);
  EXPECT_NEAR(bodies.at(5), 1000, 120);
  EXPECT_EQ(custom().currTankBottom, 1);

  // Part 1 in use stays a candidate: bodies 1 and 3 give either.
  t.prefs().SetInt("tank_body_5", 0);
  // Part 5 is locked again by its key, which leaves 1 and 3 as the candidates.
  const auto fromOne = Draw(
      2000, custom(), [&] { custom().currTankTop = 1; }, [&] { return custom().currTankTop; }, true);
  EXPECT_NEAR(fromOne.at(1), 1000, 120);
  EXPECT_NEAR(fromOne.at(3), 1000, 120);
  EXPECT_EQ(t.prefs().GetInt("currTankTop"), custom().currTankTop);
}

TEST_F(CatalogueTest, ShufflingTheSkylineKeepsOrLeavesTheDefaultEvenly) {
  Load({"CITY", "A", "B", "C"});
  // The default is the sole candidate here, so 50 shuffles must give 50 times index 0 and no other
  // key in the map.
  const auto none = Draw(
      50, custom(), [&] { custom().currSkyline = 0; }, [&] { return custom().currSkyline; }, false);
  EXPECT_EQ(none, (std::map<int, int>{{0, 50}})) << "nothing unlocked: nothing to shuffle";

  Unlock("B");
  // B has index 2, so the only outcomes are 0 and 2. The locked skylines 1 and 3 must not turn up.
  const auto seen = Draw(
      2000, custom(), [&] { custom().SetSkyline(0); }, [&] { return custom().currSkyline; }, false);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen.at(0), 1000, 120);
  EXPECT_NEAR(seen.at(2), 1000, 120);
}

// With one part or skyline beyond the default, shuffle after shuffle keeps moving between the two:
// the one in use leaves the default as the only way on, and the default offers both.
TEST_F(CatalogueTest, WithOneExtraUnlockedShufflesKeepComingBackToTheDefault) {
  Load({"CITY", "A", "B"});
  t.prefs().SetInt("tank_wheels_6", 1);
  Unlock("B");
  std::map<int, int> wheels, skylines;
  int changes = 0;
  for (int i = 0; i < 200; ++i) {
    // Taken before the shuffle, since the step from 6 back to 1 is certain while the step from 1
    // is an even draw. In the long run that puts part 6 in use a third of the time, about 67 of
    // 200, and changes the wheels about 133 times. The limits of 40 and 100 stay well below these.
    const int before = custom().currTankBottom;
    custom().ShuffleTank();
    ++wheels[custom().currTankBottom];
    // Counts the skyline left by the previous pass, as this pass shuffles it only further down.
    ++skylines[custom().currSkyline];
    if (before == 6) {
      EXPECT_EQ(custom().currTankBottom, 1) << "shuffle " << i;
    }
    changes += custom().currTankBottom != before;
    custom().ShuffleSkyline();
  }
  EXPECT_EQ(wheels.size(), 2u);
  EXPECT_GT(wheels[6], 40);
  EXPECT_GT(changes, 100) << "about two shuffles in three change the wheels";
  EXPECT_EQ(skylines.size(), 2u);
  EXPECT_GT(skylines[2], 40);
  EXPECT_EQ(t.prefs().GetInt("currTankBottom"), custom().currTankBottom);
  EXPECT_EQ(t.prefs().GetInt("currSkyline"), custom().currSkyline);
  EXPECT_EQ(custom().currTankTop, 1) << "a side with only part 1 never changes";
}

// The real game scene: the parts go on the tank's two skeletons, the skyline's floor and badge on the
// main menu.
TEST(CustomizationInGameSceneTest, TheChoicesDressTheTankAndThePlayField) {
  GameTestScene t;
  engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);
  // Stored before the scene is loaded, so the tank must come up already wearing body 4.
  t.prefs().SetInt("currTankTop", 4);
  t.LoadGameScene();
  t.Frames(2);
  CustomizationManager& c = *CustomizationManager::Instance;
  Player& tank = *Player::Instance;
  EXPECT_EQ(tank.partAnimations[0]->Skin(), "tank_body_4");
  EXPECT_EQ(tank.partAnimations[1]->Skin(), "tank_wheels_1");
  // Unlocking also selects the part, and the skeleton must change at once, with no frame in
  // between.
  c.UnlockTankPart(7, false);
  EXPECT_EQ(tank.partAnimations[1]->Skin(), "tank_wheels_7");

  ASSERT_GE(c.skylines.size(), 7u) << "the default, five to buy and a placeholder";
  EXPECT_EQ(c.skylines.back()->displayName, "COMING SOON");
  for (int i = 1; i < static_cast<int>(c.skylines.size()); ++i) {
    SCOPED_TRACE(i);
    // Goes through locked skylines and the placeholder too: setting one directly does not ask
    // whether it is unlocked.
    c.SetSkyline(i);
    const Skyline& s = *c.skylines[i];
    EXPECT_EQ(t.scene().Find("Canvas/Floor/FloorImage")->GetComponent<engine::Image>()->sprite, s.floor);
    EXPECT_EQ(t.scene().Find("Canvas/MainMenu/Logo2/SubLogo")->GetComponent<engine::Image>()->sprite,
              s.replacementLogo);
    EXPECT_EQ(UIManager::Instance->MainMenu().CurrentSkyline(), &s.object());
    EXPECT_EQ(c.CurrentSkyline(), &s);
    // Exactly one skyline object may be active after each change, so the previous one must have
    // been switched off.
    for (const Skyline* other : c.skylines) EXPECT_EQ(other->object().activeSelf(), other == &s);
  }
}

}  // namespace
}  // namespace zamborra::testing
