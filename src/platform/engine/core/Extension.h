#pragma once

#include <memory>
#include <typeinfo>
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
    if (T* found = Find<T>()) return *found;
    return Add<T>(owner);
  }
  // Makes one; the caller knows there is none yet.
  template <typename T>
  T& Add(Owner& owner) {
    auto made = std::make_unique<T>(owner);
    T& ref = *made;
    items_.push_back({&typeid(T), std::move(made)});
    return ref;
  }
  template <typename T>
  T* Find() const {
    // Asked for many times a frame: the type's own record first, which is one pointer compare an
    // entry; comparing names (a type seen from two libraries has two records) only when that misses.
    const std::type_info& type = typeid(T);
    for (const Item& item : items_)
      if (item.type == &type) return static_cast<T*>(item.extension.get());
    for (const Item& item : items_)
      if (*item.type == type) return static_cast<T*>(item.extension.get());
    return nullptr;
  }
  void Clear() {
    while (!items_.empty()) items_.pop_back();
  }
  ~Extensions() { Clear(); }

 private:
  struct Item {
    const std::type_info* type;
    std::unique_ptr<Extension> extension;
  };
  std::vector<Item> items_;
};

}  // namespace engine
