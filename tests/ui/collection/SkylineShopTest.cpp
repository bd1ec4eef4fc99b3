#include <gtest/gtest.h>

#include <engine/input/Pointer.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/ScrollView.h>

#include "CustomizationScreen.h"
#include "field/Skyline.h"

namespace zamborra::testing {
namespace {

using Names = std::vector<std::string>;

class SkylineShopTest : public ::testing::Test, public CustomizationScreen {
 protected:
  SkylineShopItem& PageAt(int i) { return *screen().SkylinePages()[i]; }
  float X() { return list().content->anchoredPosition().x; }
  // The list let go at `page` (a fraction between two pages) without speed.
  void LetGoAt(float page) {
    list().OnBeginDrag({});
    list().content->SetAnchoredX(-page * list().pageWidth);
    list().OnEndDrag({});
    list().myScrollRect->StopMovement();
  }
  void Rest(int page) {
    screen().SkylineList()->MoveToPage(page);
    t.Seconds(0.5);
  }
};

TEST_F(SkylineShopTest, PagesShowTheDefaultThenTheUnlockedNewestFirstThenTheLocked) {
  // Of the unlocked skylines the later in the catalogue comes first, so D stands before B. The
  // locked C and the placeholder follow in catalogue order.
  for (const char* name : {"B", "D"}) t.prefs().SetInt(std::string("skyline_") + name, 1);
  Load({"A", "B", "C", "D", "COMING SOON"});
  EXPECT_EQ(Pages(), (Names{"A", "D", "B", "C", "COMING SOON"}));
  EXPECT_EQ(PageAt(0).object().name(), "ShopItem_A");
  EXPECT_EQ(PageAt(1).object().name(), "ShopItem_D");
  EXPECT_EQ(PageAt(3).object().name(), "ShopItem") << "a locked page keeps the template's name";
  EXPECT_EQ(PageAt(4).object().name(), "ShopItem");
  EXPECT_TRUE(PageAt(4).isLocked);
  // These indices are catalogue positions: 2 is C, although its page is number 3.
  EXPECT_TRUE(custom().skylines[2]->isLocked);
  EXPECT_FALSE(custom().skylines[3]->isLocked);
}

TEST_F(SkylineShopTest, APlaceholderShowsTheLockedLookWithoutBuyControlsEvenAtTheCentre) {
  Load();
  OpenSkylines();
  Rest(3);
  SkylineShopItem& soon = PageAt(3);
  EXPECT_TRUE(soon.lockedRect->activeInHierarchy());
  EXPECT_FALSE(soon.buyButtonGroup->object().activeInHierarchy());
  EXPECT_EQ(Label(), "COMING SOON");
  // Enough diamonds for a purchase, so only the placeholder rule can be what stops it.
  game().totalDiamonds = 3;
  soon.UnlockWithDiamonds();
  EXPECT_EQ(game().totalDiamonds, 3) << "a placeholder is never bought";
  EXPECT_EQ(custom().currSkyline, 0);
}

TEST_F(SkylineShopTest, ASlowListSnapsToTheNearestPageInAFifthOfASecond) {
  t.prefs().SetInt("skyline_B", 1);
  Load({"CITY", "A", "B", "C", "D", "E"});
  OpenSkylines();
  ASSERT_EQ(Pages(), (Names{"CITY", "B", "A", "C", "D", "E"}));
  // 2.6 is nearest to page 3. The glide is still running at 0.12 s and has ended at 0.27 s.
  LetGoAt(2.6f);
  t.Seconds(0.12);
  EXPECT_FALSE(list().reachedPage) << "still gliding";
  t.Seconds(0.15);
  EXPECT_TRUE(list().reachedPage);
  EXPECT_FLOAT_EQ(X(), -3.0f * list().pageWidth);
  EXPECT_EQ(Label(), "LOCKED") << "page 3 is C, still locked";
  EXPECT_EQ(custom().currSkyline, 0) << "a locked page leaves the play field as it is";

  // 1.4 is nearest to page 1, which shows B. The game's skyline then becomes 2, the place of B in
  // the catalogue and not its page.
  LetGoAt(1.4f);
  t.Seconds(0.5);
  EXPECT_FLOAT_EQ(X(), -1.0f * list().pageWidth);
  EXPECT_EQ(Label(), "B");
  EXPECT_EQ(custom().currSkyline, 2) << "an unlocked page at rest becomes the game's skyline";
  EXPECT_EQ(t.prefs().GetInt("currSkyline"), 2);
}

TEST_F(SkylineShopTest, MovingToAPageStopsAtTheLastAndWaitsForASnapToEnd) {
  Load({"CITY", "A", "B", "C", "D", "E"});
  OpenSkylines();
  // Six pages end at index 5, so a request for 9 is held at 5.
  Rest(9);
  EXPECT_FLOAT_EQ(X(), -5.0f * list().pageWidth);
  list().MoveToPage(1);
  t.Frames(2);
  // Comes two frames into the glide to page 1, and the list still ends at page 1.
  list().MoveToPage(3);
  t.Seconds(0.5);
  EXPECT_FLOAT_EQ(X(), -1.0f * list().pageWidth) << "a request during a glide is dropped";
}

TEST_F(SkylineShopTest, BuyingTurnsThePageIntoTheSkylineWon) {
  Load();  // CITY, A, B locked, COMING SOON
  OpenSkylines();
  Rest(2);
  SkylineShopItem& page = PageAt(2);
  ASSERT_EQ(page.itemName, "B");
  game().totalCoins = 4999;
  // One coin short: the page stays locked and the balance untouched.
  page.UnlockWithCoins();
  EXPECT_TRUE(page.isLocked);
  EXPECT_EQ(game().totalCoins, 4999);

  game().totalCoins = 5000;
  page.UnlockWithCoins();
  EXPECT_EQ(game().totalCoins, 0);
  EXPECT_FALSE(page.isLocked);
  // The page swiped to showed B, but the purchase hands out the first locked skyline of the
  // catalogue. The page takes over its name, id and object name.
  EXPECT_EQ(page.itemName, "A") << "of two locked skylines the first is won";
  EXPECT_EQ(page.id, 1);
  EXPECT_EQ(page.object().name(), "ShopItem_A");
  EXPECT_EQ(custom().currSkyline, 1) << "the skyline won is the game's at once";
  EXPECT_EQ(Label(), "A");
  EXPECT_TRUE(page.unlockedRect->activeSelf());
  EXPECT_FALSE(page.lockedRect->activeSelf());

  // Page 1 is still locked after the first purchase. B is the only ordinary skyline left, so this
  // page now turns into B; the placeholder is not handed out.
  Rest(1);
  game().totalDiamonds = 1;
  PageAt(1).UnlockWithDiamonds();
  EXPECT_EQ(game().totalDiamonds, 0);
  EXPECT_EQ(PageAt(1).itemName, "B");
  EXPECT_EQ(custom().currSkyline, 2);
  EXPECT_EQ(t.prefs().GetInt("skyline_B"), 1);
}

// Buying on B's page wins A: A's locked page now stands for B, so each skyline has one page; every
// locked page shows the same picture, and the next opening rests on the page of A.
TEST_F(SkylineShopTest, ABuyLeavesEachSkylineOnePageAndTheLockedOnesPromiseNone) {
  Load({"CITY", "A", "B", "C", "COMING SOON"});
  OpenSkylines();
  const std::string mystery = PageAt(1).lockedThumbnail;
  ASSERT_FALSE(mystery.empty());
  for (int i : {1, 2, 3}) EXPECT_EQ(PageAt(i).thumbnail->sprite, mystery) << i;
  EXPECT_NE(PageAt(4).thumbnail->sprite, mystery) << "a placeholder keeps its sign";
  EXPECT_NE(PageAt(0).thumbnail->sprite, mystery);

  Rest(2);
  game().totalDiamonds = 1;
  PageAt(2).UnlockWithDiamonds();
  ASSERT_EQ(PageAt(2).itemName, "A") << "of A, B and C the purchase wins A or B; with this seed A";
  EXPECT_EQ(Pages(), (Names{"CITY", "B", "A", "C", "COMING SOON"}));
  EXPECT_TRUE(PageAt(1).isLocked);
  EXPECT_EQ(PageAt(1).id, 2);
  EXPECT_EQ(PageAt(1).thumbnail->sprite, mystery);
  EXPECT_EQ(PageAt(2).thumbnail->sprite, custom().skylines[1]->thumbnail);

  screen().HideCustomizationMenu(true, nullptr);
  OpenSkylines();
  EXPECT_EQ(list().CurrentPage(), 2) << "the page of the skyline in use";
  EXPECT_EQ(Label(), "A");
}

TEST_F(SkylineShopTest, OnlyThePageAtTheCentreOffersUsableBuyControls) {
  Load();
  OpenSkylines();
  Rest(1);
  EXPECT_FLOAT_EQ(PageAt(1).buyButtonGroup->alpha, 1.0f);
  EXPECT_TRUE(PageAt(1).buyButtonGroup->interactable());
  EXPECT_FLOAT_EQ(PageAt(1).transform().localScale.x, 1.0f);
  // A neighbour is scaled down to 0.8 and its controls are both invisible and unusable, so a tap
  // beside the centre cannot buy.
  EXPECT_FLOAT_EQ(PageAt(2).buyButtonGroup->alpha, 0.0f);
  EXPECT_FALSE(PageAt(2).buyButtonGroup->interactable());
  EXPECT_FLOAT_EQ(PageAt(2).transform().localScale.x, 0.8f);
}

// A finger that drags the list one page to the left, also from the gap between two pages, and holds
// still before letting go: the list follows it and rests on the next page.
TEST_F(SkylineShopTest, ASwipeDragsTheListAndItRestsOnTheNearestPage) {
  Load();
  OpenSkylines();
  auto& finger = engine::Pointer::Of(t.engine());
  const engine::Vector2 centre = finger.ScreenToCanvas(list().content->LocalToScreen({0.0f, 0.0f}));
  // Starting 200 units right of the centre leaves room for the drag, which ends 200 units left of
  // it.
  const engine::Vector2 start{centre.x + 200.0f, centre.y};
  finger.InjectDown(start);
  t.Frames(1);
  // Twenty moves of 20 units make 400, spread over 40 frames to keep the drag slow.
  for (int i = 1; i <= 20; ++i) {
    finger.InjectMove({start.x - 20.0f * i, start.y});
    t.Frames(2);
  }
  EXPECT_TRUE(list().dragging);
  EXPECT_FLOAT_EQ(X(), -400.0f) << "the list follows the finger";
  // The finger rests for five frames before it is lifted, so the snap is decided by position and
  // not by speed.
  t.Frames(5);
  finger.InjectUp({start.x - 400.0f, start.y});
  t.Seconds(1.0);
  EXPECT_TRUE(list().reachedPage);
  // 400 units are nearer to page 1 than to page 0, so the list glides on to one full page width.
  EXPECT_FLOAT_EQ(X(), -list().pageWidth);
  EXPECT_EQ(Label(), "LOCKED");
}

// While a swipe moves the list the label names the page passing the centre, not the one left, and the
// frame at the centre goes until a page rests in it.
TEST_F(SkylineShopTest, WhileASwipeMovesTheListTheCentreNamesThePagePassing) {
  Load();
  OpenSkylines();
  const engine::Image& frame = *screen().CentreOutline();
  ASSERT_FLOAT_EQ(frame.color.a, 1.0f);
  auto& finger = engine::Pointer::Of(t.engine());
  const engine::Vector2 centre = finger.ScreenToCanvas(list().content->LocalToScreen({0.0f, 0.0f}));
  finger.InjectDown(centre);
  t.Frames(1);
  for (int i = 1; i <= 12; ++i) {
    finger.InjectMove({centre.x - 20.0f * i, centre.y});
    t.Frames(2);
  }
  EXPECT_TRUE(list().dragging);
  EXPECT_EQ(Label(), "LOCKED") << "page 1 is nearer the centre than page 0";
  EXPECT_LT(frame.color.a, 0.01f) << "no empty frame between pages";
  finger.InjectUp({centre.x - 240.0f, centre.y});
  t.Seconds(2.0);
  EXPECT_TRUE(list().reachedPage);
  EXPECT_FLOAT_EQ(frame.color.a, 1.0f);
  EXPECT_EQ(Label(), "LOCKED");
  EXPECT_EQ(custom().currSkyline, 0);
}

// The drawer closing under a finger that drags the list: the list lets go, and when the tab shows again
// it rests on a page instead of staying between two.
TEST_F(SkylineShopTest, AListHiddenMidDragRestsOnAPageWhenShownAgain) {
  Load();
  OpenSkylines();
  list().OnBeginDrag({});
  list().content->SetAnchoredX(-0.4f * list().pageWidth);
  screen().HideCustomizationMenu(true, nullptr);
  EXPECT_FALSE(list().dragging);
  OpenSkylines();
  EXPECT_TRUE(list().reachedPage);
  EXPECT_FLOAT_EQ(X(), 0.0f) << "the page of the skyline in use";
  EXPECT_EQ(Label(), "CITY");
}

}  // namespace
}  // namespace zamborra::testing
