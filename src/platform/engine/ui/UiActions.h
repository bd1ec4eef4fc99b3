#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <engine/core/SceneObject.h>

namespace engine {

struct UiActionEntry {
  std::string typeName;
  std::string name;
  bool takesArg = false;
  std::function<Component*(SceneObject&)> find;
  std::function<void(Component&, const nlohmann::json&)> invoke;
};

// The public operations that scene files may bind to controls, by name. The game registers them at
// start-up:
//   UiActions::Global().Add<UIManager>("UIManager", "Pause", &UIManager::Pause);
//   UiActions::Global().Add<UpgradeUIManager>("UpgradeUIManager", "BuyWithCoins",
//   &UpgradeUIManager::BuyWithCoins);
// A binding names the operation as "Pause" or, where names repeat across types, "UIManager.Pause"; a
// plain name is looked up among the types registered under it that the target object carries.
class UiActions {
 public:
  static UiActions& Global();

  template <typename T, typename R>
  void Add(std::string typeName, std::string name, R (T::*fn)()) {
    Insert<T>(std::move(typeName), std::move(name), false, [fn](T& t, const nlohmann::json&) { (t.*fn)(); });
  }
  template <typename T, typename R, typename A>
  void Add(std::string typeName, std::string name, R (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    Insert<T>(std::move(typeName), std::move(name), true,
              [fn](T& t, const nlohmann::json& arg) { (t.*fn)(arg.template get<Arg>()); });
  }
  // Any other form: a function of the component and the authored "arg" (null when absent).
  template <typename T>
  void AddCustom(std::string typeName, std::string name, std::function<void(T&, const nlohmann::json&)> fn) {
    Insert<T>(std::move(typeName), std::move(name), true, std::move(fn));
  }

  bool Knows(std::string_view call) const;
  // The entry for `call` whose component the target carries, and that component.
  const UiActionEntry* Find(std::string_view call, SceneObject& target, Component*& component) const;
  // "Pause (UIManager), ..." for messages.
  std::string Describe(std::string_view call) const;

 private:
  template <typename T>
  void Insert(std::string typeName, std::string name, bool takesArg,
              std::function<void(T&, const nlohmann::json&)> fn) {
    auto entry = std::make_shared<UiActionEntry>();
    entry->typeName = std::move(typeName);
    entry->name = std::move(name);
    entry->takesArg = takesArg;
    entry->find = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
    entry->invoke = [fn = std::move(fn)](Component& c, const nlohmann::json& arg) {
      fn(static_cast<T&>(c), arg);
    };
    Store(std::move(entry));
  }
  void Store(std::shared_ptr<UiActionEntry> entry);

  std::map<std::string, std::vector<std::shared_ptr<UiActionEntry>>, std::less<>> byName_;
};

}  // namespace engine
