#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <engine/core/Lifetime.h>

namespace engine {

class Component;
class Fields;
class SceneObject;
struct UiActionEntry;

// One authored control binding: call a registered public operation of a component on a target object.
//   {"target": "Canvas/UIManager", "call": "Pause"}
//   {"target": "../..", "call": "UpgradeUIManager.BuyWithCoins", "arg": 2}
// The target is a scene path ("A/B"), "." for the control's own object, or a path starting with ".."
// that climbs from the control's object ("../Panel" is a sibling).
struct UiAction {
  std::string target = ".";
  std::string call;
  nlohmann::json arg;

  // Reads the actions under `key` (one action or a list); a wrong form or an unknown operation stops the
  // load with the key.
  static void ReadList(const Fields& f, const char* key, std::vector<UiAction>& out);

  // Finds the target component; false (with a log line) when it cannot be found.
  bool Resolve(SceneObject& owner);
  // Resolves if needed and calls; false when the target is missing.
  bool Invoke(SceneObject& owner);

 private:
  Weak<Component> component_;
  const UiActionEntry* entry_ = nullptr;
};

}  // namespace engine
