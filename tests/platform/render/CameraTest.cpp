/*
 * Checks an orthographic camera's conversions between viewport, screen and world points, its
 * aspect ratio, the choice of main camera and the shake offset. A fresh headless engine serves
 * each case, and the tests write the screen size directly, so the expected coordinates follow from
 * size, aspect and position. The shake test steps the engine with Advance to see the offset appear
 * and then settle.
 */
#include <gtest/gtest.h>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/render/Camera.h>
#include <engine/render/Screen.h>

namespace {

using engine::Vector3;

// Members initialise in declaration order: the scene needs the engine and the camera needs the
// scene, so keep them in this order.
struct Fixture {
  engine::Engine engine{engine::EngineOptions{.seed = 1, .headless = true}};
  engine::Scene& scene = engine.SetScene(std::make_unique<engine::Scene>(engine, "Test", 0));
  engine::Camera& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
};

TEST(CameraTest, ConvertsBetweenScreenViewportAndWorldForSeveralAspects) {
  struct Case {
    int width, height;
    float size;
  };
  // A 9:16 phone, a 9:19.5 phone, a 3:4 tablet and a square window.
  const Case cases[] = {{540, 960, 5.0f}, {540, 1170, 6.0f}, {1536, 2048, 7.5f}, {800, 800, 4.0f}};
  for (const Case& c : cases) {
    Fixture f;
    engine::Screen::Of(f.engine).width = c.width;
    engine::Screen::Of(f.engine).height = c.height;
    f.camera.orthographicSize = c.size;
    f.camera.transform().localPosition = {1.0f, 2.0f, -10.0f};
    // The casts matter: 540 / 960 in integers would be 0, not 0.5625.
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_FLOAT_EQ(f.camera.aspect(), aspect);

    // The orthographic size is half the view's height. For 540 x 960 at size 5 the half width is
    // 2.8125, so x runs from -1.8125 to 3.8125 and y from -3 to 7. The z passed in is the distance
    // ahead of the camera, so 1 lands at -9.
    const Vector3 bl = f.camera.ViewportToWorldPoint({0, 0, 0});
    const Vector3 tr = f.camera.ViewportToWorldPoint({1, 1, 1});
    EXPECT_NEAR(bl.x, 1.0f - c.size * aspect, 1e-4f);
    EXPECT_NEAR(bl.y, 2.0f - c.size, 1e-4f);
    EXPECT_NEAR(bl.z, -10.0f, 1e-4f);
    EXPECT_NEAR(tr.x, 1.0f + c.size * aspect, 1e-4f);
    EXPECT_NEAR(tr.y, 2.0f + c.size, 1e-4f);
    EXPECT_NEAR(tr.z, -9.0f, 1e-4f);

    // The screen's top right pixel corner is the view's top right; the centre is the camera.
    const Vector3 top =
        f.camera.ScreenToWorldPoint({static_cast<float>(c.width), static_cast<float>(c.height), 10});
    EXPECT_NEAR(top.x, tr.x, 1e-4f);
    EXPECT_NEAR(top.y, tr.y, 1e-4f);
    EXPECT_NEAR(top.z, 0.0f, 1e-4f);
    const Vector3 mid = f.camera.ScreenToWorldPoint({c.width / 2.0f, c.height / 2.0f, 0});
    EXPECT_NEAR(mid.x, 1.0f, 1e-4f);
    EXPECT_NEAR(mid.y, 2.0f, 1e-4f);

    // The round trip returns z = 0 only if the screen point carries its depth, here 10 ahead of
    // the camera.
    const Vector3 world{-1.5f, 3.25f, 0.0f};
    const Vector3 back = f.camera.ScreenToWorldPoint(f.camera.WorldToScreenPoint(world));
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
    EXPECT_NEAR(back.z, world.z, 1e-4f);
  }
}

TEST(CameraTest, AnAspectOnceSetStaysWhenTheScreenChanges) {
  Fixture f;
  f.camera.SetAspect(0.75f);
  engine::Screen::Of(f.engine).width = 540;
  engine::Screen::Of(f.engine).height = 1170;
  EXPECT_FLOAT_EQ(f.camera.aspect(), 0.75f);
  // The view is 0.75 wide for every unit of height, whatever the pixels say.
  EXPECT_NEAR(f.camera.ViewportToWorldPoint({1, 0, 0}).x, 5.0f * 0.75f, 1e-5f);
  // After the reset the aspect follows the screen again: 540 / 1170, about 0.46.
  f.camera.ResetAspect();
  EXPECT_FLOAT_EQ(f.camera.aspect(), 540.0f / 1170.0f);
}

TEST(CameraTest, MainIsTheFirstEnabledCameraAndShakeDecaysToRest) {
  Fixture f;
  auto& second = f.scene.CreateObject("Second").AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(f.scene), &f.camera);
  f.camera.object().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(f.scene), &second);
  f.camera.object().SetActive(true);

  f.camera.Shake(0.5f, 0.3f);
  f.engine.SetTimeScale(0.0f);  // a paused game still shakes (unscaled time)
  f.engine.Advance(3);
  const Vector3 s = f.camera.shakeOffset;
  // The two axes are summed because either one alone may happen to be near zero.
  EXPECT_GT(std::fabs(s.x) + std::fabs(s.y), 0.0f);
  EXPECT_LE(std::fabs(s.x), 0.3f);
  // Conversions ignore the shake: input stays steady while the picture moves.
  EXPECT_NEAR(f.camera.ScreenToWorldPoint({270, 480, 0}).x, 0.0f, 1e-5f);
  // Exact equality follows, so the offset must end at zero, not merely close to it.
  f.engine.Advance(30);
  EXPECT_EQ(f.camera.shakeOffset, Vector3{});
}

}  // namespace
