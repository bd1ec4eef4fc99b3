/*
 * Checks the order in which a scene's drawables are listed for drawing, and how a particle system
 * fills and empties its pool. Each test builds its own headless engine through Fixture, adds
 * sprites, fake canvases or particle systems, and reads back object names or particle counts.
 * Nothing is rendered: the draw list itself is the result. Object creation order matters
 * throughout, since it decides ties.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/render/DrawContext.h>
#include <engine/render/Drawable.h>
#include <engine/render/ParticleSystem.h>
#include <engine/render/RenderWorld.h>
#include <engine/render/SpriteRenderer.h>

namespace {

// Stands in for a UI canvas: a drawable in the overlay or background pass.
class FakeCanvas final : public engine::Component, public engine::Drawable {
 public:
  engine::DrawPass pass = engine::DrawPass::Overlay;
  int order = 0;
  void Draw(engine::DrawContext&) override {}
  engine::DrawPass Pass() const override { return pass; }
  int SortingOrder() const override { return order; }
  // Registration follows the enabled state, so the canvas is in the scene's render world just
  // while it is enabled.
  void OnEnable() override { RegisterDrawable(scene()); }
  void OnDisable() override { UnregisterDrawable(); }
};

struct Fixture {
  engine::Engine engine{engine::EngineOptions{.seed = 1, .headless = true}};
  // Must stay below the engine member: members initialise in declaration order, and this reference
  // comes from it.
  engine::Scene& scene = engine.SetScene(std::make_unique<engine::Scene>(engine, "Test", 0));
  // The position in this list is the layer's sorting value: Background 0, Default 1, Foreground 2.
  Fixture() { scene.SetSettings({{"sortingLayers", {"Background", "Default", "Foreground"}}}); }

  engine::SpriteRenderer& Sprite(const char* name, const char* layer, int order) {
    auto& r = scene.CreateObject(name).AddComponent<engine::SpriteRenderer>();
    r.sprite = "white";
    r.SetSortingLayer(layer);
    r.SetSortingOrder(order);
    return r;
  }
  std::vector<std::string> Order() {
    std::vector<engine::Drawable*> list;
    engine::RenderWorld::Of(scene).BuildDrawList(list);
    std::vector<std::string> names;
    // A cross-cast between the two unrelated bases of one object; it works because every drawable
    // these tests add is also a Component.
    for (auto* d : list) names.push_back(dynamic_cast<engine::Component*>(d)->object().name());
    return names;
  }
};

TEST(DrawListTest, SortsByPassThenLayerThenOrderThenCreation) {
  Fixture f;
  auto& overlayTop = f.scene.CreateObject("HUD").AddComponent<FakeCanvas>();
  overlayTop.order = 5;
  f.scene.CreateObject("Menu").AddComponent<FakeCanvas>();
  auto& bg = f.scene.CreateObject("BackCanvas").AddComponent<FakeCanvas>();
  bg.pass = engine::DrawPass::Background;
  f.Sprite("ballA", "Default", 3);
  f.Sprite("skyline", "Background", 100);
  f.Sprite("ballB", "Default", 3);
  f.Sprite("label", "Foreground", -5);
  f.Sprite("floor", "Default", -2);
  auto& sparks = f.scene.CreateObject("sparks").AddComponent<engine::ParticleSystem>();
  sparks.SetSortingLayer("Default");
  sparks.SetSortingOrder(4);
  // The pass outranks everything, then the layer: skyline (order 100) precedes floor (-2), and
  // label (-5) follows sparks (4). ballA and ballB tie at 3, so creation decides. Menu (0)
  // precedes HUD (5) although HUD was created first.
  EXPECT_EQ(f.Order(), (std::vector<std::string>{"BackCanvas", "skyline", "floor", "ballA", "ballB", "sparks",
                                                 "label", "Menu", "HUD"}));
}

TEST(DrawListTest, ReenabledObjectsKeepTheirCreationPlaceAndDisabledOnesLeave) {
  Fixture f;
  auto& a = f.Sprite("a", "Default", 0);
  f.Sprite("b", "Default", 0);
  a.object().SetActive(false);
  EXPECT_EQ(f.Order(), (std::vector<std::string>{"b"}));
  a.object().SetActive(true);  // a pooled object coming back
  EXPECT_EQ(f.Order(), (std::vector<std::string>{"a", "b"}));
  a.SetEnabled(false);  // a renderer switched off leaves the list too
  EXPECT_EQ(f.Order(), (std::vector<std::string>{"b"}));
  a.SetEnabled(true);
  EXPECT_EQ(f.Order(), (std::vector<std::string>{"a", "b"}));
  f.scene.Destroy(&a.object());
  // A frame runs before the check, so the test does not require Destroy to take effect at once.
  f.engine.Advance(1);
  EXPECT_EQ(f.Order(), (std::vector<std::string>{"b"}));
}

// Removals leave gaps that are closed later (when the list is built, or when an addition finds more
// gaps than drawables): whichever closes them, a drawable removed afterwards must be the one that
// leaves, and the rest keep their order.
TEST(DrawListTest, RemovalsAcrossClosedGapsTakeOutTheRightDrawable) {
  Fixture f;
  std::vector<engine::SpriteRenderer*> s;
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
    s.push_back(&f.Sprite(name, "Default", 0));
  // Switches off a, b, c, e and f, which leaves d, g and h.
  for (int i : {0, 1, 2, 4, 5}) s[static_cast<std::size_t>(i)]->object().SetActive(false);
  f.Sprite("i", "Default", 0);  // five gaps among eight: this addition closes them
  s[6]->object().SetActive(false);
  s[1]->object().SetActive(true);
  // Counted before the list is built, so g's removal must already show: b, d, h and i remain.
  EXPECT_EQ(engine::RenderWorld::Of(f.scene).Count(), 4u);
  EXPECT_EQ(f.Order(), (std::vector<std::string>{"b", "d", "h", "i"}));
  s[7]->object().SetActive(false);  // its slot moved when the list was built
  s[3]->object().SetActive(false);
  EXPECT_EQ(f.Order(), (std::vector<std::string>{"b", "i"}));
}

TEST(DrawListTest, OrdersClampToSixteenBitsAndUnknownLayersSortFirst) {
  Fixture f;
  auto& r = f.Sprite("r", "Default", 0);
  // Clamped, not wrapped: 40000 cut down to sixteen bits would become -25536 and sort behind
  // everything instead of in front.
  const std::pair<int, int> cases[] = {{40000, 32767}, {-40000, -32768}, {32767, 32767}, {-12, -12}};
  for (auto [in, out] : cases) {
    r.SetSortingOrder(in);
    EXPECT_EQ(r.sortingOrder(), out) << in;
  }
  r.SetSortingLayer("NoSuchLayer");
  // The same value as Background, the first layer in the fixture's list.
  EXPECT_EQ(r.SortingLayer(), 0);
  r.SetSortingLayer("Foreground");
  EXPECT_EQ(r.SortingLayer(), 2);
}

TEST(ParticleSystemTest, EmitsUpToItsPoolAndExpiresWithoutGrowing) {
  Fixture f;
  auto& ps = f.scene.CreateObject("sparks").AddComponent<engine::ParticleSystem>();
  ps.maxParticles = 20;
  ps.startLifetime = 0.5f;
  ps.gravity = 10.0f;
  // With no starting speed, gravity alone moves the particles, so the later y check measures just
  // that.
  ps.startSpeed = 0.0f;
  ps.Emit(8, {1, 2, 0}, {1, 0, 0, 1});
  ASSERT_EQ(ps.ParticleCount(), 8);
  const auto* storage = ps.Particles().data();
  // Only 12 of the 50 fit beside the 8 already alive.
  ps.Emit(50, {0, 0, 0}, {1, 1, 1, 1});
  EXPECT_EQ(ps.ParticleCount(), 20);  // the extra ones are dropped, not allocated

  f.engine.AdvanceSeconds(0.25);
  EXPECT_EQ(ps.ParticleCount(), 20);
  EXPECT_LT(ps.Particles()[0].position.y, 2.0f);  // gravity pulls down
  // 0.55 s in total, past the 0.5 s lifetime; the check at 0.25 s came before it.
  f.engine.AdvanceSeconds(0.3);
  EXPECT_EQ(ps.ParticleCount(), 0);

  // Many bursts later the pool is still the same block of memory.
  for (int i = 0; i < 10; ++i) {
    ps.Emit(20, {0, 0, 0}, {1, 1, 1, 1});
    // Longer than the lifetime, so each burst is gone before the next one needs the whole pool.
    f.engine.AdvanceSeconds(0.6);
  }
  EXPECT_EQ(ps.Particles().data(), storage);
  EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(ParticleSystemTest, RateOverTimeRunsOnScaledTimeAndStopLetsParticlesFinish) {
  Fixture f;
  auto& snow = f.scene.CreateObject("snow").AddComponent<engine::ParticleSystem>();
  snow.rateOverTime = 10.0f;
  // Outlasts the whole test, and the pool is far from full, so the count changes only through
  // emission or Clear.
  snow.startLifetime = 100.0f;
  snow.maxParticles = 500;
  snow.emitBox = {10.0f, 0.0f};
  snow.startSpeed = 0.0f;
  snow.Play();
  f.engine.AdvanceSeconds(1.0);
  // 10 per second for one second; the tolerance of one allows for how emission falls on frame
  // boundaries.
  EXPECT_NEAR(snow.ParticleCount(), 10, 1);
  // The box is 10 wide and centred on the object, hence 5 to either side.
  for (const auto& p : snow.Particles()) EXPECT_LE(std::fabs(p.position.x), 5.0f);

  f.engine.SetTimeScale(0.0f);  // paused: nothing moves, nothing new
  const int before = snow.ParticleCount();
  f.engine.AdvanceSeconds(1.0);
  EXPECT_EQ(snow.ParticleCount(), before);

  f.engine.SetTimeScale(1.0f);
  snow.Stop();
  f.engine.AdvanceSeconds(1.0);
  EXPECT_EQ(snow.ParticleCount(), before);
  snow.Clear();
  EXPECT_EQ(snow.ParticleCount(), 0);
}

}  // namespace
