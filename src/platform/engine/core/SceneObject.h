#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <engine/core/Component.h>
#include <engine/core/Lifetime.h>
#include <engine/core/Transform.h>

namespace engine {

class Scene;

// dynamic_cast<T*> walks the component's bases comparing type names, and the lookups below make it for
// every component of every object they pass, every frame. Its answer is the same for every object of
// one type, so each T keeps the answers (where the T sits inside the component, or none) by type.
template <typename T>
T* ComponentCast(Component* c) {
  struct Answer {
    const std::type_info* type;
    std::ptrdiff_t offset;
  };
  static constexpr std::size_t kSlots = 64;
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  thread_local Answer answers[kSlots] = {};
  const std::type_info* type = &typeid(*c);
  std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (kSlots - 1);
  for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
    Answer& a = answers[i];
    if (a.type == type)
      return a.offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a.offset);
    if (a.type != nullptr) continue;
    T* t = dynamic_cast<T*>(c);
    a.type = type;
    a.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNone;
    return t;
  }
  return dynamic_cast<T*>(c);  // more types than slots: ask every time
}

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }

  int layer = 0;  // physics layer index (names in the scene file)

  // Own flag; activeInHierarchy also needs every parent active.
  bool activeSelf() const { return activeSelf_; }
  // Kept up to date on every activation and reparenting, so asking costs nothing (it is asked for
  // every component every frame).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Counts the objects switched on or off and the components enabled or disabled anywhere in the tree
  // under this object's top ancestor, so what is kept about one tree (the UI's) knows when it is out of
  // date without hearing of the others. A move to another tree changes Scene::HierarchyVersion instead.
  std::uint64_t TreeSwitchVersion() const {
    const SceneObject* top = this;
    while (top->parent_) top = top->parent_;
    return top->treeSwitches_;
  }

  SceneObject* Parent() const { return parent_; }
  // Keeps the world position unless keepWorld is false.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  const std::vector<SceneObject*>& Children() const { return children_; }
  SceneObject* FindChild(std::string_view path) const;  // "A/B/C" below this object
  std::string Path() const;                             // "Root/A/B"

  template <typename T>
  T& AddComponent() {
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    Attach(std::move(owned), T::kExecutionOrder);
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (auto* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  bool Destroyed() const { return destroyRequested_; }
  std::weak_ptr<void> LifeToken() const { return lifetime_.Token(); }

 private:
  friend class Scene;
  friend class Component;
  void Attach(std::unique_ptr<Component> c, int executionOrder);
  void PropagateActive(bool nowActive);
  // activeInHierarchy_ of this object and those below it, after its flag or its parent changed.
  void RefreshActiveInHierarchy();
  void CountSwitch();

  Scene& scene_;
  std::string name_;
  Transform transform_;
  Lifetime lifetime_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  std::uint64_t treeSwitches_ = 0;  // on a top object: see TreeSwitchVersion
};

}  // namespace engine
