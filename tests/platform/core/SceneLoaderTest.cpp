/*
 * Checks how JSON scene files become scenes: objects, component fields, references between
 * objects, templates, styles and included files. Three small component types read their fields
 * through the loader and keep what they were given, so the tests can look at the result. Most
 * tests pass a document as text to Load, or to ErrorOf when the load has to fail, and then compare
 * objects or parts of the message. The tests on malformed and included files write real files into
 * the temporary folder. Several tests use documents that would grow without end or far too large,
 * to show that the loader stops them with an error.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/SceneLoader.h>

namespace engine {
namespace {

using nlohmann::json;

// Has one field of each kind the loader can fill: number, vector, colour, object, component and
// template. The defaults remain for fields the document leaves out.
struct Holder : Component {
  float speed = 1.0f;
  Vector2 spawn{};
  Color tint{};
  SceneObject* other = nullptr;
  Holder* peer = nullptr;
  Prefab bulletTemplate;
  // Notes whether the reference was already set when Awake ran, which cannot be seen afterwards.
  bool awokeWithPeer = false;
  void Deserialize(const Fields& f) override {
    f.Get("speed", speed);
    f.Get("spawn", spawn);
    f.Get("tint", tint);
    // A reference is written as a path in both cases; the type of the pointer decides whether the
    // object itself or a component on it is wanted.
    f.Ref("other", other);
    f.Ref("peer", peer);
    f.Template("bullet", bulletTemplate);
  }
  void Awake() override { awokeWithPeer = peer != nullptr; }
};

// A component whose parts must all be authored.
struct Needy : Component {
  SceneObject* part = nullptr;
  Holder* holder = nullptr;
  std::vector<Holder*> holders;
  void Deserialize(const Fields& f) override {
    // Unlike Ref, leaving this field out or giving null stops the load.
    f.RequiredRef("part", part);
    f.RequiredRef("holder", holder);
    f.RequiredRefs("holders", holders);
  }
};

// Counts the components woken; its part is only set once the load has resolved it.
struct Woken : Component {
  // Shared by all instances, so a test can ask whether any component was woken without having a
  // scene to search. The fixture's constructor sets it back to zero.
  static inline int count = 0;
  SceneObject* part = nullptr;
  void Deserialize(const Fields& f) override { f.RequiredRef("part", part); }
  void Awake() override {
    ++count;
    EXPECT_NE(part, nullptr) << "woken with its reference unset";
  }
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  // Component types are known to the loader by these registered names, which are what "type" in a
  // document refers to.
  SceneLoaderTest() {
    registry.Add<Holder>("Holder");
    registry.Add<Needy>("Needy");
    registry.Add<Woken>("Woken");
    Woken::count = 0;
  }
  // The file name given here is not opened; it is the name that error messages are expected to
  // carry.
  std::unique_ptr<Scene> Load(const char* text) {
    return SceneLoader::LoadJson(engine, json::parse(text), "test.json", 1, registry);
  }
  // Returns an empty text when the load succeeds, so a search for the expected words then fails as
  // it should.
  std::string ErrorOf(const char* text) {
    try {
      Load(text);
    } catch (const SceneError& e) {
      return e.what();
    }
    return "";
  }
  Engine engine{EngineOptions{.headless = true}};
  ComponentRegistry registry;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsReferencesAndTemplates) {
  // A refers to B/C, which comes later in the document. This works only if paths are resolved
  // after all objects have been made.
  auto scene = Load(R"({
    "layers": ["Default", "Target"],
    "templates": {"Bullet": {"name": "Bullet", "layer": "Target", "components": [{"type": "Holder", "speed": 9, "peer": "."}]}},
    "objects": [
      {"name": "A", "position": [1, 2], "components": [{"type": "Holder", "speed": 2.5, "spawn": [3, 4],
        "tint": "#FF000080", "other": "B/C", "peer": "B/C", "bullet": "Bullet"}]},
      {"name": "B", "active": false, "children": [{"name": "C", "components": [{"type": "Holder"}]}]}
    ]})");
  SceneObject* a = scene->Find("A");
  ASSERT_NE(a, nullptr);
  auto* h = a->GetComponent<Holder>();
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->spawn, Vector2(3, 4));
  EXPECT_FLOAT_EQ(h->tint.r, 1.0f);
  // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(h->other, scene->Find("B/C"));
  // References are in place before Awake, even one to an object further down the file.
  EXPECT_TRUE(h->awokeWithPeer);
  EXPECT_EQ(a->transform().Position(), Vector3(1, 2, 0));
  // C has no switch of its own in the document; it is off because its parent B is.
  EXPECT_FALSE(scene->Find("B/C")->activeInHierarchy());

  SceneObject& bullet = scene->Instantiate(h->bulletTemplate);
  EXPECT_EQ(bullet.layer, scene->LayerIndex("Target"));
  EXPECT_FLOAT_EQ(bullet.GetComponent<Holder>()->speed, 9.0f);
  // The path "." in a template means the object being made, so each copy points to itself and not
  // to a shared original.
  EXPECT_EQ(bullet.GetComponent<Holder>()->peer, bullet.GetComponent<Holder>());
  SceneObject& second = scene->Instantiate(h->bulletTemplate);
  EXPECT_NE(&second, &bullet);
}

TEST_F(SceneLoaderTest, ErrorsNameTheFileTheObjectAndTheProblem) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each document has a single fault, so the message can be tied to it. In the one with "peer", B
  // exists but has no Holder, which is reported differently from a path that leads nowhere.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "unknown component type \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "other": "Missing"}]}]})",
       "no object at path \"Missing\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": "fast"}]}]})",
       "field \"speed\""},
      {R"({"objects": [{"name": "A", "layer": "Ghost"}]})", "unknown layer \"Ghost\""},
      {R"({"objects": [{"components": []}]})", "needs a \"name\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "peer": "B"}]}, {"name": "B"}]})",
       "has no component of the expected type"},
      {R"({"name": 5, "objects": []})", "\"name\" must be a text"},
      {R"({"name": ["Game"]})", "\"name\" must be a text"},
  };
  for (const auto& c : cases) {
    const std::string message = ErrorOf(c.text);
    // The file name has to be in each message, whatever the fault.
    EXPECT_NE(message.find("test.json"), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.text << " -> " << message;
  }
}

TEST_F(SceneLoaderTest, ARequiredPartLeftOutNullOrMistypedStopsTheLoadNamingObjectAndField) {
  // The same path H is used for the object and for its Holder, and H is declared after the
  // component that needs it.
  const char* good =
      R"({"objects": [{"name": "UI", "children": [{"name": "N", "components": [{"type": "Needy",
      "part": "H", "holder": "H", "holders": ["H", "H"]}]}]}, {"name": "H", "components": [{"type": "Holder"}]}]})";
  auto scene = Load(good);
  auto* needy = scene->Find("UI/N")->GetComponent<Needy>();
  EXPECT_EQ(needy->holder, scene->Find("H")->GetComponent<Holder>());
  // The list names the same object twice and keeps both entries.
  EXPECT_EQ(needy->holders.size(), 2u);

  struct Case {
    // A piece of JSON that is put into the Needy component below, right after its type.
    const char* fields;
    const char* field;
    const char* problem;
  };
  // An empty "holders" list is accepted, so the first five cases fail on the field they name and
  // not on the list. The last one leaves the list out, which is an error.
  const Case cases[] = {
      {R"("holder": "H", "holders": [])", "part", "missing"},
      {R"("part": null, "holder": "H", "holders": [])", "part", "cannot be null"},
      {R"("part": "H", "holders": [])", "holder", "missing"},
      {R"("part": "H", "holder": "Hh", "holders": [])", "holder", "no object at path \"Hh\""},
      {R"("part": "H", "holder": "UI", "holders": [])", "holder", "no component of the expected type"},
      {R"("part": "H", "holder": "H")", "holders", "missing"},
  };
  for (const auto& c : cases) {
    // The fixed text ends with a comma after the type, so the piece must hold at least one field
    // and no comma at either end.
    const std::string text = std::string(R"({"objects": [{"name": "UI", "children": [{"name": "N",
        "components": [{"type": "Needy", )") +
                             c.fields + R"(}]}]}, {"name": "H", "components": [{"type": "Holder"}]}]})";
    const std::string message = ErrorOf(text.c_str());
    SCOPED_TRACE(message);
    // The object is named by its full path, UI/N, since short names may occur more than once in a
    // scene.
    EXPECT_NE(message.find("test.json: object \"UI/N\", component Needy"), std::string::npos);
    EXPECT_NE(message.find(std::string("field \"") + c.field + "\""), std::string::npos);
    EXPECT_NE(message.find(c.problem), std::string::npos);
  }
}

TEST_F(SceneLoaderTest, ObjectsMadeFromTemplatesTakeParametersOverridesAndTheirOwnReferences) {
  // A value that is just "$y" is replaced by the parameter itself and stays a number, while
  // "${tint}80" is joined into a longer text. The "with" block of each instance supplies the
  // values.
  auto scene = Load(R"({"objects": [{"name": "Menu", "templates": {
      "Row": {"name": "Row", "position": [0, "$y"], "components": [{"type": "Holder", "speed": "$speed",
        "other": "./Label", "peer": "./Label"}], "children": [
        {"name": "Label", "components": [{"type": "Holder", "speed": 1}]},
        {"name": "Icon", "components": [{"type": "Holder", "tint": "${tint}80", "other": "."}]}]}},
    "children": [
      {"name": "A", "template": "Row", "with": {"y": -10, "speed": 3, "tint": "#FF0000"}},
      {"name": "B", "template": "Row", "with": {"y": -20, "speed": 4, "tint": "#00FF00"}, "scale": [2, 2],
       "components": [{"type": "Holder", "spawn": [5, 6]}],
       "children": [{"name": "Label", "active": false}, {"name": "Extra"}]}]}]})");
  SceneObject* a = scene->Find("Menu/A");
  SceneObject* b = scene->Find("Menu/B");
  // Ends the test here if either is null, as the lines below read through both.
  ASSERT_TRUE(a && b);
  // The position comes from the parameter "y" of this instance, as a number.
  EXPECT_EQ(a->transform().localPosition.y, -10.0f);
  EXPECT_EQ(a->GetComponent<Holder>()->speed, 3.0f);
  // "./" starts at each instance's root, "." is the instance itself.
  EXPECT_EQ(a->GetComponent<Holder>()->peer, scene->Find("Menu/A/Label")->GetComponent<Holder>());
  EXPECT_EQ(b->GetComponent<Holder>()->other, scene->Find("Menu/B/Label"));
  EXPECT_EQ(scene->Find("Menu/B/Icon")->GetComponent<Holder>()->other, b);
  // The parameter "#00FF00" followed by "80" gives "#00FF0080", a half transparent green.
  EXPECT_EQ(scene->Find("Menu/B/Icon")->GetComponent<Holder>()->tint, Color::FromHex("#00FF0080"));
  // Overrides: a component's fields by its type, a child by its name, new children added.
  EXPECT_EQ(b->GetComponent<Holder>()->spawn, (Vector2{5, 6}));
  EXPECT_EQ(b->GetComponent<Holder>()->speed, 4.0f) << "fields not overridden stay";
  // The override of type Holder was merged into the template's Holder; a count of 2 would mean
  // that it was added as a second component.
  EXPECT_EQ(b->Components().size(), 1u);
  EXPECT_EQ(b->transform().localScale.x, 2.0f);
  EXPECT_FALSE(scene->Find("Menu/B/Label")->activeSelf());
  // Changes made by B's overrides must not reach A, which was made from the same template.
  EXPECT_TRUE(scene->Find("Menu/A/Label")->activeSelf());
  EXPECT_NE(scene->Find("Menu/B/Extra"), nullptr);
  EXPECT_EQ(scene->Find("Menu/A/Extra"), nullptr);

  // The template T that contains itself has to end in an error about depth instead of endless
  // recursion.
  const struct {
    const char* text;
    const char* expected;
  } errors[] = {
      {R"({"objects": [{"name": "A", "template": "Nope"}]})", "no template named \"Nope\""},
      {R"({"templates": {"T": {"name": "T", "position": [0, "$y"]}},
          "objects": [{"name": "A", "template": "T", "with": {"x": 1}}]})",
       "the template needs \"y\" in \"with\""},
      {R"({"templates": {"T": {"name": "T", "children": [{"name": "C", "template": "T"}]}},
          "objects": [{"name": "A", "template": "T"}]})",
       "templates nest too deeply"},
      // A template's scope is its object's subtree.
      {R"({"objects": [{"name": "A", "templates": {"T": {"name": "T"}}}, {"name": "B", "template": "T"}]})",
       "no template named \"T\""},
  };
  for (const auto& e : errors) {
    const std::string message = ErrorOf(e.text);
    EXPECT_NE(message.find(e.expected), std::string::npos) << e.text << " -> " << message;
  }
}

TEST_F(SceneLoaderTest, ComponentsTakeTheirStyleUnderTheirOwnFieldsInnerStylesFirst) {
  // The name "Fast" is defined twice, for the whole file and again inside Menu, so the results
  // show which one each component found.
  auto scene = Load(R"({
    "styles": {"Fast": {"type": "Holder", "speed": 7, "tint": "#FF0000"}, "Aimed": {"type": "Holder", "spawn": [1, 2]}},
    "objects": [
      {"name": "A", "components": [{"type": "Holder", "style": "Fast", "tint": "#00FF00", "bullet": {
        "name": "Shot", "components": [{"type": "Holder", "style": "Fast"}]}}]},
      {"name": "Menu", "styles": {"Fast": {"speed": 9}}, "templates": {"Row": {"name": "Row",
        "components": [{"style": "Aimed", "other": "./Label"}], "children": [{"name": "Label"}]}},
        "children": [{"name": "B", "components": [{"type": "Holder", "style": "Fast", "bullet": {
          "name": "Shot", "components": [{"type": "Holder", "style": "Fast"}]}}]},
          {"name": "R", "template": "Row", "components": [{"type": "Holder", "spawn": [3, 4], "bullet": "Row"}]}]}]})");
  auto* a = scene->Find("A")->GetComponent<Holder>();
  // A lies outside Menu and therefore gets the file's style.
  EXPECT_EQ(a->speed, 7.0f);
  EXPECT_EQ(a->tint, Color::FromHex("#00FF00")) << "the component's own field wins";
  auto* b = scene->Find("Menu/B")->GetComponent<Holder>();
  EXPECT_EQ(b->speed, 9.0f) << "the object's own style hides the file's";
  EXPECT_EQ(b->tint, Color{}) << "an inner style replaces the outer one whole";
  // A component without a type takes its style's, and an instance's override finds it by that type.
  EXPECT_EQ(scene->Find("Menu/R")->GetComponent<Holder>()->spawn, Vector2(3, 4));
  // The row's component has no type of its own and takes Holder from its style. The instance's
  // override must be merged into it, not added beside it.
  EXPECT_EQ(scene->Find("Menu/R")->Components().size(), 1u);
  EXPECT_EQ(scene->Find("Menu/R")->GetComponent<Holder>()->other, scene->Find("Menu/R/Label"));
  // A template object keeps the styles seen where it was read.
  EXPECT_EQ(scene->Instantiate(a->bulletTemplate).GetComponent<Holder>()->speed, 7.0f);
  // The same style name inside Menu leads to the inner version, with its speed of 9.
  EXPECT_EQ(scene->Instantiate(b->bulletTemplate).GetComponent<Holder>()->speed, 9.0f);
  // ... and the templates: a row made afresh from the menu's own template, with its style.
  SceneObject& row = scene->Instantiate(scene->Find("Menu/R")->GetComponent<Holder>()->bulletTemplate);
  // A fresh row has the style's value; the [3, 4] that R used as an override belongs to R alone.
  EXPECT_EQ(row.GetComponent<Holder>()->spawn, Vector2(1, 2));
  // The path "./Label" again starts at the new row, so it finds the row's own label and not the
  // one under R.
  EXPECT_EQ(row.GetComponent<Holder>()->other, row.FindChild("Label"));

  // The messages name the object and, where its type is known, the component. A style that states
  // a type can be used only by components of that type.
  const struct {
    const char* text;
    const char* expected;
  } errors[] = {
      {R"({"objects": [{"name": "UI", "children": [{"name": "N", "components": [{"type": "Holder", "style": "Nope"}]}]}]})",
       "test.json: object \"UI/N\", component Holder: no style named \"Nope\""},
      {R"({"styles": {"T": {"type": "Needy"}}, "objects": [{"name": "A", "components": [{"type": "Holder", "style": "T"}]}]})",
       "test.json: object \"A\", component Holder: the style \"T\" is for \"Needy\" components"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "style": 3}]}]})",
       "\"style\" needs a style name"},
      {R"({"styles": {"T": {"speed": 2}}, "objects": [{"name": "A", "components": [{"style": "T"}]}]})",
       "test.json: object \"A\": every component needs a \"type\" (its own or its style's)"},
      {R"({"styles": {"T": 1}, "objects": [{"name": "A", "components": [{"type": "Holder", "style": "T"}]}]})",
       "the style \"T\" must be an object"},
      {R"({"styles": [], "objects": []})", "test.json: \"styles\" must be an object"},
      // A style's scope is its object's subtree.
      {R"({"objects": [{"name": "A", "styles": {"T": {}}}, {"name": "B", "components": [{"type": "Holder", "style": "T"}]}]})",
       "object \"B\", component Holder: no style named \"T\""},
  };
  for (const auto& e : errors) {
    const std::string message = ErrorOf(e.text);
    EXPECT_NE(message.find(e.expected), std::string::npos) << e.text << " -> " << message;
  }
}

// Templates that multiply stop the load, naming the file and the template, long before the memory or
// the time they would take.
TEST_F(SceneLoaderTest, TemplatesThatExpandPastTheLimitsStopTheLoadNamingTheTemplate) {
  // One 4 MB parameter put into a template 100 times over.
  json big = json::parse(R"({"templates": {"Wide": {"name": "W", "components": [{"type": "Holder"}]}},
                             "objects": [{"name": "A", "template": "Wide"}]})");
  // A reference into the document, so the loop below changes the template inside it.
  json& wide = big["templates"]["Wide"];
  // Each field is just a few characters here and becomes 4 MB when the parameter is put in, about
  // 400 MB in all.
  for (int i = 0; i < 100; ++i) wide["copy" + std::to_string(i)] = "$text";
  big["objects"][0]["with"]["text"] = std::string(4 << 20, 'x');
  // A binary tree of templates 24 levels deep: 16 million objects.
  json tree = json::parse(
      R"({"templates": {"T0": {"name": "Leaf"}}, "objects": [{"name": "Root", "template": "T24"}]})");
  // Each level uses the one below twice, so T1 has 2 leaves, T2 has 4 and T24 has 2 to the power
  // 24, or 16,777,216. The document itself stays small, with 25 templates.
  for (int level = 1; level <= 24; ++level) {
    const std::string below = "T" + std::to_string(level - 1);
    tree["templates"]["T" + std::to_string(level)] = {
        {"name", "N"},
        {"children", {{{"name", "L"}, {"template", below}}, {{"name", "R"}, {"template", below}}}}};
  }
  // For the tree the expected name stops after the letter T, because the level at which the limit
  // is hit is left open.
  const struct {
    const json* doc;
    const char* problem;
    const char* templateName;
  } cases[] = {{&big, "expand past", "template \"Wide\""}, {&tree, "more than", "template \"T"}};
  for (const auto& c : cases) {
    std::string message;
    try {
      SceneLoader::LoadJson(engine, *c.doc, "many.json", 1, registry);
    } catch (const SceneError& e) {
      message = e.what();
    }
    SCOPED_TRACE(message);
    // Position 0 is the only one tried, so this checks that the message begins with the file name.
    EXPECT_EQ(message.rfind("many.json", 0), 0u);
    EXPECT_NE(message.find(c.problem), std::string::npos);
    EXPECT_NE(message.find(c.templateName), std::string::npos);
  }
}

// A load that fails half way wakes nothing it made: their references were never set.
TEST_F(SceneLoaderTest, AFailedLoadOrTemplateWakesNothingItMade) {
  // A is complete and valid and comes first; B then fails on its layer. The comparison with an
  // empty text makes sure that the load really failed.
  EXPECT_NE(ErrorOf(R"({"objects": [{"name": "A", "components": [{"type": "Woken", "part": "A"}]},
                                    {"name": "B", "layer": "Ghost"}]})"),
            "");
  // A's component had been made by then, so it would count here if objects were woken one by one
  // during the load.
  EXPECT_EQ(Woken::count, 0);

  // The load itself succeeds although the template holds an unknown component type, since a
  // template's components are made when it is instantiated.
  Scene& scene = engine.SetScene(Load(R"({"templates": {"Bad": {"name": "T", "children": [
                          {"name": "W", "components": [{"type": "Woken", "part": "."}]},
                          {"name": "X", "components": [{"type": "Nope"}]}]}},
                        "objects": [{"name": "Holder", "components": [{"type": "Holder", "bullet": "Bad"}]}]})"));
  const Prefab& bad = scene.Find("Holder")->GetComponent<Holder>()->bulletTemplate;
  // The first child can be made and the second cannot, so the failure comes with part of the
  // template already built. The test's own registry is passed so that Woken and Holder are known.
  EXPECT_THROW(SceneLoader::Instantiate(scene, bad, nullptr, registry), SceneError);
  // A frame is run in case something left behind would be woken later.
  engine.Advance(1);
  EXPECT_EQ(Woken::count, 0);
  // The half-built root must be out of the scene as well, not just asleep.
  EXPECT_EQ(scene.Find("T"), nullptr);
}

TEST_F(SceneLoaderTest, MalformedFileIsReportedWithItsPath) {
  // The path has to appear in the message, so it is kept in a variable for the check and for the
  // removal at the end.
  const auto path = std::filesystem::temp_directory_path() / "zamborra_bad_scene.json";
  { std::ofstream(path) << "{ \"objects\": [ }"; }
  try {
    SceneLoader::LoadFile(engine, path, 1, registry);
    FAIL() << "expected an error";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
    // The parser's own error must arrive as a SceneError with the file named, not as an exception
    // of the JSON library.
    EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos);
  }
  std::filesystem::remove(path);
}

// An included file may nest its objects as deeply as a screen needs; only a chain of includes that
// never ends (a file including itself) stops loading.
TEST_F(SceneLoaderTest, IncludesCountFilesNotNesting) {
  // Real files are needed here, because includes are looked up on disk next to the file that names
  // them.
  const auto dir = std::filesystem::temp_directory_path() / "zamborra_include_test";
  std::filesystem::create_directories(dir);
  std::string deep = R"({"name": "Leaf"})";
  // Each pass wraps the text so far in one more object. The last pass is the outermost, so the
  // tree runs from N19 down to N0 and then Leaf.
  for (int i = 0; i < 20; ++i)
    deep = R"({"name": "N)" + std::to_string(i) + R"(", "children": [)" + deep + "]}";
  { std::ofstream(dir / "deep.json") << deep; }
  { std::ofstream(dir / "scene.json") << R"({"objects": [{"$include": "deep.json"}]})"; }
  { std::ofstream(dir / "loop.json") << R"({"objects": [{"$include": "loop.json"}]})"; }
  auto scene = SceneLoader::LoadFile(engine, dir / "scene.json", 1, registry);
  std::string path = "N19";
  // Builds the matching path N19/N18/.../N0, starting from the outside.
  for (int i = 18; i >= 0; --i) path += "/N" + std::to_string(i);
  EXPECT_NE(scene->Find(path + "/Leaf"), nullptr);
  try {
    SceneLoader::LoadFile(engine, dir / "loop.json", 1, registry);
    FAIL() << "expected an error";
  } catch (const SceneError& e) {
    // The file that includes itself must end with a message about the cycle, while the 20 levels
    // above loaded without complaint.
    EXPECT_NE(std::string(e.what()).find("includes itself"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SceneLoaderTest, IncludeCyclesAndRunawayNestingAreRefusedNamingTheFile) {
  const auto dir = std::filesystem::temp_directory_path() / "zamborra_includes";
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is written and closed before the next statement reads
  // it.
  auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name) << text; };
  write("self.json", R"({"$include": "self.json"})");
  write("ping.json", R"({"objects": [{"$include": "pong.json"}]})");
  write("pong.json", R"({"name": "P", "children": [{"$include": "ping.json"}]})");
  // 150 levels here and 150 in the included file: each fine alone, too deep together.
  write("deep-inner.json", std::string(150, '[') + std::string(150, ']'));
  // The nesting is counted across the include: 150 levels here and 150 in the inner file make
  // about 300 in the combined document.
  write("deep.json", std::string(150, '[') + R"({"$include": "deep-inner.json"})" + std::string(150, ']'));
  // One bracket and 100,000 more give the 100,001 levels that the message must state. So many
  // levels could overflow the stack of a recursive reader, so they have to be counted first.
  write("flat.json", "[" + std::string(100'000, '[') + std::string(100'000, ']') + "]");
  // Ten files each including the next twice: 1024 copies of the last one.
  for (int i = 0; i < 10; ++i)
    write(fmt::format("twice{}.json", i).c_str(),
          fmt::format(R"([{{"$include": "twice{0}.json"}}, {{"$include": "twice{0}.json"}}])", i + 1));
  // Ends the chain with a plain number. Fully expanded, twice0 would need 2 + 4 + ... + 1024 =
  // 2046 includes, past the limit of 1000 although no file includes itself.
  write("twice10.json", "1");
  // The text is correct JSON, but the number cannot be stored; it still has to be reported as a
  // SceneError with the file's name.
  write("overflow.json", "[1e400]");  // beyond a double: the library throws out_of_range, not parse_error
  // For the cycles the whole chain of files is expected, from the first one back to the one
  // repeated.
  const struct {
    const char* file;
    const char* expected;
  } cases[] = {
      {"self.json", "includes itself (self.json -> self.json)"},
      {"ping.json", "includes itself (ping.json -> pong.json -> ping.json)"},
      {"deep.json", "nests"},
      {"flat.json", "nests 100001 levels deep"},
      {"twice0.json", "more than 1000 includes"},
      {"overflow.json", "not valid JSON"},
  };
  for (const auto& c : cases) {
    try {
      // This call reads a file and puts its includes in place without building a scene, so the
      // files need not look like scenes.
      SceneLoader::ReadJsonFile(dir / c.file);
      ADD_FAILURE() << "read " << c.file;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      // The folder is looked for as well, so a bare file name in the message is not enough.
      EXPECT_NE(std::string(e.what()).find(dir.string()), std::string::npos) << e.what();
    }
  }
  // The same file included side by side is no cycle.
  write("twice9.json", R"([{"$include": "twice10.json"}, {"$include": "twice10.json"}])");
  // Each include is replaced by the content of its file, which may be any JSON value, here the
  // number 1.
  EXPECT_EQ(SceneLoader::ReadJsonFile(dir / "twice9.json"), json::parse("[1, 1]"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
