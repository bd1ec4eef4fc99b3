/*
 * Drives the skeleton animation component from a JSON file on disk to the parts it computes for
 * drawing. The fixture writes a small skeleton into a temporary folder, points the engine's
 * skeleton library at that folder, and collects log warnings. Tests then pick animations and
 * skins, step time by hand with Advance, and compare the parts with values worked out from the key
 * times. Malformed files must raise a SceneError that names the file and the fault. The last two
 * tests leave the fixture out and load the game's own asset folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include <engine/core/ComponentRegistry.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneLoader.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/skeleton/SkeletonComponents.h>
#include <engine/skeleton/SkeletonLibrary.h>

namespace engine {
namespace {

using nlohmann::json;

// A small skeleton whose timings are easy to reason about.
const char* kTestSkeleton = R"({
  "slots": [
    {"name": "top", "sprite": "a_top", "position": [0, 1], "order": 2},
    {"name": "bottom", "sprite": "a_bottom", "scale": [2, 2], "color": "#808080", "order": 1}
  ],
  "skins": {"blue": {"top": "blue_top"}, "red": {"top": "red_top", "bottom": "red_bottom"}},
  "animations": {
    "idle": {"duration": 1.0, "slots": {"top": {"position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 1]}]}}},
    "shoot": {"duration": 0.2, "slots": {"top": {"rotation": [{"time": 0, "value": 0}, {"time": 0.1, "value": 10, "stepped": true}, {"time": 0.2, "value": 0}]}}},
    "fade": {"duration": 0.5, "slots": {"bottom": {"color": [{"time": 0, "value": "#FFFFFFFF"}, {"time": 0.5, "value": "#FFFFFF00"}],
                                                   "scale": [{"time": 0, "value": 1}, {"time": 0.5, "value": [0.5, 1]}]}}}
  }
})";

// Each test gets its own engine, scene and folder. The test name is part of the folder name, so
// two tests do not write into the same place.
class SkeletonTest : public ::testing::Test {
 protected:
  SkeletonTest() : engine(EngineOptions{.seed = 1, .headless = true}) {
    // The engine takes the scene over and the fixture keeps only a borrowed pointer, so it must
    // not be used once a test has put another scene in.
    scene = &engine.SetScene(std::make_unique<Scene>(engine, "Test", 0));
    dir = std::filesystem::temp_directory_path() /
          ("zamborra_skeleton_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "animations");
    Write("test", kTestSkeleton);
    // The root is the folder above "animations": a skeleton called "test" is read from
    // animations/test.json below it. The file has to be written before a component asks for it.
    SkeletonLibrary::Of(engine).SetAssetRoot(dir);
    // The sink captures this fixture, so it must not outlive it. Lines of other levels are dropped
    // while it is installed, which keeps the warning counts in the tests exact.
    previousSink = Log::SetSink([this](Log::Level level, std::string_view line) {
      if (level == Log::Level::Warning) warnings.emplace_back(line);
    });
  }
  ~SkeletonTest() override {
    // Put back in the destructor body, before any member goes. The engine is declared first and so
    // destroyed last, after the warnings vector; a warning logged during its teardown would
    // otherwise be added to a dead vector.
    Log::SetSink(previousSink);
    // The error_code overload reports a failed removal instead of throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // library is asked for the file.
    std::ofstream(dir / "animations" / (name + ".json")) << text;
  }
  SkeletonAnimation& Make(const char* skeleton = "test") {
    auto& o = scene->CreateObject("Skeleton");
    auto& s = o.AddComponent<SkeletonAnimation>();
    s.SetSkeleton(skeleton);
    return s;
  }
  // Parts run parallel to the draw order, not to the slot list. In the test skeleton "top" is slot
  // 0 and "bottom" slot 1, but their orders are 2 and 1, so the draw order is {1, 0} and "top" is
  // found at Parts()[1]. An unknown slot throws, so a misspelt name fails the test instead of
  // checking the wrong part.
  const SkeletonPart& PartFor(const SkeletonAnimation& s, const std::string& slot) {
    const auto& order = s.Data()->DrawOrder();
    for (std::size_t k = 0; k < order.size(); ++k)
      if (s.Data()->Slots()[order[k]].name == slot) return s.Parts()[k];
    throw std::runtime_error("no slot " + slot);
  }

  Engine engine;
  Scene* scene = nullptr;
  std::filesystem::path dir;
  std::vector<std::string> warnings;
  Log::Sink previousSink;
};

TEST_F(SkeletonTest, PartsFollowDrawOrderSetupPoseAndKeysRelativeToIt) {
  auto& s = Make();
  // Fatal on purpose of the indexing below: with fewer than two parts the next lines would read
  // past the end.
  ASSERT_EQ(s.Parts().size(), 2u);
  EXPECT_EQ(s.Parts()[0].sprite, "a_bottom");  // order 1 before order 2
  EXPECT_EQ(s.Parts()[1].sprite, "a_top");
  EXPECT_EQ(PartFor(s, "bottom").scale, (Vector2{2, 2}));
  EXPECT_EQ(PartFor(s, "top").position, (Vector2{0, 1}));

  s.SetAnimation(0, "idle", true);
  s.Advance(0.25f);
  EXPECT_NEAR(PartFor(s, "top").position.y, 1.25f, 1e-5f);  // setup 1 + key 0.25
  s.Advance(1.0f);                                          // looped: 0.25 into the second loop
  EXPECT_NEAR(PartFor(s, "top").position.y, 1.25f, 1e-4f);

  s.SetAnimation(0, "shoot", false);
  // The key goes from 0 to 10 degrees over 0.1 s, so 0.05 s in is halfway, at 5.
  s.Advance(0.05f);
  EXPECT_NEAR(PartFor(s, "top").rotation, 5.0f, 1e-4f);
  s.Advance(0.1f);  // 0.15: the stepped key holds 10 until the next key
  EXPECT_FLOAT_EQ(PartFor(s, "top").rotation, 10.0f);

  s.SetAnimation(0, "fade", false);
  // Halfway through the 0.5 s fade: alpha runs from 1 to 0 and gives 0.5, and the x scale key runs
  // from 1 to 0.5 and gives 0.75, times the setup scale of 2.
  s.Advance(0.25f);
  EXPECT_NEAR(PartFor(s, "bottom").color.a, 0.5f, 1e-5f);       // colour keys set the colour
  EXPECT_NEAR(PartFor(s, "bottom").scale.x, 2 * 0.75f, 1e-5f);  // scale keys multiply the setup
  // The first scale key is the single number 1, which stands for both axes, and the second has y
  // at 1 too, so y keeps its setup scale of 2.
  EXPECT_NEAR(PartFor(s, "bottom").scale.y, 2.0f, 1e-5f);
}

TEST_F(SkeletonTest, SetQueueLoopAndCompletionInOrder) {
  auto& s = Make();
  std::vector<std::string> done;
  // Each entry holds the track and the name, such as "0:shoot", so one vector comparison checks
  // the track, the name, the count and the order.
  auto sub = s.State().Complete.Subscribe(
      [&](int track, const std::string& name) { done.push_back(std::to_string(track) + ":" + name); });
  s.SetAnimation(0, "shoot", false);
  s.AddAnimation(0, "shoot", false);
  s.AddAnimation(0, "idle", true);
  EXPECT_EQ(s.CurrentAnimationName(0), "shoot");
  s.Advance(0.3f);  // first shoot ends at 0.2 and hands 0.1 s to the second
  EXPECT_EQ(done, (std::vector<std::string>{"0:shoot"}));
  EXPECT_NEAR(s.State().TrackTime(0), 0.1f, 1e-5f);
  // The second "shoot" goes from 0.1 to its full 0.2 s. Reaching the end exactly is enough to
  // complete it and to start "idle".
  s.Advance(0.1f);
  EXPECT_EQ(done, (std::vector<std::string>{"0:shoot", "0:shoot"}));
  EXPECT_EQ(s.CurrentAnimationName(0), "idle");
  // From the start of "idle", 2.05 s passes the loop ends at 1.0 and 2.0.
  s.Advance(2.05f);  // idle loops twice: one completion per loop end
  EXPECT_EQ(done, (std::vector<std::string>{"0:shoot", "0:shoot", "0:idle", "0:idle"}));
  EXPECT_TRUE(s.State().IsLooping(0));

  // Setting now drops the queue.
  s.SetAnimation(0, "shoot", false);
  s.AddAnimation(0, "fade", false);
  s.SetAnimation(0, "idle", true);
  // Runs past the first loop end of "idle" at 1.0, which is where an entry left in the queue would
  // have taken over.
  s.Advance(1.5f);
  EXPECT_EQ(s.CurrentAnimationName(0), "idle");
}

TEST_F(SkeletonTest, QueueWithDelayHoldsTheLastPoseThenStarts) {
  auto& s = Make();
  s.SetAnimation(0, "shoot", false);
  // The delay counts from the end of the animation before it: 0.2 + 0.5 puts the start of "idle"
  // at 0.7.
  s.AddAnimation(0, "idle", true, 0.5f);
  s.Advance(0.3f);  // shoot ended at 0.2; idle waits until 0.7
  EXPECT_EQ(s.CurrentAnimationName(0), "shoot");
  s.Advance(0.35f);  // 0.65
  EXPECT_EQ(s.CurrentAnimationName(0), "shoot");
  s.Advance(0.1f);  // 0.75: idle 0.05 in
  EXPECT_EQ(s.CurrentAnimationName(0), "idle");
  EXPECT_NEAR(s.State().TrackTime(0), 0.05f, 1e-5f);

  // After a looping animation the next one starts at the end of the loop being played.
  s.SetAnimation(0, "idle", true);
  s.Advance(0.3f);
  // Queued at 0.3 into a 1 s loop. The switch is due at 1.0, so "idle" must still be playing at
  // 0.9.
  s.AddAnimation(0, "shoot", false);
  s.Advance(0.6f);
  EXPECT_EQ(s.CurrentAnimationName(0), "idle");
  s.Advance(0.2f);  // 1.1
  EXPECT_EQ(s.CurrentAnimationName(0), "shoot");

  // On an empty track the delay counts from now.
  s.State().ClearTrack(1);
  // The two steps below stop at 0.15, short of the 0.2 delay, and at 0.25, past it.
  s.State().AddAnimation(1, "fade", false, 0.2f);
  s.Advance(0.15f);
  EXPECT_EQ(s.CurrentAnimationName(1), "");
  s.Advance(0.1f);
  EXPECT_EQ(s.CurrentAnimationName(1), "fade");
}

TEST_F(SkeletonTest, CompletionListenerMayPlayTheNextAnimation) {
  // The effect pool's pattern: when a burst ends, the effect is put back and may be replayed at once.
  auto& s = Make();
  int ends = 0;
  auto sub = s.State().Complete.Subscribe([&](int, const std::string& name) {
    ++ends;
    // Changes track 0 while Advance is still working on it, so the animation state has to cope
    // with being altered from inside its own event. The name check ends the chain: when "fade"
    // completes nothing new is started.
    if (name == "shoot") s.SetAnimation(0, "fade", false);
  });
  s.SetAnimation(0, "shoot", false);
  // Passes the end of "shoot" at 0.2. The listener starts "fade" within this same call, and at 0.5
  // s long it cannot have ended as well, so one completion is counted.
  s.Advance(0.25f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(s.CurrentAnimationName(0), "fade");
  s.Advance(1.0f);
  EXPECT_EQ(ends, 2);
  s.Advance(1.0f);
  EXPECT_EQ(ends, 2);  // a finished animation completes once
}

TEST_F(SkeletonTest, UnknownNamesWarnAndChangeNothing) {
  auto& s = Make();
  s.SetAnimation(0, "idle", true);
  // A valid skin is set first, so that the refused one below can be seen to leave it in place.
  EXPECT_TRUE(s.SetSkin("blue"));
  EXPECT_FALSE(s.SetAnimation(0, "dance", true));
  EXPECT_FALSE(s.AddAnimation(0, "dance", true));
  EXPECT_FALSE(s.SetSkin("tank_body_99"));
  EXPECT_EQ(s.CurrentAnimationName(0), "idle");
  EXPECT_EQ(s.Skin(), "blue");
  EXPECT_EQ(PartFor(s, "top").sprite, "blue_top");
  // One warning for each of the three refused calls, and none for the two valid ones. Fatal
  // because the entries are indexed next.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("dance"), std::string::npos);
  EXPECT_NE(warnings[2].find("tank_body_99"), std::string::npos);
}

TEST_F(SkeletonTest, SkinSwitchAndTint) {
  auto& s = Make();
  s.SetSkin("red");
  EXPECT_EQ(PartFor(s, "top").sprite, "red_top");
  EXPECT_EQ(PartFor(s, "bottom").sprite, "red_bottom");
  s.SetSkin("blue");  // slots the skin leaves out go back to their own sprite
  EXPECT_EQ(PartFor(s, "top").sprite, "blue_top");
  EXPECT_EQ(PartFor(s, "bottom").sprite, "a_bottom");

  const Color tint{1.0f, 0.5f, 0.25f, 0.6f};
  s.SetColor(tint);
  EXPECT_EQ(s.GetColor(), tint);
  // White times the tint is the tint itself, so an exact comparison holds here.
  EXPECT_EQ(PartFor(s, "top").color, tint);  // white slot
  const Color bottom = PartFor(s, "bottom").color;
  // The slot's #808080 has a green of 128/255, about 0.502; times the tint's 0.5 this is about
  // 0.251. The slot colour gives no alpha and counts as opaque, so only the tint's 0.6 is left
  // there.
  EXPECT_NEAR(bottom.g, 0.5f * 128.0f / 255.0f, 1e-3f);
  EXPECT_NEAR(bottom.a, 0.6f, 1e-5f);
  s.SetAnimation(0, "fade", false);
  s.Advance(0.25f);
  EXPECT_NEAR(PartFor(s, "bottom").color.a, 0.5f * 0.6f, 1e-5f);  // animated colour, then the tint
}

TEST_F(SkeletonTest, SceneFileFieldsAndScaledTime) {
  ComponentRegistry registry;
  // Scene files name components by a type string, and "SkeletonAnimation" means something to this
  // registry only after this call.
  RegisterSkeletonComponents(registry);
  const json doc = json::parse(R"({"objects": [{"name": "Tank", "components": [
      {"type": "SkeletonAnimation", "skeleton": "test", "skin": "red", "animation": "idle", "loop": true, "timeScale": 2}]}]})");
  // The loaded scene takes the place of the fixture's own, so the object is looked up through the
  // engine from here on.
  engine.SetScene(SceneLoader::LoadJson(engine, doc, "game.json", 1, registry));
  auto* s = engine.scene()->Find("Tank")->GetComponent<SkeletonAnimation>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Skin(), "red");
  EXPECT_EQ(s->CurrentAnimationName(0), "idle");
  // Fifteen steps make 0.25 s, that is 1/60 s each. The component's own time scale doubles it to
  // 0.5, still inside the first 1 s loop, so the track time has not wrapped.
  engine.Advance(15);  // 0.25 s at time scale 2
  EXPECT_NEAR(s->State().TrackTime(0), 0.5f, 1e-4f);
  // The engine's scale acts on top of the component's: 30 more steps at scale 0 add nothing,
  // although the component still runs at 2.
  engine.SetTimeScale(0);
  engine.Advance(30);
  EXPECT_NEAR(s->State().TrackTime(0), 0.5f, 1e-4f);
}

// A skeleton file's whole text and a piece of the message that loading it must give.
struct BadFile {
  const char* text;
  const char* problem;
};

TEST_F(SkeletonTest, MalformedFilesNameTheFileAndTheProblem) {
  // The rows go roughly from the outside in: the JSON itself, the slots, the skins, then the
  // animations with their properties and keys.
  const BadFile cases[] = {
      {"{ not json", "not valid JSON"},
      {"[]", "one JSON object"},
      {R"({"animations": {}})", "at least one slot"},
      {R"({"slots": [{"sprite": "x"}], "animations": {}})", "needs a \"name\""},
      {R"({"slots": [{"name": "a"}, {"name": "a"}], "animations": {}})", "appears twice"},
      {R"({"slots": [{"name": "a", "position": [1]}], "animations": {}})", "expected [x, y]"},
      {R"({"slots": [{"name": "a", "color": "blue"}], "animations": {}})", "expected a colour"},
      {R"({"slots": [{"name": "a"}]})", "named animations"},
      {R"({"slots": [{"name": "a"}], "skins": {"s": {"b": "x"}}, "animations": {}})", "unknown slot \"b\""},
      {R"({"slots": [{"name": "a"}], "animations": {"idle": {"slots": {"b": {}}}}})", "unknown slot"},
      {R"({"slots": [{"name": "a"}], "animations": {"idle": {"slots": {"a": {"wobble": [{"time": 0, "value": 1}]}}}}})",
       "unknown property \"wobble\""},
      {R"({"slots": [{"name": "a"}], "animations": {"idle": {"slots": {"a": {"rotation": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 2}]}}}}})",
       "key times must increase"},
      {R"({"slots": [{"name": "a"}], "animations": {"idle": {"slots": {"a": {"rotation": [{"value": 1}]}}}}})",
       "needs a \"time\""},
      {R"({"slots": [{"name": "a"}], "animations": {"idle": {"slots": {"a": {"scale": [{"time": 0, "value": "big"}]}}}}})",
       "expected [x, y] or a number"},
      {R"({"slots": [{"name": "a"}], "animations": {"idle": {"duration": -1}}})", "cannot be negative"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new name for each row, bad0, bad1 and so on, so no row can be answered with data or an
    // error that belongs to another.
    const std::string name = "bad" + std::to_string(n++);
    Write(name, c.text);
    try {
      SkeletonLibrary::Of(engine).Get(name);
      // Reached only when loading did not throw. The failure is recorded without leaving the loop,
      // so the remaining rows still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SceneError& e) {
      const std::string what = e.what();
      // The ".json" ending matters: "bad1" alone would also be found in a message about
      // bad10.json.
      EXPECT_NE(what.find(name + ".json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.problem), std::string::npos) << what;
    }
  }
  EXPECT_THROW(SkeletonLibrary::Of(engine).Get("missing"), SceneError);
  // This path leads back to the test.json that does exist, so the error must come from refusing
  // the name and not from a missing file.
  EXPECT_THROW(SkeletonLibrary::Of(engine).Get("../animations/test"), SceneError);
}

TEST_F(SkeletonTest, SceneFileWithABadSkeletonStopsLoadingWithTheFileNamed) {
  ComponentRegistry registry;
  RegisterSkeletonComponents(registry);
  // Well-formed JSON, but a skeleton needs at least one slot.
  Write("broken", R"({"slots": []})");
  const json doc = json::parse(
      R"({"objects": [{"name": "Fx", "components": [{"type": "SkeletonAnimation", "skeleton": "broken"}]}]})");
  try {
    SceneLoader::LoadJson(engine, doc, "game.json", 1, registry);
    ADD_FAILURE() << "loaded";
  } catch (const SceneError& e) {
    const std::string what = e.what();
    // Both names are needed: the scene file says where the skeleton is used, the skeleton file
    // says where the fault is.
    EXPECT_NE(what.find("game.json"), std::string::npos) << what;
    EXPECT_NE(what.find("broken.json"), std::string::npos) << what;
  }
}

// The game's own animation files: what the tank and the effects ask for is there, and every sprite
// they name exists in the sprite list.
TEST(SkeletonAssets, GameAnimationsHaveTheirAnimationsSkinsAndSprites) {
  Engine engine(EngineOptions{.headless = true});
  auto& library = SkeletonLibrary::Of(engine);
  library.SetAssetRoot(ZAMBORRA_ASSETS);
  std::set<std::string> sprites;
  const auto spriteList = std::filesystem::path(ZAMBORRA_ASSETS) / "art" / "sprites.json";
  // Without the list the set stays empty. The sprite checks below are then skipped, while
  // animations and skins are still checked.
  if (std::filesystem::exists(spriteList)) {
    const json list = SceneLoader::ReadJsonFile(spriteList);
    for (const auto& s : list["sprites"]) sprites.insert(s["name"].get<std::string>());
  }

  struct Expect {
    const char* file;
    // A negative length means that any length above zero will do.
    std::vector<std::pair<std::string, float>> animations;  // name, about how long
    // Null when the file has no skins to check; the slot name is then not read either.
    const char* skinPrefix;
    const char* skinSlot;
  };
  const Expect expects[] = {
      {"tank_body",
       {{"idle", -1}, {"shoot1", 0.15f}, {"shoot2", 0.15f}, {"gameover", -1}},
       "tank_body_",
       "body"},
      {"tank_wheels",
       {{"idle", -1}, {"shoot1", 0.15f}, {"shoot2", 0.15f}, {"gameover", -1}},
       "tank_wheels_",
       "wheels"},
      {"explosion",
       {{"active_1", 0.4f}, {"active_2", 0.4f}, {"bounce_1", 0.3f}, {"bounce_2", 0.3f}},
       nullptr,
       nullptr},
  };
  for (const auto& e : expects) {
    auto data = library.Get(e.file);
    for (const auto& [name, about] : e.animations) {
      const auto* anim = data->FindAnimation(name);
      ASSERT_NE(anim, nullptr) << e.file << " " << name;
      EXPECT_GT(anim->duration, 0.0f) << e.file << " " << name;
      if (about > 0) {
        EXPECT_NEAR(anim->duration, about, 0.05f) << e.file << " " << name;
      }
    }
    if (e.skinPrefix) {
      const int slot = data->FindSlot(e.skinSlot);
      // FindSlot answers with a negative number for an unknown name, and the result is used as an
      // index below.
      ASSERT_GE(slot, 0);
      // Skins are numbered from 1 to 8. Each must put the sprite of its own name in the slot: skin
      // "tank_body_3" shows sprite "tank_body_3".
      for (int n = 1; n <= 8; ++n) {
        const std::string skin = e.skinPrefix + std::to_string(n);
        const auto* s = data->FindSkin(skin);
        ASSERT_NE(s, nullptr) << skin;
        EXPECT_EQ(s->sprites[slot], skin);
        if (!sprites.empty()) {
          EXPECT_TRUE(sprites.count(skin)) << skin;
        }
      }
    }
    if (!sprites.empty()) {
      for (const auto& slot : data->Slots()) {
        EXPECT_TRUE(sprites.count(slot.sprite)) << e.file << " " << slot.sprite;
      }
    }
  }
}

// Effects are hidden outside their animations and end hidden, so a pooled effect left at its last pose
// shows nothing.
TEST(SkeletonAssets, EffectsEndInvisible) {
  Engine engine(EngineOptions{.headless = true});
  Scene& scene = engine.SetScene(std::make_unique<Scene>(engine, "Fx", 0));
  SkeletonLibrary::Of(engine).SetAssetRoot(ZAMBORRA_ASSETS);
  auto& fx = scene.CreateObject("Explosion").AddComponent<SkeletonAnimation>();
  fx.SetSkeleton("explosion");
  // No animation is set yet, so this is the setup pose, and there the alpha must be exactly zero.
  for (const auto& part : fx.Parts()) EXPECT_EQ(part.color.a, 0.0f) << part.sprite;
  for (const char* name : {"active_1", "active_2", "bounce_1", "bounce_2"}) {
    fx.SetAnimation(0, name, false);
    fx.Advance(0.1f);
    float shown = 0;
    // The highest alpha is taken because it is enough that one part shows; the others may still be
    // hidden at that moment.
    for (const auto& part : fx.Parts()) shown = std::max(shown, part.color.a);
    EXPECT_GT(shown, 0.5f) << name;
    // 1.1 s in all is well past the end of these effects, which last about 0.3 to 0.4 s, so the
    // last pose is what is checked.
    fx.Advance(1.0f);
    for (const auto& part : fx.Parts()) EXPECT_LT(part.color.a, 0.01f) << name << " " << part.sprite;
  }
}

}  // namespace
}  // namespace engine
