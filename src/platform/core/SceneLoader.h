#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"

namespace engine {

// Builds scenes and template objects from JSON:
//   { "name": "Game", "layers": ["Default", "Target", ...], "settings": {...},
//     "templates": { "Bullet": { object } },
//     "objects": [ { "name": "...", "active": true, "layer": "Target", "position": [x, y],
//                    "rotation": 0, "scale": [1, 1], "components": [ { "type": "X", ...fields } ],
//                    "children": [ ... ] } ] }
// { "$include": "file.json" } anywhere is replaced by that file (relative to the including file).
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
  void ResolveAll();
  void Defer(std::string path, std::string where, const char* key, std::function<bool(SceneObject*)> set);

  struct PendingRef {
    std::string path;
    std::string where;
    std::string key;
    std::function<bool(SceneObject*)> set;
  };
  Scene& scene_;
  const ComponentRegistry& registry_;
  std::string source_;
  SceneObject* treeRoot_ = nullptr;
  std::shared_ptr<const nlohmann::json> templates_;
  std::vector<PendingRef> pending_;
};

}  // namespace engine
