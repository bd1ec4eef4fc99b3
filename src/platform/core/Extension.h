#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// Something a scene or the engine owns once, made on first use (the physics world of a scene, the
// tween runner of the engine). Destroyed in reverse order of creation, after the scene's objects.
class Extension {
 public:
  virtual ~Extension() = default;
};

template <typename Owner>
class Extensions {
 public:
  template <typename T>
  T& Get(Owner& owner) {
    for (auto& [type, ext] : items_)
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*ext);
    auto made = std::make_unique<T>(owner);
    T& ref = *made;
    items_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return ref;
  }
  template <typename T>
  T* Find() const {
    for (auto& [type, ext] : items_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(ext.get());
    return nullptr;
  }
  void Clear() {
    while (!items_.empty()) items_.pop_back();
  }
  ~Extensions() { Clear(); }

 private:
  std::vector<std::pair<std::type_index, std::unique_ptr<Extension>>> items_;
};

}  // namespace engine
