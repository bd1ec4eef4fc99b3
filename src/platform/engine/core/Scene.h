#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/SceneObject.h>

namespace engine {

class Engine;
struct Prefab;
class ComponentRegistry;

// Owns its objects. Destruction is deferred to the end of the frame.
class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A fresh copy of a template; Awake and OnEnable run before this returns (if it is active).
  SceneObject& Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
  // The component types templates are built from (the global registry unless the loader set one).
  void SetRegistry(const ComponentRegistry* registry) { registry_ = registry; }
  void Destroy(SceneObject* object);

  // "Root/Child/Grandchild"; the first root of that name.
  SceneObject* Find(std::string_view path) const;
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  // Counts the changes of which objects there are and which parent each has, so what is kept about
  // the tree's shape knows when it is out of date.
  std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }
  template <typename T>
  T* FindComponent(bool includeInactive = true) const {
    for (auto* root : roots_)
      if (auto* c = root->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }

  // While building, Awake and OnEnable wait until EndBuild (so authored references are set first).
  void BeginBuild() { ++building_; }
  void EndBuild();
  // Ends a build that failed half way: its references are unset, so nothing it made is woken (the
  // outermost failed build drops the whole batch; objects destroyed meanwhile are never woken).
  void AbandonBuild();

  // Physics layers by name; index 0 is "Default".
  void SetLayers(std::vector<std::string> names) { layers_ = std::move(names); }
  int LayerIndex(std::string_view name) const;  // -1 if unknown
  const std::string& LayerName(int index) const;
  const std::vector<std::string>& Layers() const { return layers_; }

  // Top-level authored settings of the scene file (physics matrix, camera, ...).
  const nlohmann::json& Settings() const;
  void SetSettings(nlohmann::json settings);

  template <typename T>
  T& Extension() {
    return extensions_.Get<T>(*this);
  }
  template <typename T>
  T* FindExtension() const {
    return extensions_.Find<T>();
  }

  // Frame phases, called by Engine.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  std::size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class SceneObject;
  friend class Component;
  void Register(Component& c);
  void Activate(Component& c);  // Awake if needed, then OnEnable
  // Notes a component that may have become ready to start (awake, active and enabled).
  void MayStart(Component& c) {
    if (!c.started_) toStart_.push_back(&c);
  }
  // Calls `call` on the list's active components; those that turn out to have none leave the list.
  static void RunEach(std::vector<Component*>& list, void (Component::*call)(), bool Component::*none);
  void Deactivate(Component& c);
  void MarkForDestroy(SceneObject& o);
  void DestroyNow(SceneObject& o);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::uint64_t hierarchyVersion_ = 0;
  // The components that became awake, active or enabled since the last start phase, so that phase
  // looks at those only and not at every pooled component still waiting (repeats are allowed).
  std::vector<Component*> toStart_;
  std::vector<Component*> started_;
  // The started components that may have an Update (LateUpdate), in start order.
  std::vector<Component*> updates_;
  std::vector<Component*> lateUpdates_;
  std::vector<Component*> toAwake_;
  std::vector<SceneObject*> toDestroy_;
  std::vector<std::string> layers_{"Default"};
  // Held by pointer so that this header needs only the JSON library's declarations.
  std::unique_ptr<nlohmann::json> settings_;
  std::uint64_t seq_ = 0;
  int building_ = 0;
  bool tearingDown_ = false;
  const ComponentRegistry* registry_ = nullptr;
  Extensions<Scene> extensions_;
};

}  // namespace engine
