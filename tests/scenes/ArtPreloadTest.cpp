/*
 * Runs the game from its start-up scene on a headless display and checks when sprite textures come
 * to exist and how the skyline in use is drawn. The fixture steps the engine to the game scene; a
 * test then acts through the managers' instances or objects found by path, steps frames, and reads
 * the sprite atlas, the recorded quads or component state. Worker threads prepare art in real time
 * rather than game time, so the loops that wait for them sleep between checks and give up after a
 * fixed number of passes. Each test asserts first that the game scene was reached, because the
 * set-up itself does not fail when it was not.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <engine/core/SceneObject.h>
#include <engine/render/Camera.h>
#include <engine/render/Display.h>
#include <engine/render/DrawContext.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>

#include "base/PrefKeys.h"
#include "field/Skyline.h"
#include "progression/CustomizationManager.h"
#include "scenes/GameScenes.h"
#include "support/GameTestScene.h"
#include "ui/collection/CustomizationUIManager.h"

namespace zamborra::testing {
namespace {

// The game from its start-up scene on a small offscreen display that draws every frame, as a window
// does, with the third skyline in use.
class ArtPreloadTest : public ::testing::Test {
 protected:
  // The whole-view checks compare drawn quads with this size, and the thumbnail size expected of
  // the shop depends on the view's scale, so changing it changes those expectations too.
  static constexpr int kWidth = 108, kHeight = 192;
  GameTestScene t;
  std::unique_ptr<engine::Display> display;

  // The display, the saved skyline choice and the consent all come before the start-up scene is
  // loaded, so both scenes run with them from their first frame.
  void SetUp() override {
    engine::Display::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.headless = true;
    o.spriteList = GameTestScene::Assets() / "art" / "sprites.json";
    display = std::make_unique<engine::Display>(t.engine(), o);
    // The stored value is a zero-based index: 2 selects the third skyline, whose art is named
    // skyline_2 in the checks.
    PrefKeys::kCurrSkyline.Set(t.prefs(), 2);
    engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);
    GameScenes::Install(t.engine(), GameTestScene::Assets());
    t.engine().LoadScene(GameScenes::kStartup);
    // Stops at the first frame in the game scene, so the tests see it as it has just opened. After
    // 3000 frames it gives up silently and leaves the failure to the assertion at the top of each
    // test.
    for (int i = 0; i < 3000 && t.scene().buildIndex() != GameScenes::kGame; ++i) t.Frames(1);
  }
  // The scene's objects go while the display still exists, and the display goes before t, whose
  // engine it was built on.
  void TearDown() override {
    t.engine().UnloadScene();
    display.reset();
  }
  engine::SpriteAtlas& atlas() { return engine::SpriteAtlas::Of(t.engine()); }
};

TEST_F(ArtPreloadTest, TheGameSceneOpensWithItsArtMadeAndItsFramesMakeNoTexture) {
  ASSERT_EQ(t.scene().buildIndex(), GameScenes::kGame);
  EXPECT_FALSE(atlas().PreloadPending());
  ASSERT_NE(atlas().Find("skyline_2"), nullptr);
  EXPECT_NE(atlas().Find("skyline_2")->texture, nullptr) << "the skyline in use is made first";
  EXPECT_EQ(atlas().Find("skyline_0")->texture, nullptr) << "the others wait until they are chosen";
  // A running total rather than a list of names, so any texture made while the next 120 frames are
  // drawn shows up as a difference.
  const auto made = atlas().TexturesMade();
  t.Frames(120);
  EXPECT_EQ(atlas().TexturesMade(), made);
}

TEST_F(ArtPreloadTest, ArtOfScreensNotOpenWaitsAndTheShopMakesItsThumbnailsOnWorkersWhenItOpens) {
  ASSERT_EQ(t.scene().buildIndex(), GameScenes::kGame);
  // True only for a sprite that the atlas knows and that has a texture; an unknown name and a
  // sprite still waiting both give false.
  auto made = [&](const char* name) {
    const engine::Sprite* s = atlas().Find(name);
    return s && s->texture;
  };
  EXPECT_TRUE(made("skyline_2_floor"));
  EXPECT_TRUE(made("skyline_2_logo"));
  for (const char* other : {"skyline_0_floor", "skyline_0_logo", "skyline_6_floor", "skyline_6_logo"})
    EXPECT_FALSE(made(other)) << other << " waits until its skyline is chosen";
  EXPECT_TRUE(made("tank_body_1"));
  EXPECT_TRUE(made("tank_wheels_1"));
  for (const char* locked : {"tank_body_2", "tank_wheels_8", "logo_part_1"})
    EXPECT_FALSE(made(locked)) << locked << " is drawn by no screen that is open";
  const char* thumbs[] = {"skyline_0_thumb", "skyline_2_thumb", "skyline_6_thumb"};
  for (const char* thumb : thumbs) EXPECT_FALSE(made(thumb)) << thumb << " waits until the shop opens";

  ASSERT_NE(CustomizationUIManager::Instance, nullptr);
  CustomizationUIManager::Instance->ShowCustomizationMenu();
  // No frame is stepped while waiting: each pass asks the atlas to upload what the workers have
  // prepared, then sleeps 5 ms if it is not done. The limit of 1000 passes is about 5 seconds.
  for (int i = 0; i < 1000 && !atlas().UploadPrepared(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (const char* thumb : thumbs) {
    ASSERT_TRUE(made(thumb)) << thumb;
    const engine::Sprite& s = *atlas().Find(thumb);
    EXPECT_EQ(s.textureWidth, 30) << "made at the view's scale";
    EXPECT_EQ(s.textureHeight, 53);
  }
  // Taken once the thumbnails exist, so a texture made by drawing the open shop during the next 30
  // frames would raise the total.
  const auto count = atlas().TexturesMade();
  t.Frames(30);
  EXPECT_EQ(atlas().TexturesMade(), count) << "the open shop draws what the workers made";
}

// Frames until the chosen skyline is shown in place of the one shown (which stays till then).
int ShowChosen(GameTestScene& t, const engine::SceneObject& shown, const engine::SceneObject& chosen) {
  // Counts the frames stepped until the swap: if the chosen skyline becomes active in the second
  // frame, the result is 2. If it never does, the loop ends at 1000 and the check after it fails.
  int frames = 0;
  for (; frames < 1000 && !chosen.activeSelf(); ++frames) {
    EXPECT_TRUE(shown.activeSelf()) << "never a frame without a skyline";
    // The workers need real time, which stepping game frames quickly would hardly give them.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    t.Frames(1);
  }
  EXPECT_TRUE(chosen.activeSelf());
  EXPECT_FALSE(shown.activeSelf());
  return frames;
}

TEST_F(ArtPreloadTest, AChosenSkylineShowsOnceWorkersMadeItsArtAndTheOneShownStaysUntilThen) {
  ASSERT_EQ(t.scene().buildIndex(), GameScenes::kGame);
  t.Frames(2);
  CustomizationManager& custom = *CustomizationManager::Instance;
  const engine::SceneObject& before = custom.skylines[2]->object();
  const Skyline& chosen = *custom.skylines[0];
  const auto* floor = t.scene().Find("Canvas/Floor/FloorImage")->GetComponent<engine::Image>();
  // The choice takes effect in two stages: the current index and the saved preference change
  // inside this call, while the visible objects and the floor's sprite change later, together,
  // once the art is ready.
  custom.SetSkyline(0);
  EXPECT_EQ(custom.currSkyline, 0);
  EXPECT_EQ(PrefKeys::kCurrSkyline.Get(t.prefs()), 0) << "the choice is saved at once";
  t.Frames(1);
  EXPECT_TRUE(before.activeSelf()) << "the skyline shown stays while the chosen one's art is made";
  EXPECT_FALSE(chosen.object().activeSelf());
  EXPECT_EQ(floor->sprite, "skyline_2_floor");
  // The added 1 is the frame already stepped above, so a result of 1 from ShowChosen gives 2, the
  // least total allowed.
  EXPECT_GE(1 + ShowChosen(t, before, chosen.object()), 2) << "uploaded after a present, shown after it";
  EXPECT_EQ(floor->sprite, chosen.floor);
  for (const char* made : {"skyline_0", "skyline_0_floor", "skyline_0_logo"})
    EXPECT_NE(atlas().Find(made)->texture, nullptr) << made << " is whole before it is shown";
}

TEST_F(ArtPreloadTest, ASkylineShownLateStandsWhereTheOneBeforeItStoodAndRisesOnWithIt) {
  ASSERT_EQ(t.scene().buildIndex(), GameScenes::kGame);
  t.Frames(2);
  CustomizationManager& custom = *CustomizationManager::Instance;
  Skyline& before = *custom.skylines[2];
  const Skyline& chosen = *custom.skylines[0];
  before.MoveDown();  // in the menu
  custom.SetSkyline(0);
  // Called on the old skyline while the new one's art is still being made, so the new one never
  // receives this call itself and has to take over both the position and the movement when it is
  // shown.
  before.MoveUp();  // play starts on the skyline still shown
  ShowChosen(t, before.object(), chosen.object());
  // Where the one before stopped, and a frame of its rise on (the menu and play are 90 apart).
  EXPECT_NEAR(chosen.container->anchoredPosition().y, before.container->anchoredPosition().y, 15.0f);
  // The background has a position of its own, so it is compared separately from the container. A
  // skyline resting at the opposite end of the 90 units of travel would be far outside the
  // tolerance of 15.
  EXPECT_NEAR(chosen.background->anchoredPosition().y, before.background->anchoredPosition().y, 15.0f);
  t.Seconds(1.0);
  EXPECT_FLOAT_EQ(chosen.container->anchoredPosition().y, 340.0f) << "risen to its place in play";
}

TEST_F(ArtPreloadTest, TheSkylineIsCopiedPixelForPixelWithoutBlendingAndHidesTheSky) {
  ASSERT_EQ(t.scene().buildIndex(), GameScenes::kGame);
  t.Frames(120);  // the scene's fade-in is over
  std::vector<engine::DrawnQuad> quads;
  // The context writes through this pointer until it is given null, so recording is ended while
  // the vector still exists.
  display->Context().Record(&quads);
  t.Frames(3);
  display->Context().Record(nullptr);

  const engine::Sprite& skyline = *atlas().Find("skyline_2");
  EXPECT_TRUE(skyline.opaque);
  EXPECT_FALSE(skyline.linear) << "made at the size it is drawn, so it is not resampled";

  int wholeView = 0;
  for (const auto& q : quads) {
    EXPECT_LE(q.width * q.height, static_cast<float>(kWidth * kHeight)) << "nothing is filled past the view";
    // A quad counts when it starts at or before the top left corner and is at least as large as
    // the view. With the area limit above, 108 × 192 = 20736, only a quad of exactly the view's
    // size can meet both.
    if (!q.blended && q.x <= 0 && q.y <= 0 && q.width >= kWidth && q.height >= kHeight) ++wholeView;
  }
  // Three frames were recorded, so one copy in each gives 3; a second full-view layer would give
  // 6.
  EXPECT_EQ(wholeView, 3) << "one opaque copy of the skyline a frame";
  const auto* sky = t.scene().Find("Background/Skyline2/Background")->GetComponent<engine::Image>();
  EXPECT_FALSE(sky->enabled()) << "the sky colour is wholly behind the picture";
}

// The picture's screen rectangle is kept between frames: whatever moves it or what holds it shows at once.
TEST_F(ArtPreloadTest, TheSkyShowsAgainAsSoonAsThePictureNoLongerCoversTheView) {
  ASSERT_EQ(t.scene().buildIndex(), GameScenes::kGame);
  t.Frames(120);
  auto* skyline = t.scene().Find("Background/Skyline2")->GetComponent<Skyline>();
  const auto* sky = skyline->background->object().GetComponent<engine::Image>();
  ASSERT_FALSE(sky->enabled());
  engine::Transform& holder = skyline->container->transform();
  engine::RectTransform& picture = *skyline->picture->rectTransform();
  // All three values are kept before anything moves, so every case can start again from a picture
  // that covers the view.
  const engine::Vector3 holderAt = holder.localPosition;
  const engine::Vector2 pictureAt = picture.anchoredPosition();
  const engine::Vector3 pictureScale = picture.transform().localScale;
  // Each case uncovers the view by a different route: writing the holder's position directly,
  // going through the picture's own setter, or changing its scale. A kept rectangle that is
  // refreshed on only one of these routes fails the others.
  struct Case {
    const char* what;
    std::function<void()> move;
  };
  const Case cases[] = {
      {"what holds it moved by a tween", [&holder] { holder.localPosition.y += 2000; }},
      {"moved by layout", [&picture, pictureAt] { picture.SetAnchoredX(pictureAt.x + 2000); }},
      {"shrunk", [&picture] { picture.transform().localScale.x *= 0.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.move();
    t.Frames(1);
    EXPECT_TRUE(sky->enabled());
    // Everything is put back whichever value the case changed, and the sky must be hidden again
    // one frame later, so the kept rectangle is checked in both directions.
    holder.localPosition = holderAt;
    picture.SetAnchoredPosition(pictureAt);
    picture.transform().localScale = pictureScale;
    t.Frames(1);
    EXPECT_FALSE(sky->enabled());
  }
}

TEST_F(ArtPreloadTest, InPlayTheOverlayIsThePictureDrawnThroughOverItsColourInOnePass) {
  ASSERT_EQ(t.scene().buildIndex(), GameScenes::kGame);
  auto* skyline = t.scene().Find("Background/Skyline2")->GetComponent<Skyline>();
  skyline->MoveUp();
  t.Frames(60);  // risen, the overlay faded in
  std::vector<engine::DrawnQuad> quads;
  display->Context().Record(&quads);
  t.Frames(1);
  display->Context().Record(nullptr);

  ASSERT_FLOAT_EQ(skyline->overlay->color.a, 0.5f);
  EXPECT_FALSE(skyline->overlay->enabled());
  // Drawing the opaque picture and then the overlay at 0.5 gives half of each colour. Clearing to
  // the overlay's colour and drawing the picture at 1 - 0.5 gives the same mix with one full-view
  // layer instead of two. In whole 255ths that alpha is 127/255, about 0.498.
  EXPECT_NEAR(skyline->picture->color.a, 127.0f / 255.0f, 1e-6f);
  // The clear colour stands in for the disabled overlay, so each channel must match it exactly or
  // the mix would be tinted differently.
  const engine::Color clear = engine::Camera::Main(t.scene())->backgroundColor;
  EXPECT_EQ(clear.r, skyline->overlay->color.r);
  EXPECT_EQ(clear.g, skyline->overlay->color.g);
  EXPECT_EQ(clear.b, skyline->overlay->color.b);
  int wholeView = 0;
  for (const auto& q : quads)
    if (q.x <= 0 && q.y <= 0 && q.width >= kWidth && q.height >= kHeight) {
      ++wholeView;
      EXPECT_TRUE(q.blended);
    }
  EXPECT_EQ(wholeView, 1);

  skyline->MoveDown();
  t.Frames(1);
  // Expected after a single frame, without the 60 frames that were given to the rise.
  EXPECT_EQ(skyline->picture->color.a, 1.0f) << "the menu's picture is opaque again";
}

}  // namespace
}  // namespace zamborra::testing
