/*
 * Checks the screen's two tabs, the shuffle switch and the close sequence on the loaded layout.
 * Each tab keeps its own shuffle flag in the prefs, and the switch acts on the open tab, so tests
 * change tabs between flips to tell the two apart. Closing depends on the tab too: the skylines
 * hide within the call, the tank after an animation, which is why some tests step time after
 * closing and others don't.
 */
#include <gtest/gtest.h>

#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/ui/Image.h>
#include <engine/ui/SkeletonGraphic.h>

#include "CustomizationScreen.h"
#include "ui/collection/TankSkinUIContainer.h"

namespace zamborra::testing {
namespace {

class CustomizationUIManagerTest : public ::testing::Test, public CustomizationScreen {
 protected:
  // -45 is the select side of the switch and 45 the shuffle side.
  float HandleX() { return screen().ShuffleHandle()->anchoredPosition().x; }
  std::string Mode() { return screen().ModeLabel()->text(); }
};

TEST_F(CustomizationUIManagerTest, AFirstStartOpensOnTheTankTabInSelectMode) {
  Load();
  Open();
  EXPECT_TRUE(Shown("Tank"));
  EXPECT_FALSE(Shown("Skylines"));
  EXPECT_EQ(Mode(), "SELECT");
  EXPECT_FLOAT_EQ(HandleX(), -45.0f);
  EXPECT_EQ(screen().ShuffleTrack()->color, (engine::Color{0.0f, 0.0f, 0.0f, 0.3f}));
  // One body and one wheel are unlocked at the start, out of 8 of each.
  EXPECT_EQ(screen().PartsUnlockedLabel()->text(), "2/16");
  EXPECT_EQ(bodies().Centre()->currId, 1);
  EXPECT_EQ(wheels().Centre()->currId, 1);
  EXPECT_FALSE(screen().PreviewTop()->object().activeSelf()) << "the preview hands over to the carousels";
  EXPECT_FLOAT_EQ(bodies().Centre()->graphic->color.a, 1.0f);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(t.prefs().GetInt("shuffleTank", -1), 0);
  EXPECT_EQ(t.prefs().GetInt("shuffleSkyline", -1), 0);
  // The label ends at its box's right edge ("MiddleRight"); it keeps clear of the switch.
  engine::Vector2 label[4], track[4];
  screen().ModeLabel()->rectTransform()->GetCanvasCorners(label);
  screen().ShuffleTrack()->rectTransform()->GetCanvasCorners(track);
  // Corner 0 lies on a box's left edge and corner 2 on its right, so the difference is the gap
  // between the two.
  EXPECT_GE(track[0].x - label[2].x, 12.0f) << "canvas units between the label and the switch";
}

TEST_F(CustomizationUIManagerTest, TheRememberedTabOpensWithItsOwnMode) {
  t.prefs().SetInt("lastOpenedTab", 1);
  t.prefs().SetInt("shuffleSkyline", 1);
  Load();
  Open();
  EXPECT_TRUE(Shown("Skylines"));
  EXPECT_FALSE(Shown("Tank"));
  EXPECT_EQ(Mode(), "SHUFFLE");
  EXPECT_FLOAT_EQ(HandleX(), 45.0f);
  EXPECT_EQ(screen().ShuffleTrack()->color, screen().ShuffleOnColor());
  EXPECT_EQ(Label(), "CITY");
}

TEST_F(CustomizationUIManagerTest, TheSwitchFlipsOnlyTheOpenTabsModeAndTabsKeepTheirs) {
  Load();
  Open();
  screen().SetShuffleOnOff();
  EXPECT_TRUE(screen().ShufflesTank());
  EXPECT_EQ(Mode(), "SHUFFLE");
  screen().SwitchTab();
  t.Seconds(0.5);
  EXPECT_TRUE(Shown("Skylines"));
  EXPECT_EQ(t.prefs().GetInt("lastOpenedTab"), 1);
  EXPECT_EQ(Mode(), "SELECT") << "the skyline tab's own mode";
  EXPECT_TRUE(screen().ShufflesTank()) << "switching tabs changes no flag";
  // An odd number of flips ends on shuffle, and the tank's flag has to come through all three
  // unchanged.
  screen().SetShuffleOnOff();
  screen().SetShuffleOnOff();
  screen().SetShuffleOnOff();
  EXPECT_TRUE(screen().ShufflesSkylines());
  EXPECT_EQ(t.prefs().GetInt("shuffleTank"), 1);
  EXPECT_EQ(t.prefs().GetInt("shuffleSkyline"), 1);
  screen().SwitchTab();
  t.Seconds(0.5);
  EXPECT_EQ(t.prefs().GetInt("lastOpenedTab"), 0);
  screen().SetShuffleOnOff();
  EXPECT_FALSE(screen().ShufflesTank());
  EXPECT_TRUE(screen().ShufflesSkylines());
  EXPECT_EQ(t.prefs().GetInt("shuffleTank"), 0);
}

TEST_F(CustomizationUIManagerTest, ClosingFromTheSkylineTabIsImmediate) {
  Load();
  OpenSkylines();
  int called = 0;
  screen().HideCustomizationMenu(false, [&] { ++called; });
  // No time is stepped after the call, so hiding and callback have both happened inside it.
  EXPECT_FALSE(screen().IsOpen());
  EXPECT_EQ(called, 1);
}

TEST_F(CustomizationUIManagerTest, ClosingFromTheTankTabPutsTheTankTogetherAndHidesASecondLater) {
  Load();
  Open();
  int called = 0;
  screen().HideCustomizationMenu(false, [&] {
    EXPECT_FALSE(screen().IsOpen()) << "the screen is hidden before the callback";
    ++called;
  });
  t.Seconds(0.3);
  EXPECT_TRUE(screen().PreviewTop()->object().activeSelf());
  EXPECT_EQ(screen().Explosion(0)->Skeleton()->CurrentAnimationName(0), "active_1");
  EXPECT_EQ(screen().Explosion(1)->Skeleton()->CurrentAnimationName(0), "bounce_1");
  // 0.9 s after the call the screen is still open; the next 0.2 s pass the one-second mark, where
  // it hides and calls back.
  t.Seconds(0.6);
  EXPECT_TRUE(screen().IsOpen());
  EXPECT_EQ(called, 0);
  t.Seconds(0.2);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(screen().IsOpen());
}

TEST_F(CustomizationUIManagerTest, ReopeningDuringTheCloseCancelsIt) {
  Load();
  Open();
  int called = 0;
  screen().HideCustomizationMenu(false, [&] { ++called; });
  t.Seconds(0.5);
  screen().ShowCustomizationMenu();
  // Long enough for the cancelled close to have fired at 1 s if it were still pending.
  t.Seconds(2.0);
  EXPECT_TRUE(screen().IsOpen());
  EXPECT_EQ(called, 0);
  EXPECT_FLOAT_EQ(bodies().Centre()->graphic->color.a, 1.0f) << "the carousels are back";
}

// Body 4 in use with bodies 1 and 4 unlocked: the shuffle can only put on body 1, and the open
// carousel turns to it.
TEST_F(CustomizationUIManagerTest, AShuffleOfTheTankTurnsTheOpenCarouselToThePartPutOn) {
  t.prefs().SetInt("tank_body_4", 1);
  t.prefs().SetInt("currTankTop", 4);
  Load();
  Open();
  // The third of the five numbers is the centre. Around body 1 the list wraps at 8, giving 7, 8,
  // 1, 2, 3.
  ASSERT_EQ(bodies().Numbers(), (std::vector<int>{2, 3, 4, 5, 6}));
  custom().ShuffleTank();
  EXPECT_EQ(custom().currTankTop, 1);
  EXPECT_EQ(bodies().Numbers(), (std::vector<int>{7, 8, 1, 2, 3}));
  EXPECT_FALSE(bodies().Centre()->isLocked);
}

// Only the two tabs exist: another stored number opens the tank tab, and the switch and the close
// then belong to the tank tab.
TEST(CustomizationUIManagerStoredTabTest, AStoredTabOtherThanTheTwoOpensTheTankTab) {
  for (const int stored : {2, -1, 7}) {
    SCOPED_TRACE(stored);
    // A screen of its own per stored number, gone before the next one loads, so each number meets
    // a fresh start.
    CustomizationScreen fresh;
    fresh.t.prefs().SetInt("lastOpenedTab", stored);
    // The skyline flag differs from the tank's, so SELECT can come from the tank alone, and a flip
    // of the wrong flag would turn this 1 into 0.
    fresh.t.prefs().SetInt("shuffleSkyline", 1);
    fresh.Load();
    fresh.Open();
    EXPECT_TRUE(fresh.Shown("Tank"));
    EXPECT_FALSE(fresh.Shown("Skylines"));
    EXPECT_EQ(fresh.screen().ModeLabel()->text(), "SELECT") << "the tank tab's mode";
    fresh.screen().SetShuffleOnOff();
    EXPECT_EQ(fresh.t.prefs().GetInt("shuffleTank"), 1);
    EXPECT_EQ(fresh.t.prefs().GetInt("shuffleSkyline"), 1);
    fresh.screen().HideCustomizationMenu(false, nullptr);
    fresh.t.Seconds(0.3);
    // The tank's closing animation shows that the close followed the tank tab's path.
    EXPECT_EQ(fresh.screen().Explosion(0)->Skeleton()->CurrentAnimationName(0), "active_1");
  }
}

}  // namespace
}  // namespace zamborra::testing
