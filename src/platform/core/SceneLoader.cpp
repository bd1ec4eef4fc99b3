/*
 * Turns JSON into live scene objects in two passes: BuildObject creates the object tree depth
 * first and deserializes its components, then ResolveAll connects the references that were
 * deferred on the way. The delay lets a field name an object that comes later in the file.
 * LoadFile reads the file with its includes and goes through LoadJson to a new scene; Instantiate
 * runs the same passes for one template inside an existing scene. Either way a BuildGuard spans
 * both passes.
 */
#include "platform/core/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "platform/core/Fields.h"
#include "platform/core/JsonTypes.h"
#include "platform/core/SceneError.h"

namespace engine {

namespace {
using nlohmann::json;

json ParseJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw SceneError(file.string() + ": cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return json::parse(text.str());
  } catch (const json::parse_error& e) {
    throw SceneError(file.string() + ": not valid JSON (" + e.what() + ")");
  }
}

// `includes` counts the files included on the way here, so a file that includes itself stops loading
// instead of recursing without end; how deeply one file nests its own objects does not count.
void ResolveIncludes(json& node, const std::filesystem::path& dir, int includes) {
  if (node.is_object()) {
    // Only an object whose sole key is $include is replaced; with other keys beside it, it is
    // walked as ordinary data.
    if (node.size() == 1 && node.contains("$include")) {
      if (!node["$include"].is_string()) throw SceneError(dir.string() + ": \"$include\" needs a file name");
      // Sixteen includes may follow one another in a chain; the seventeenth fails.
      if (includes >= 16) throw SceneError((dir / "").string() + ": includes nest too deeply");
      // The path is worked out before node is overwritten, as the name lives in node. Includes
      // inside the new file are relative to its own folder, hence parent_path below.
      const std::filesystem::path file = dir / node["$include"].get<std::string>();
      node = ParseJsonFile(file);
      ResolveIncludes(node, file.parent_path(), includes + 1);
      return;
    }
    for (auto& [key, value] : node.items()) ResolveIncludes(value, dir, includes);
  } else if (node.is_array()) {
    for (auto& value : node) ResolveIncludes(value, dir, includes);
  }
}

// Ends a build batch even when loading fails half way.
struct BuildGuard {
  // Must outlive the guard, which ends the batch through this reference.
  Scene& scene;
  explicit BuildGuard(Scene& s) : scene(s) { scene.BeginBuild(); }
  ~BuildGuard() { scene.EndBuild(); }
};
}  // namespace

json SceneLoader::ReadJsonFile(const std::filesystem::path& file) {
  json doc = ParseJsonFile(file);
  ResolveIncludes(doc, file.parent_path(), 0);
  return doc;
}

SceneLoader::SceneLoader(Scene& scene, const ComponentRegistry& registry, std::string source)
    : scene_(scene), registry_(registry), source_(std::move(source)) {}

std::unique_ptr<Scene> SceneLoader::LoadFile(Engine& engine, const std::filesystem::path& file,
                                             int buildIndex, const ComponentRegistry& registry) {
  return LoadJson(engine, ReadJsonFile(file), file.string(), buildIndex, registry);
}

std::unique_ptr<Scene> SceneLoader::LoadJson(Engine& engine, const json& doc, const std::string& source,
                                             int buildIndex, const ComponentRegistry& registry) {
  if (!doc.is_object()) throw SceneError(source + ": a scene file holds one JSON object");
  auto scene = std::make_unique<Scene>(engine, doc.value("name", source), buildIndex);
  scene->SetRegistry(&registry);
  // Layers come before objects, because BuildObject turns layer names into indices through the
  // scene.
  if (doc.contains("layers")) {
    std::vector<std::string> layers;
    try {
      layers = doc["layers"].get<std::vector<std::string>>();
    } catch (const json::exception&) {
      throw SceneError(source + ": \"layers\" must be a list of names");
    }
    if (layers.empty() || layers[0] != "Default")
      throw SceneError(source + ": the first layer must be \"Default\"");
    if (layers.size() > 32) throw SceneError(source + ": at most 32 layers");
    scene->SetLayers(std::move(layers));
  }
  if (doc.contains("settings")) scene->SetSettings(doc["settings"]);

  SceneLoader loader(*scene, registry, source);
  if (doc.contains("templates")) {
    if (!doc["templates"].is_object()) throw SceneError(source + ": \"templates\" must be an object");
    // Held by shared pointer, so the templates can outlive this loader and doc.
    loader.templates_ = std::make_shared<const json>(doc["templates"]);
  }
  {
    // The inner block closes the batch before the scene is handed out, and on success only after
    // the references are set.
    BuildGuard guard(*scene);
    if (doc.contains("objects")) {
      if (!doc["objects"].is_array()) throw SceneError(source + ": \"objects\" must be a list");
      for (const auto& node : doc["objects"]) loader.BuildObject(node, nullptr, source);
    }
    loader.ResolveAll();
  }
  return scene;
}

SceneObject& SceneLoader::Instantiate(Scene& scene, const Prefab& prefab, SceneObject* parent,
                                      const ComponentRegistry& registry) {
  if (!prefab) throw SceneError("instantiating an empty template");
  SceneLoader loader(scene, registry, prefab.source);
  loader.templates_ = prefab.templates;
  BuildGuard guard(scene);
  SceneObject* root = nullptr;
  try {
    root = &loader.BuildObject(*prefab.node, parent, prefab.source);
    // From here "." and "./" paths mean this copy, so several copies of one template do not pick
    // up each other's objects.
    loader.treeRoot_ = root;
    loader.ResolveAll();
  } catch (...) {
    // A reference that fails to resolve takes the finished tree with it, so the scene does not
    // keep a half-connected copy.
    if (root) scene.Destroy(root);
    throw;
  }
  return *root;
}

// Order matters: the object exists before its fields are read, so errors can give its path;
// components are created and read in file order, and children only after them. A component
// therefore cannot rely on its children while deserializing; such links have to go through Defer.
SceneObject& SceneLoader::BuildObject(const json& node, SceneObject* parent, const std::string& where) {
  if (!node.is_object() || !node.contains("name") || !node["name"].is_string())
    throw SceneError(where + ": every object needs a \"name\"");
  const std::string name = node["name"].get<std::string>();
  SceneObject& obj = scene_.CreateObject(name, parent);
  const std::string here = source_ + ": object \"" + obj.Path() + "\"";
  try {
    if (node.contains("active")) obj.SetActive(node["active"].get<bool>());
    if (node.contains("layer")) {
      const int layer = scene_.LayerIndex(node["layer"].get<std::string>());
      if (layer < 0) throw SceneError(here + ": unknown layer \"" + node["layer"].get<std::string>() + "\"");
      obj.layer = layer;
    }
    if (node.contains("position")) obj.transform().localPosition = node["position"].get<Vector3>();
    if (node.contains("rotation")) obj.transform().localRotation = node["rotation"].get<float>();
    if (node.contains("scale")) {
      const Vector3 s = node["scale"].get<Vector3>();
      // A two-number scale reads z as 0, which is replaced by 1: [2, 3] gives (2, 3, 1).
      obj.transform().localScale = {s.x, s.y, node["scale"].size() > 2 ? s.z : 1.0f};
    }
  } catch (const json::exception& e) {
    // Rethrown with the object's path, which the JSON library's own message does not have.
    throw SceneError(here + ": " + e.what());
  }
  if (node.contains("components")) {
    if (!node["components"].is_array()) throw SceneError(here + ": \"components\" must be a list");
    for (const auto& cj : node["components"]) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        throw SceneError(here + ": every component needs a \"type\"");
      const std::string type = cj["type"].get<std::string>();
      const auto* factory = registry_.Find(type);
      if (!factory) throw SceneError(here + ": unknown component type \"" + type + "\"");
      Component& c = (*factory)(obj);
      Fields fields(cj, *this, obj, here + ", component " + type);
      c.Deserialize(fields);
    }
  }
  if (node.contains("children")) {
    if (!node["children"].is_array()) throw SceneError(here + ": \"children\" must be a list");
    for (const auto& child : node["children"]) BuildObject(child, &obj, here);
  }
  return obj;
}

// set receives the object found and returns false when it lacks the expected component; it runs
// only in ResolveAll.
void SceneLoader::Defer(std::string path, std::string where, const char* key,
                        std::function<bool(SceneObject*)> set) {
  pending_.push_back({std::move(path), std::move(where), key, std::move(set)});
}

void SceneLoader::ResolveAll() {
  for (auto& ref : pending_) {
    SceneObject* target = nullptr;
    // Only Instantiate sets treeRoot_, so "." in a scene file finds nothing and throws.
    if (ref.path == ".") {
      target = treeRoot_;
    } else if (ref.path.rfind("./", 0) == 0) {
      // "./Gun/Barrel" looks for Gun/Barrel below the template's root, or in the whole scene when
      // there is no root.
      target = treeRoot_ ? treeRoot_->FindChild(ref.path.substr(2)) : scene_.Find(ref.path.substr(2));
    } else {
      target = scene_.Find(ref.path);
    }
    if (!target)
      throw SceneError(ref.where + ", field \"" + ref.key + "\": no object at path \"" + ref.path + "\"");
    if (!ref.set(target))
      throw SceneError(ref.where + ", field \"" + ref.key + "\": the object at \"" + ref.path +
                       "\" has no component of the expected type");
  }
  pending_.clear();
}

}  // namespace engine
