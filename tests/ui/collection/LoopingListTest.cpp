/*
 * Checks the endless carousels of tank parts: how their five cells are numbered and wrap, when a
 * step changes the tank, and what a locked part shows and costs. A test puts saved values into the
 * prefs before Load, opens the screen, moves a carousel and lets frames pass before it looks. The
 * part at rest in the centre links these checks, since it is the one equipped, offered for sale
 * and bought.
 */
#include <gtest/gtest.h>

#include <engine/input/Pointer.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/SkeletonGraphic.h>

#include "CustomizationScreen.h"
#include "ui/collection/TankSkinUIContainer.h"

namespace zamborra::testing {
namespace {

using Numbers = std::vector<int>;

class LoopingListTest : public ::testing::Test, public CustomizationScreen {
 protected:
  // A left step raises the centre number by one, wrapping after the last part: 8 becomes 1. The
  // half second lets the cells come to rest, without which the next step would be dropped.
  void Step(bool left) {
    left ? bodies().MoveLeft() : bodies().MoveRight();
    t.Seconds(0.5);
  }
};

TEST_F(LoopingListTest, TheCellsNumberAroundTheCentreAndWrap) {
  t.prefs().SetInt("tank_body_8", 1);
  t.prefs().SetInt("currTankTop", 8);
  Load();
  Open();
  EXPECT_EQ(bodies().Numbers(), (Numbers{6, 7, 8, 1, 2}));
  EXPECT_EQ(wheels().Numbers(), (Numbers{7, 8, 1, 2, 3}));
  Step(true);
  EXPECT_EQ(bodies().Numbers(), (Numbers{7, 8, 1, 2, 3})) << "only the wrapped cell is renumbered";
  EXPECT_EQ(custom().currTankTop, 1) << "an unlocked part at rest in the centre goes on the tank";
  EXPECT_EQ(t.prefs().GetInt("currTankTop"), 1);
  Step(false);
  Step(false);
  EXPECT_EQ(bodies().Numbers(), (Numbers{5, 6, 7, 8, 1}));
}

// Five cells over three parts must repeat: with 1 in the centre, two places to the left is 1 - 2 =
// -1, which wraps to 2.
TEST_F(LoopingListTest, WithThreePartsOnePartShowsInSeveralCells) {
  Load({"CITY"}, 3);
  Open();
  EXPECT_EQ(bodies().Numbers(), (Numbers{2, 3, 1, 2, 3}));
  Step(true);
  EXPECT_EQ(bodies().Numbers(), (Numbers{3, 1, 2, 3, 1}));
}

TEST_F(LoopingListTest, AStepDuringAStepIsDroppedAndTheCellsRestOnTheirPlaces) {
  Load();
  Open();
  bodies().MoveLeft();
  t.Frames(3);
  bodies().MoveLeft();
  bodies().MoveRight();
  t.Seconds(1.0);
  EXPECT_FALSE(bodies().moving);
  EXPECT_EQ(bodies().Numbers(), (Numbers{8, 1, 2, 3, 4}));
  // Index 2 is the centre, so the cells rest at -2 to 2 spacings, and objects stays in
  // left-to-right order even after a cell has wrapped.
  for (int i = 0; i < LoopingList::kCells; ++i)
    EXPECT_FLOAT_EQ(bodies().objects[i]->anchoredPosition().x, (i - 2) * bodies().spacing) << i;
}

TEST_F(LoopingListTest, OnlyAnUnlockedPartAtTheCentreChangesTheTank) {
  t.prefs().SetInt("tank_body_3", 1);
  Load();
  Open();
  Step(true);
  EXPECT_TRUE(bodies().Centre()->isLocked);
  EXPECT_EQ(custom().currTankTop, 1) << "a locked part leaves the tank as it is";
  EXPECT_EQ(t.prefs().GetInt("currTankTop"), 1);
  Step(true);
  EXPECT_EQ(custom().currTankTop, 3);
  EXPECT_EQ(t.prefs().GetInt("currTankTop"), 3);
}

TEST_F(LoopingListTest, ALockedCentreOffersItsBuyControlsAndTheSidesShowALock) {
  Load();
  // One coin short of the price, so the coin control and the diamond control must look different.
  game().totalCoins = 4999;
  Open();
  Step(true);
  t.Seconds(0.5);
  TankSkinUIContainer& centre = *bodies().Centre();
  ASSERT_TRUE(centre.isLocked);
  EXPECT_FLOAT_EQ(centre.buttons->alpha, 1.0f);
  EXPECT_TRUE(centre.buttons->interactable());
  EXPECT_EQ(centre.priceText[0]->text(), "5K");
  EXPECT_FALSE(centre.buyWithCoinsActive->activeSelf()) << "4999 coins: the coin control looks unusable";
  EXPECT_TRUE(centre.buyWithCoinsInactive->activeSelf());
  EXPECT_TRUE(centre.buyWithDiamondsActive->activeSelf());
  EXPECT_FALSE(centre.graphic->object().activeSelf()) << "a silhouette instead of the part";
  // Index 3 is the cell just right of the centre.
  TankSkinUIContainer& side = *bodies().objects[3]->object().GetComponent<TankSkinUIContainer>();
  EXPECT_FALSE(side.buttons->interactable());
  EXPECT_FLOAT_EQ(side.buttons->alpha, 0.0f);
  EXPECT_FLOAT_EQ(side.lockImage->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(centre.lockImage->alpha(), 0.0f);
}

TEST_F(LoopingListTest, BuyingTakesFiveThousandCoinsOrOneDiamond) {
  Load();
  Open();
  Step(true);
  TankSkinUIContainer& centre = *bodies().Centre();
  ASSERT_EQ(centre.currId, 2);
  // Both refusals are tried first, so the purchase below starts from an untouched balance and a
  // part still locked.
  game().totalCoins = 4999;
  centre.UnlockWithCoins();
  centre.UnlockWithDiamonds();
  EXPECT_EQ(game().totalCoins, 4999);
  EXPECT_TRUE(centre.isLocked) << "no coins enough and no diamond: nothing bought";
  EXPECT_EQ(t.prefs().GetInt("tank_body_2"), 0);

  game().totalCoins = 5000;
  centre.UnlockWithCoins();
  EXPECT_EQ(game().totalCoins, 0);
  EXPECT_FALSE(centre.isLocked);
  EXPECT_EQ(t.prefs().GetInt("tank_body_2"), 1);
  EXPECT_EQ(custom().currTankTop, 2);
  // Eight bodies and eight wheels make 16; two count as unlocked before this purchase, which adds
  // the third.
  EXPECT_EQ(screen().PartsUnlockedLabel()->text(), "3/16");

  wheels().MoveLeft();
  t.Seconds(0.5);
  game().totalDiamonds = 1;
  wheels().Centre()->UnlockWithDiamonds();
  EXPECT_EQ(game().totalDiamonds, 0);
  EXPECT_EQ(custom().currTankBottom, 2);
}

TEST_F(LoopingListTest, ASidewaysSwipeOverTheCarouselStepsIt) {
  Load();
  Open();
  auto& finger = engine::Pointer::Of(t.engine());
  // The injected positions are in canvas units, so the carousel's middle is converted from local
  // to screen to canvas.
  const engine::Vector2 at = finger.ScreenToCanvas(bodies().content->LocalToScreen({0.0f, 0.0f}));
  finger.InjectDown(at);
  t.Frames(1);
  // Five moves of 30 units, a frame apart, add up to 150 to the left and must give a single step,
  // from 1 to 2 in the centre.
  for (int i = 1; i <= 5; ++i) {
    finger.InjectMove({at.x - 30.0f * i, at.y});
    t.Frames(1);
  }
  finger.InjectUp({at.x - 150.0f, at.y});
  t.Seconds(0.5);
  EXPECT_EQ(bodies().Numbers(), (Numbers{8, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace zamborra::testing
