#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/render/Camera.h>
#include <engine/render/ConvexPolygon.h>
#include <engine/render/Display.h>
#include <engine/render/DrawContext.h>
#include <engine/render/Drawable.h>
#include <engine/render/ParticleSystem.h>
#include <engine/render/Screen.h>
#include <engine/render/SkeletonRenderer.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/SpritePicture.h>
#include <engine/render/SpriteRenderer.h>
#include <engine/render/TextRenderer.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/skeleton/SkeletonData.h>

#include "RenderFixture.h"

namespace {

using render_test::Near;
using render_test::Picture;
using render_test::Pixel;

// A screen-space drawable running arbitrary drawing calls, as the UI toolkit does.
class Overlay final : public engine::Component, public engine::Drawable {
 public:
  std::function<void(engine::DrawContext&)> draw;
  void Draw(engine::DrawContext& c) override {
    if (draw) draw(c);
  }
  engine::DrawPass Pass() const override { return engine::DrawPass::Overlay; }
  void OnEnable() override { RegisterDrawable(scene()); }
  void OnDisable() override { UnregisterDrawable(); }
};

class OffscreenTest : public ::testing::Test {
 protected:
  // 60 x 80 pixels, camera 4 units high each way: 10 pixels per world unit, world (0, 0) at (30, 40).
  void Make(int width = 60, int height = 80) {
    dir = render_test::WriteSpriteFixture(::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::Display::Options o;
    o.width = width;
    o.height = height;
    o.headless = true;
    o.spriteList = dir / "sprites.json";
    display = std::make_unique<engine::Display>(engine, o);
    scene = &engine.SetScene(std::make_unique<engine::Scene>(engine, "Test", 0));
    camera = &scene->CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera->orthographicSize = 4.0f;
    camera->transform().localPosition = {0, 0, -10};
    camera->backgroundColor = {0, 0, 1, 1};
  }
  engine::SpriteRenderer& Sprite(const char* sprite, engine::Vector3 at, engine::Vector2 size,
                                 engine::Color color, int order = 0) {
    auto& r = scene->CreateObject(sprite).AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    r.size = size;
    r.color = color;
    r.SetSortingOrder(order);
    r.transform().localPosition = at;
    return r;
  }
  // A fresh display of 60 x 80 pixels keeping its art in `cache`, as each run of the game has, and a
  // frame of the "half" sprite in the middle on blue.
  Picture ShootCached(const std::filesystem::path& cache,
                      std::uintmax_t budget = engine::ArtCache::kDefaultBudget) {
    display.reset();
    engine::Display::Options o;
    o.width = 60;
    o.height = 80;
    o.headless = true;
    o.spriteList = dir / "sprites.json";
    o.artCache = cache;
    o.artCacheBudget = budget;
    display = std::make_unique<engine::Display>(engine, o);
    if (!scene) {
      scene = &engine.SetScene(std::make_unique<engine::Scene>(engine, "Test", 0));
      camera = &scene->CreateObject("Main Camera").AddComponent<engine::Camera>();
      camera->orthographicSize = 4.0f;
      camera->backgroundColor = {0, 0, 1, 1};
      Sprite("half", {0, 0, 0}, {2, 2}, {1, 1, 1, 1});
    }
    return Shoot();
  }
  Overlay& AddOverlay(std::function<void(engine::DrawContext&)> fn) {
    auto& o = scene->CreateObject("overlay").AddComponent<Overlay>();
    o.draw = std::move(fn);
    return o;
  }
  // One frame, captured the way the game does it: through the screen, at the end of the frame.
  Picture Shoot() {
    const auto file = dir / "shot.png";
    bool captured = false;
    engine.routines().Start(nullptr, engine::Wait::EndOfFrame, 0.0f,
                            [&] { captured = engine::Screen::Of(engine).Capture(file); });
    engine.Advance(1);
    EXPECT_TRUE(captured);
    return Picture(file);
  }
  void TearDown() override {
    display.reset();
    std::filesystem::remove_all(dir);
  }

  engine::Engine engine{engine::EngineOptions{.seed = 1, .headless = true}};
  std::filesystem::path dir;
  std::unique_ptr<engine::Display> display;
  engine::Scene* scene = nullptr;
  engine::Camera* camera = nullptr;
};

const Pixel kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255},
    kMagenta{255, 0, 255};

TEST_F(OffscreenTest, DrawsSpritesInSortedOrderWithTintAndOverlayOnTop) {
  Make();
  // Red over white where they overlap (higher order), the overlay's green bar over both.
  Sprite("white", {-1, 0, 0}, {2, 2}, {1, 1, 1, 1}, 1);
  Sprite("white", {0, 0, 0}, {2, 2}, {1, 0, 0, 1}, 2);
  AddOverlay([](engine::DrawContext& c) { c.FillRect({0, 0, 60, 10}, {0, 1, 0, 1}); });  // bottom 10 px
  Picture p = Shoot();
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.width(), 60);
  ASSERT_EQ(p.height(), 80);
  EXPECT_TRUE(Near(p.At(2, 2), kBlue));     // background
  EXPECT_TRUE(Near(p.At(12, 40), kWhite));  // left sprite: world x -1.8
  EXPECT_TRUE(Near(p.At(32, 40), kRed));    // the overlap is the later order's
  EXPECT_TRUE(Near(p.At(38, 40), kRed));
  EXPECT_TRUE(Near(p.At(45, 40), kBlue));   // past the red sprite's right edge (x 1.0)
  EXPECT_TRUE(Near(p.At(30, 75), kGreen));  // rows count from the top in the file
  EXPECT_TRUE(Near(p.At(30, 69), kBlue));
}

TEST_F(OffscreenTest, TransformRotationScaleFlipFarClipAndShakeMoveThePicture) {
  Make();
  auto& half = Sprite("half", {0, 0, 0}, {2, 2}, {1, 1, 1, 1});  // red on its left half
  Picture plain = Shoot();
  EXPECT_TRUE(Near(plain.At(25, 40), kRed));
  EXPECT_TRUE(Near(plain.At(35, 40), kBlue));

  half.flipX = true;
  Picture flipped = Shoot();
  EXPECT_TRUE(Near(flipped.At(25, 40), kBlue));
  EXPECT_TRUE(Near(flipped.At(35, 40), kRed));
  half.flipX = false;

  half.transform().localRotation = 90.0f;  // counter-clockwise: the left half turns to the bottom
  Picture turned = Shoot();
  EXPECT_TRUE(Near(turned.At(30, 45), kRed));
  EXPECT_TRUE(Near(turned.At(30, 35), kBlue));
  half.transform().localRotation = 0.0f;

  half.transform().localScale = {-1, 1, 1};  // a negative scale mirrors like a flip
  EXPECT_TRUE(Near(Shoot().At(35, 40), kRed));
  half.transform().localScale = {1, 1, 1};

  half.transform().localPosition = {0, 0, 995.0f};  // 1005 units from the camera: past the far plane
  EXPECT_TRUE(Near(Shoot().At(25, 40), kBlue));
  half.transform().localPosition = {0, 0, -10.0f};  // at the camera's own depth: still drawn
  EXPECT_TRUE(Near(Shoot().At(25, 40), kRed));
  half.transform().localPosition = {0, 0, 0};

  camera->shakeOffset = {1.0f, 0, 0};  // the view moves right, the sprite appears further left
  Picture shaken = Shoot();
  EXPECT_TRUE(Near(shaken.At(15, 40), kRed));
  EXPECT_TRUE(Near(shaken.At(25, 40), kBlue));
}

TEST_F(OffscreenTest, RadialHorizontalAndSlicedFills) {
  Make();
  engine::SpriteStyle radial;
  radial.fill = engine::FillMethod::Radial360;
  radial.fillAmount = 0.5f;
  radial.fillOrigin = 0;  // from the bottom, clockwise: the left half
  engine::SpriteStyle bar;
  bar.fill = engine::FillMethod::Horizontal;
  bar.fillAmount = 0.25f;
  engine::SpriteStyle sliced;
  sliced.sliced = true;
  sliced.sliceScale = 0.1f;  // 20 px borders become 2 px
  sliced.color = {0, 1, 0, 1};
  AddOverlay([&](engine::DrawContext& c) {
    c.DrawSprite("white", {0, 40, 40, 40}, radial);
    c.DrawSprite("white", {0, 0, 40, 10}, bar);
    c.DrawSprite("panel", {44, 0, 16, 80}, sliced);
  });
  Picture p = Shoot();
  EXPECT_TRUE(Near(p.At(10, 20), kWhite));  // left half of the ring square (top area of the file)
  EXPECT_TRUE(Near(p.At(10, 5), kWhite));
  EXPECT_TRUE(Near(p.At(30, 20), kBlue));
  EXPECT_TRUE(Near(p.At(5, 75), kWhite));  // a quarter of the bar
  EXPECT_TRUE(Near(p.At(15, 75), kBlue));
  EXPECT_TRUE(Near(p.At(52, 40), kGreen));  // the panel stretched over the whole height
  EXPECT_TRUE(Near(p.At(44, 0), kGreen));

  radial.fillAmount = 0.75f;  // now also the top right quarter
  radial.fillClockwise = true;
  Picture q = Shoot();
  EXPECT_TRUE(Near(q.At(30, 5), kWhite));
  EXPECT_TRUE(Near(q.At(30, 30), kBlue));
}

// A nine-sliced panel at a scale other than 1, on a rectangle that starts and ends inside pixels, is
// one solid piece: no row or column between its slices lets the background through.
TEST_F(OffscreenTest, ASlicedPanelHasNoSeamsAtFractionalScales) {
  Make();
  engine::SpriteStyle sliced;
  sliced.sliced = true;
  sliced.color = {0, 1, 0, 1};
  for (const float scale : {0.37f, 0.55f, 0.6667f, 1.3f}) {
    SCOPED_TRACE(scale);
    sliced.sliceScale = scale;
    AddOverlay([&](engine::DrawContext& c) { c.DrawSprite("panel", {3.3f, 2.6f, 50.7f, 70.45f}, sliced); });
    Picture p = Shoot();
    int seams = 0;
    for (int y = 8; y < 77; ++y)  // rows of the file, top down
      for (int x = 5; x < 53; ++x)
        if (!Near(p.At(x, y), kGreen)) ++seams;
    EXPECT_EQ(seams, 0);
    scene->Destroy(scene->Find("overlay"));
  }
}

TEST_F(OffscreenTest, TextDrawsInsideItsRectangleWithOutlineAndClip) {
  Make(120, 160);
  ASSERT_TRUE(engine::TextRenderer::Of(engine).Available());
  engine::TextStyle style;
  style.fontSize = 40;
  style.color = {1, 1, 1, 1};
  style.outlineWidth = 3;
  style.outlineColor = {1, 0, 0, 1};
  bool clipped = false;
  AddOverlay([&](engine::DrawContext& c) {
    if (clipped) c.PushClip({0, 0, 120, 80});   // lower half only
    c.DrawText("88", {0, 80, 120, 80}, style);  // upper half, centred
    if (clipped) c.PopClip();
  });
  Picture p = Shoot();
  int white = 0, red = 0, outside = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 120; ++x) {
      const Pixel px = p.At(x, y);
      if (Near(px, kBlue, 40)) continue;
      if (y >= 80) ++outside;
      if (Near(px, kWhite, 40)) ++white;
      if (Near(px, kRed, 40)) ++red;
    }
  EXPECT_GT(white, 100);
  EXPECT_GT(red, 100);
  EXPECT_EQ(outside, 0);
  const engine::Vector2 size = display->Context().MeasureText("88", 40);
  EXPECT_GT(size.x, 30.0f);
  EXPECT_GT(size.y, 30.0f);

  // The same text in another colour comes from the same texture.
  const auto cached = engine::TextRenderer::Of(engine).CachedCount();
  style.color = {0, 1, 0, 1};
  clipped = true;
  Picture q = Shoot();
  EXPECT_EQ(engine::TextRenderer::Of(engine).CachedCount(), cached);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_TRUE(Near(q.At(x, y), kBlue)) << x << "," << y;
}

TEST_F(OffscreenTest, UnknownAndMissingSpritesDrawMagentaAndAreLoggedOnce) {
  std::vector<std::string> errors;
  auto previous = engine::Log::SetSink([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  Make();
  ASSERT_EQ(engine::SpriteAtlas::Of(engine).MissingFiles().size(), 1u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no_such_file.svg"), std::string::npos);
  Sprite("gone", {-1.5f, 0, 0}, {1, 1}, {1, 1, 1, 1});
  Sprite("not_listed", {1.5f, 0, 0}, {1, 1}, {1, 1, 1, 1});
  Picture p = Shoot();
  Shoot();
  engine::Log::SetSink(previous);
  EXPECT_TRUE(Near(p.At(15, 40), kMagenta));
  EXPECT_TRUE(Near(p.At(45, 40), kMagenta));
  ASSERT_EQ(errors.size(), 2u);  // two frames, one more line: the unknown name
  EXPECT_NE(errors[1].find("not_listed"), std::string::npos);
}

TEST_F(OffscreenTest, WideTargetsLetterboxAndTheScreenIsTheView) {
  Make(200, 200);
  Picture p = Shoot();
  ASSERT_EQ(p.width(), 150);  // the capture is the view: 3:4 of the height
  EXPECT_EQ(engine::Screen::Of(engine).width, 150);
  EXPECT_EQ(engine::Screen::Of(engine).height, 200);
  EXPECT_EQ(display->Viewport(), (engine::Rect{25, 0, 150, 200}));
  EXPECT_FLOAT_EQ(camera->aspect(), 0.75f);

  // Within the range the window's own aspect reaches the camera, so tall phones and tablets take
  // their paths; beyond it the view stops growing.
  struct Case {
    int w, h;
    engine::Rect view;
  };
  const Case cases[] = {{90, 200, {0, 0, 90, 200}},       // 0.45: taller than 2:1
                        {150, 200, {0, 0, 150, 200}},     // 3:4
                        {100, 300, {0, 25, 100, 250}},    // past 0.4: bars top and bottom
                        {400, 200, {125, 0, 150, 200}}};  // landscape: bars at the sides
  for (const Case& c : cases) {
    display.reset();
    engine::Display::Options o;
    o.width = c.w;
    o.height = c.h;
    o.headless = true;
    display = std::make_unique<engine::Display>(engine, o);
    camera->ResetAspect();
    engine.Advance(1);
    EXPECT_EQ(display->Viewport(), c.view) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(camera->aspect(), c.view.width / c.view.height);
  }

  // A camera aspect fixed by the game wins over the window's.
  display.reset();
  engine::Display::Options o;
  o.width = 200;
  o.height = 200;
  o.headless = true;
  display = std::make_unique<engine::Display>(engine, o);
  camera->SetAspect(0.5f);
  Picture q = Shoot();
  EXPECT_EQ(q.width(), 100);
  EXPECT_EQ(display->Viewport(), (engine::Rect{50, 0, 100, 200}));
}

TEST(SpriteAtlasTest, BrokenListsNameTheFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("zamborra_atlas_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* content;
    const char* mention;
  };
  const Case cases[] = {
      {"{not json", "malformed"},
      {R"({"list": []})", "\"sprites\""},
      {R"({"sprites": [{"name": "a", "file": "a.svg"}]})", "size"},
      {R"({"sprites": [{"name": "a", "file": "a.svg", "size": [0, 4]}]})", "positive"},
      {R"({"sprites": [{"name": "a", "file": "a.svg", "size": [4, 4]}, {"name": "a", "file": "a.svg", "size": [4, 4]}]})",
       "twice"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "sprites.json") << c.content;
    engine::SpriteAtlas atlas;
    try {
      atlas.Load(dir / "sprites.json");
      ADD_FAILURE() << "no error for " << c.content;
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("sprites.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.mention), std::string::npos) << what;
    }
  }
  engine::SpriteAtlas atlas;
  EXPECT_THROW(atlas.Load(dir / "absent.json"), std::runtime_error);
  std::filesystem::remove_all(dir);
}

// The game's own sprite list on a headless display.
struct GameArt {
  static std::filesystem::path List() {
    return std::filesystem::path(ZAMBORRA_ASSETS) / "art" / "sprites.json";
  }
  static engine::Display::Options Headless() {
    engine::Display::Options o;
    o.headless = true;
    o.spriteList = List();
    return o;
  }
  engine::Engine engine{engine::EngineOptions{.seed = 1, .headless = true}};
  engine::Display display{engine, Headless()};
  engine::SpriteAtlas& atlas = engine::SpriteAtlas::Of(engine);
};

TEST(SpriteAtlasTest, TheGamesArtIsCompleteAndRenders) {
  if (!std::filesystem::exists(GameArt::List())) GTEST_SKIP() << "no art yet";
  GameArt art;
  auto& atlas = art.atlas;
  EXPECT_TRUE(atlas.MissingFiles().empty());
  for (const char* name :
       {"ball", "ball_glow", "bullet_core", "coin_1", "floor", "panel", "white", "icon_pause"})
    EXPECT_NE(atlas.Find(name), nullptr) << name;
  atlas.Preload();
  atlas.ForEach([](const engine::Sprite& s) {
    EXPECT_FALSE(s.placeholder) << s.name << " (" << s.file << ") did not render";
  });
}

// Every point whose linear sample reads a visible texel lies inside the sprite's outline, so drawing
// only the outline keeps the picture; round art saves pixels by it.
TEST(SpriteAtlasTest, TheOutlineHoldsEveryVisiblePixelAndRoundArtFillsLess) {
  if (!std::filesystem::exists(GameArt::List())) GTEST_SKIP() << "no art yet";
  GameArt art;
  auto& atlas = art.atlas;
  for (const char* name : {"ball", "ball_glow", "ball_highlight", "bullet_glow", "bullet_core", "burst",
                           "coin_1", "spark", "icon_pause", "white"}) {
    const engine::Sprite& s = atlas.Get(name);
    const int w = s.textureWidth, h = s.textureHeight;
    std::vector<std::uint32_t> pixels;
    std::string error;
    ASSERT_TRUE(engine::SpritePicture::Make(s.file, w, h, pixels, error)) << error;
    if (s.hullCorners == 0) continue;  // the whole rectangle
    engine::ConvexPolygon outline;
    for (int i = 0; i < s.hullCorners; ++i)
      outline.Add({s.hull[i].x * static_cast<float>(w), s.hull[i].y * static_cast<float>(h)});
    auto inside = [&](float x, float y) {
      for (int i = 0; i < outline.Count(); ++i) {
        const engine::Vector2 a = outline[i], b = outline[(i + 1) % outline.Count()];
        if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < -1e-3f)
          return false;  // right of a clockwise edge
      }
      return true;
    };
    int outside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if ((pixels[static_cast<std::size_t>(y * w + x)] >> 24) == 0) continue;
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        for (float dx : {-1.0f, 1.0f})
          for (float dy : {-1.0f, 1.0f})
            outside += !inside(std::clamp(cx + dx, 0.0f, static_cast<float>(w)),
                               std::clamp(cy + dy, 0.0f, static_cast<float>(h)));
      }
    EXPECT_EQ(outside, 0) << name;
  }
  for (const char* round : {"ball", "ball_glow", "burst", "bullet_glow"}) {
    const engine::Sprite& s = *atlas.Find(round);
    engine::ConvexPolygon outline;
    for (int i = 0; i < s.hullCorners; ++i) outline.Add(s.hull[i]);
    EXPECT_GT(s.hullCorners, 4) << round;
    EXPECT_LT(outline.Area(), 0.88f) << round << ": an octagon round the disc, not the square";
  }
  EXPECT_EQ(atlas.Get("white").hullCorners, 0) << "opaque art fills its rectangle";
}

}  // namespace

namespace {

TEST_F(OffscreenTest, SkeletonPartsDrawAtTheObjectInOrderWithTint) {
  Make();
  const nlohmann::json doc = nlohmann::json::parse(R"({
    "slots": [ {"name": "front", "sprite": "white", "position": [1, 0], "scale": [0.2, 0.2], "color": "#FF0000", "order": 1},
               {"name": "back", "sprite": "white", "position": [0.5, 0], "scale": [0.2, 0.2], "color": "#00FF00", "order": 0} ],
    "animations": {} })");
  auto& obj = scene->CreateObject("Tank");
  obj.transform().localPosition = {-1, 0, 0};
  auto& skeleton = obj.AddComponent<engine::SkeletonAnimation>();
  skeleton.SetSkeletonData(engine::SkeletonData::Parse(doc, "test", "test.json"));
  engine.Advance(1);  // the pose is made in Update
  // The drawer is attached by the display: the parts' sprites are 1 unit (100 px / 100) x 0.2.
  Picture p = Shoot();
  ASSERT_NE(obj.GetComponent<engine::SkeletonRenderer>(), nullptr);
  EXPECT_TRUE(Near(p.At(30, 40), kRed));    // front part at world x 0, over the back one's right edge
  EXPECT_TRUE(Near(p.At(25, 40), kGreen));  // back part at x -0.5 (pixels 24 and 25)
  EXPECT_TRUE(Near(p.At(20, 40), kBlue));

  obj.transform().localRotation = 90.0f;  // parts turn about the object: front now above it
  Picture q = Shoot();
  EXPECT_TRUE(Near(q.At(19, 30), kRed));  // (the software renderer's rotation may shift a pixel)
  EXPECT_TRUE(Near(q.At(30, 40), kBlue));
}

}  // namespace

namespace {

TEST(ScreenCaptureTest, FailsCleanlyWithoutADisplayAndAfterItsEnd) {
  engine::Engine engine{engine::EngineOptions{.seed = 1, .headless = true}};
  auto previous = engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
  const auto file =
      std::filesystem::temp_directory_path() / ("zamborra_nodisplay_" + std::to_string(::getpid()) + ".png");
  EXPECT_FALSE(engine::Screen::Of(engine).Capture(file));
  {
    engine::Display::Options o;
    o.headless = true;
    engine::Display display(engine, o);
    EXPECT_TRUE(engine::Screen::Of(engine).Capture(file));  // no scene: the empty view
  }
  EXPECT_FALSE(engine::Screen::Of(engine).Capture(file));  // the display is gone, not dangling
  engine::Log::SetSink(previous);
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
}

}  // namespace

namespace {

TEST_F(OffscreenTest, ParticlesDrawTheirSpriteAlongTheirMotionAndFade) {
  Make();
  auto& ps = scene->CreateObject("sparks").AddComponent<engine::ParticleSystem>();
  ps.sprite = "half";
  ps.startSize = 2.0f;
  ps.startSpeed = 0.01f;
  ps.directionAngle = 0.0f;  // to the right
  ps.spreadAngle = 0.0f;
  ps.startLifetime = 10.0f;
  ps.alignToVelocity = true;
  ps.alphaOverLifetimeEnd = 0.0f;
  ps.Emit(1, {0, 0, 0}, {1, 1, 1, 1});
  Picture p = Shoot();
  // The sprite's up axis turns to the right, so its red left half lies on top.
  EXPECT_TRUE(Near(p.At(30, 35), kRed));
  EXPECT_TRUE(Near(p.At(30, 45), kBlue));
  engine.AdvanceSeconds(5.0);  // half its life: half faded
  Picture q = Shoot();
  const Pixel half = q.At(30, 35);
  EXPECT_NEAR(half.r, 127, 20);
  EXPECT_NEAR(half.b, 127, 20);
}

}  // namespace

namespace {

TEST_F(OffscreenTest, RasterisedArtIsCachedOnDiskWhileItsFileIsUnchanged) {
  dir = render_test::WriteSpriteFixture("disk_cache");
  const auto cache = dir / "cache";
  const auto svg = dir / "half.svg";
  auto colourAt = [&](int x) { return ShootCached(cache).At(x, 40); };
  EXPECT_TRUE(Near(colourAt(25), kRed));
  ASSERT_FALSE(std::filesystem::is_empty(cache));

  // Same size and time, other content: the cached pixels are used (the SVG is not read).
  const auto stamp = std::filesystem::last_write_time(svg);
  std::ofstream(svg)
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="50" height="100" fill="#0f0"/></svg>)";
  std::filesystem::last_write_time(svg, stamp);
  EXPECT_TRUE(Near(colourAt(25), kRed));

  // A newer file is rendered again.
  std::filesystem::last_write_time(svg, stamp + std::chrono::seconds(5));
  EXPECT_TRUE(Near(colourAt(25), kGreen));

  // A damaged entry is not trusted: the art is drawn again from its file and the entry replaced. The
  // file changes colour under the same stamp, so a trusted entry shows the colour it holds.
  auto fill = [&](const char* colour) {
    std::ofstream(svg)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="50" height="100" fill=")"
        << colour << R"("/></svg>)";
    std::filesystem::last_write_time(svg, stamp + std::chrono::seconds(5));
  };
  const std::function<void(const std::filesystem::path&)> damages[] = {
      [](const std::filesystem::path& f) {
        std::filesystem::resize_file(f, std::filesystem::file_size(f) - 3);
      },
      [](const std::filesystem::path& f) {
        // A byte in the middle of the packed pixels, the length unchanged.
        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
        const auto at = static_cast<std::streamoff>(40 + (std::filesystem::file_size(f) - 40) / 2);
        io.seekg(at);
        const char c = static_cast<char>(io.get());
        io.seekp(at);
        io.put(static_cast<char>(c ^ 0x5a));
      },
      [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 10); },
  };
  Pixel inCache = kGreen;
  for (const auto& damage : damages) {
    const bool green = Near(inCache, kGreen);
    fill(green ? "#f00" : "#0f0");
    EXPECT_TRUE(Near(colourAt(25), inCache)) << "a whole entry is used";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache))
      if (entry.is_regular_file()) damage(entry.path());
    inCache = green ? kRed : kGreen;
    EXPECT_TRUE(Near(colourAt(25), inCache));
    EXPECT_TRUE(Near(colourAt(35), kBlue));
  }
}

TEST_F(OffscreenTest, ArtCacheKeepsTheSetsLastUsedWithinItsBudget) {
  dir = render_test::WriteSpriteFixture("cache_budget");
  const auto cache = dir / "cache";
  const auto now = std::filesystem::file_time_type::clock::now();
  // Sets of other window sizes, 40 kB each, last used three, two and one hour ago.
  auto oldSet = [&](const std::string& name, int hoursAgo) {
    std::filesystem::create_directories(cache / name);
    std::ofstream(cache / name / "white.px", std::ios::binary) << std::string(40'000, 'x');
    std::filesystem::last_write_time(cache / name, now - std::chrono::hours(hoursAgo));
  };
  oldSet("h100", 3);
  oldSet("h200", 2);
  oldSet("h300", 1);
  std::ofstream(cache / "half_10x10.px") << "an entry of the cache's old single folder";
  std::ofstream(cache / "notes.txt") << "not the cache's";
  auto run = [&](std::uintmax_t budget) {
    ShootCached(cache, budget);
    display.reset();  // its cache work is done when it goes
  };
  auto sets = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(cache))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  // 120 kB and the 80-pixel view's set: the oldest set goes, which brings it within 100 kB.
  run(100'000);
  EXPECT_EQ(sets(), (std::vector<std::string>{"h200", "h300", "h80", "notes.txt"}));
  EXPECT_FALSE(std::filesystem::is_empty(cache / "h80"));
  // The set in use stays even when it alone is over the budget.
  run(10);
  EXPECT_EQ(sets(), (std::vector<std::string>{"h80", "notes.txt"}));
  EXPECT_FALSE(std::filesystem::is_empty(cache / "h80"));
}

}  // namespace
