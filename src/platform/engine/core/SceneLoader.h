#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <engine/core/ComponentRegistry.h>
#include <engine/core/Prefab.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneStyles.h>

namespace engine {

// Builds scenes and template objects from JSON:
//   { "name": "Game", "layers": ["Default", "Target", ...], "settings": {...},
//     "templates": { "Bullet": { object } },
//     "objects": [ { "name": "...", "active": true, "layer": "Target", "position": [x, y],
//                    "rotation": 0, "scale": [1, 1], "components": [ { "type": "X", ...fields } ],
//                    "children": [ ... ] } ] }
// { "$include": "file.json" } anywhere is replaced by that file (relative to the including file).
//
// An object may be made from a template, with parameters and overrides:
//   { "name": "FirePower", "template": "UpgradeRow", "with": {"index": 1, "icon": "icon_firepower"},
//     "components": [{"type": "RectTransform", "anchoredPosition": [0, -307]}],
//     "children": [{"name": "Badge", "active": false}] }
// In the template a string "$index" becomes the parameter's value (any JSON value) and "${icon}" inside
// a longer string its text. The instance's keys then override the template's: a component by its type
// (its fields replace the template's), a child by its name (merged the same way), others added. An
// object's own "templates" serve its subtree, besides the file's. Inside an instance, a reference
// "./Path" starts at the instance's root. A load builds at most kMaxObjects objects and copies at most
// kMaxExpandedBytes through templates. A value of the wrong JSON type is a SceneError naming the file,
// the object and the member.
//
// A component may take its fields from a named style, its own fields laid over them:
//   "styles": { "Outlined": {"type": "Text", "outline": true, "outlineColor": "#1B1340"},
//               "Fill": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]} },
//   ... "components": [{"type": "Text", "style": "Outlined", "text": "PLAY"}]
// A style with a "type" serves only components of that type, and a component that names no type
// takes its style's: {"style": "Fill"} is a stretched RectTransform (an override in a template
// instance finds it by that type too). Styles are scoped as templates are (the
// file's, and an object's own for its subtree, inner ones first). A template object (a component's
// field) keeps the templates and styles seen where it was read. An unknown style is a SceneError naming the
// file, the object and the style.
class SceneLoader {
 public:
  static std::unique_ptr<Scene> LoadFile(Engine& engine, const std::filesystem::path& file, int buildIndex,
                                         const ComponentRegistry& registry = ComponentRegistry::Global());
  static std::unique_ptr<Scene> LoadJson(Engine& engine, const nlohmann::json& doc, const std::string& source,
                                         int buildIndex,
                                         const ComponentRegistry& registry = ComponentRegistry::Global());
  static SceneObject& Instantiate(Scene& scene, const Prefab& prefab, SceneObject* parent,
                                  const ComponentRegistry& registry = ComponentRegistry::Global());

  // Reads a JSON data file, resolving includes; a missing or malformed file throws SceneError.
  static nlohmann::json ReadJsonFile(const std::filesystem::path& file);

 private:
  friend class Fields;
  SceneLoader(Scene& scene, const ComponentRegistry& registry, std::string source);
  SceneObject& BuildObject(const nlohmann::json& node, SceneObject* parent, const std::string& where);
  SceneObject& BuildNode(const nlohmann::json& node, SceneObject* parent, const std::string& where,
                         bool instance);
  // The object an instance node stands for: its template with the parameters put in and its overrides.
  nlohmann::json Expand(const nlohmann::json& instance, const std::string& where);
  // Counts what an expansion is about to copy; past the limit the load stops naming `where`.
  void Charge(std::size_t bytes, const std::string& where);
  void ResolveAll();
  void Defer(std::string path, std::string where, const char* key, std::function<bool(SceneObject*)> set);

  struct PendingRef {
    std::string path;
    std::string where;
    std::string key;
    std::function<bool(SceneObject*)> set;
    // Where "./" paths start: the template instance being built, else the tree root or the scene.
    SceneObject* base = nullptr;
  };
  Scene& scene_;
  const ComponentRegistry& registry_;
  std::string source_;
  SceneObject* treeRoot_ = nullptr;
  SceneObject* firstMade_ = nullptr;
  SceneScopes templates_;
  SceneStyles styles_;
  SceneObject* instanceRoot_ = nullptr;
  int instanceDepth_ = 0;
  std::vector<PendingRef> pending_;
  // What one load may build, far above the game's own scenes: templates that multiply (a huge parameter
  // used over and over, a deep tree of templates) stop the load instead of filling the memory.
  static constexpr long long kMaxObjects = 200'000;
  static constexpr long long kMaxExpandedBytes = 256LL << 20;
  long long objects_ = 0;
  long long expandedBytes_ = 0;
};

}  // namespace engine
