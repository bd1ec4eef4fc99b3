/*
 * Maps names to factories that add a component of a fixed type to a given object, so text can
 * choose the type.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <engine/core/SceneObject.h>

namespace engine {

// Component types by the name the scene files use.
class ComponentRegistry {
 public:
  using Factory = std::function<Component&(SceneObject&)>;

  static ComponentRegistry& Global();

  template <typename T>
  void Add(std::string name) {
    // Adding a name again replaces its factory.
    factories_[std::move(name)] = [](SceneObject& o) -> Component& { return o.template AddComponent<T>(); };
  }
  const Factory* Find(std::string_view name) const;

 private:
  // The transparent comparison lets Find search with a string_view directly.
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
